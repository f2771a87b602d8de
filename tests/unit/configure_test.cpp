// The options dialog: its records as the host receives them, and what OK, Cancel and Esc store.
#include "../common/dialog_cases.h"
#include "builder_peek.h"
#include "test_support.h"

#include "plugin/dialog_builder.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// In the row's own namespace, where GoogleTest looks for it.
namespace dialogcases {
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
}  // namespace dialogcases

namespace {

using dialogcases::DialogCase;

const char* const kSettingsKey = "Software\\Far Manager\\Plugins\\Ravelin";
const char* const kNames[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                               "enumNet",  "enumReg",  "useAdminShare"};

struct Texts {
    const char* label;
    std::map<int, std::string> texts;
    int width;  // W: the widest item's reach
};

// The dialog's texts, with this caption above the share sources.
std::map<int, std::string> dialogTexts(const std::string& sourcesCaption) {
    return {{0, "Ravelin"},        {3, "OK"},          {4, "Cancel"},     {5, sourcesCaption},
            {6, "Registry"},       {7, "Network"},     {8, "config.xml"}, {9, "Hidden shares"},
            {10, "System shares"}, {11, "First match"}, {22, "Administrative share"}};
}

const Texts kShortCaption = {"check box widest", dialogTexts("Share sources:"), 9 + 20};
const Texts kLongCaption = {"caption widest",
                            dialogTexts("Where the shares come from, in this order:"), 5 + 42};

struct Row {
    int type, x1, y1, x2, y2, focus, selected;
    DWORD flags;
    int defaultButton;
    int message;  // -1: no text
};

// The stored options as seven digits in registry order: '-' for no value, '?' for a value that
// is not a REG_DWORD 0 or 1.
std::string stored() {
    std::string digits;
    for (const char* name : kNames) {
        DWORD type = 0;
        std::string data;
        if (!standin::regGetValue(HKEY_CURRENT_USER, kSettingsKey, name, &type, &data)) {
            digits += '-';
            continue;
        }
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << name;
        EXPECT_EQ(data.size(), 4u) << name;
        digits += data.size() == 4 && data[0] == 1 && !data[1] && !data[2] && !data[3] ? '1'
                  : data == std::string(4, '\0')                                       ? '0'
                                                                                       : '?';
    }
    return digits;
}

class ConfigureDialog : public testsupport::HostedPlugin {
protected:
    void useTexts(const Texts& t) {
        for (const auto& entry : t.texts) setText(entry.first, entry.second);
    }
};

TEST_F(ConfigureDialog, RecordsFollowTheLayoutTable) {
    for (const Texts* t : {&kShortCaption, &kLongCaption}) {
        SCOPED_TRACE(t->label);
        useTexts(*t);
        start();
        ASSERT_EQ(allOptions(), "0001100");
        EXPECT_EQ(host.configure(0), 0);
        ASSERT_EQ(host.dialogs.size(), 1u);
        const DialogCall& call = host.dialogs[0];
        const int w = t->width;
        EXPECT_EQ(call.moduleNumber, host.moduleNumber());
        EXPECT_EQ(call.x1, -1);
        EXPECT_EQ(call.y1, -1);
        EXPECT_EQ(call.x2, w + 6);
        EXPECT_EQ(call.y2, 16);
        EXPECT_EQ(testsupport::shown(call.helpTopic), "Config");
        const Row rows[] = {
            {DI_DOUBLEBOX, 3, 1, w + 2, 14, 0, 0, 0, 0, 0},
            {DI_CHECKBOX, 5, 2, 0, 0, 1, 0, 0, 0, 9},
            {DI_CHECKBOX, 5, 3, 0, 0, 0, 0, 0, 0, 10},
            {DI_CHECKBOX, 5, 4, 0, 0, 0, 0, 0, 0, 11},
            {DI_CHECKBOX, 5, 5, 0, 0, 0, 0, 0, 0, 22},
            {DI_CHECKBOX, 5, 6, 0, 0, 0, 0, 0, 0, 32},
            {DI_TEXT, -1, 7, 0, 0, 0, 0, DIF_SEPARATOR, 0, -1},
            {DI_TEXT, 5, 8, 0, 0, 0, 0, 0, 0, 5},
            {DI_CHECKBOX, 5, 9, 0, 0, 0, 1, 0, 0, 8},
            {DI_CHECKBOX, 5, 10, 0, 0, 0, 1, 0, 0, 7},
            {DI_CHECKBOX, 5, 11, 0, 0, 0, 0, 0, 0, 6},
            {DI_TEXT, -1, 12, 0, 0, 0, 0, DIF_SEPARATOR, 0, -1},
            {DI_BUTTON, 5, 13, 0, 0, 0, 0, DIF_CENTERGROUP, 1, 3},
            {DI_BUTTON, 0, 13, 0, 0, 0, 0, DIF_CENTERGROUP, 0, 4},
        };
        ASSERT_EQ(call.items.size(), 14u);
        for (int i = 0; i < 14; ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            const FarDialogItem& r = call.items[i];
            const Row& e = rows[i];
            EXPECT_EQ(r.Type, e.type);
            EXPECT_EQ(r.X1, e.x1);
            EXPECT_EQ(r.Y1, e.y1);
            EXPECT_EQ(r.X2, e.x2);
            EXPECT_EQ(r.Y2, e.y2);
            EXPECT_EQ(r.Focus, e.focus);
            EXPECT_EQ(r.Selected, e.selected);
            EXPECT_EQ(r.Flags, e.flags);
            EXPECT_EQ(r.DefaultButton, e.defaultButton);
            EXPECT_EQ(std::string(r.Data), e.message < 0 ? "" : texts[e.message]);
        }
        stop();
    }
}

TEST_F(ConfigureDialog, BoxesShowTheCurrentOptions) {
    for (const char* digits : {"1010110", "0101001", "1111111", "0000000"}) {
        SCOPED_TRACE(digits);
        start();
        setOptions(digits);
        host.configure(0);
        ASSERT_EQ(host.dialogs.size(), 1u);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(host.dialogs[0].items[dialogcases::kBoxItems[i]].Selected, digits[i] - '0')
                << kNames[i];
        }
        stop();
    }
}

// Each way of closing the dialog, from the table the Wine tests run as well.
class DialogClosed : public testsupport::HostedPlugin,
                     public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogClosed, ReturnsHoldsAndStoresAsTheTableSays) {
    const DialogCase& c = GetParam();
    if (c.win9x) standin::setPlatform(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
    if (c.storedBefore) {
        standin::regCreateKey(HKEY_CURRENT_USER, kSettingsKey);
        for (int i = 0; i < 7; ++i) {
            if (c.storedBefore[i] != '-')
                standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, kNames[i],
                                     c.storedBefore[i] - '0');
        }
    }
    start();
    host.queueAnswer(c.closedBy, c.toggles);
    EXPECT_EQ(host.configure(0), c.result);
    ASSERT_EQ(host.dialogs.size(), 1u);
    const std::vector<FarDialogItem>& records = host.dialogs[0].items;
    ASSERT_EQ(records.size(), static_cast<size_t>(dialogcases::kItemCount));
    for (int i = 0; i < dialogcases::kItemCount; ++i) {
        // Off the NT family the network and DNS name boxes are disabled and shown clear.
        DWORD disabled = records[i].Flags & DIF_DISABLE;
        const bool ntOnly = i == dialogcases::kNet || i == dialogcases::kDnsName;
        EXPECT_EQ(disabled, c.win9x && ntOnly ? DIF_DISABLE : 0u) << "item " << i;
    }
    if (c.win9x) {
        EXPECT_EQ(records[dialogcases::kNet].Selected, 0);
    }
    EXPECT_EQ(allOptions(), c.held);
    if (c.storedAfter) {
        EXPECT_EQ(stored(), c.storedAfter);
    } else {
        EXPECT_FALSE(standin::regKeyExists(HKEY_CURRENT_USER, kSettingsKey));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DialogClosed, ::testing::ValuesIn(dialogcases::dialogCases()),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ConfigureDialog, AValueThatCannotBeWrittenStillChangesTheFlag) {
    standin::regCreateKey(HKEY_CURRENT_USER, kSettingsKey);
    standin::regDenyAccess(HKEY_CURRENT_USER, kSettingsKey, true);
    start();
    host.queueAnswer(dialogcases::kOk, {dialogcases::kHidden});
    EXPECT_EQ(host.configure(0), 1);
    EXPECT_EQ(allOptions(), "1001100");
    standin::regDenyAccess(HKEY_CURRENT_USER, kSettingsKey, false);
    EXPECT_EQ(stored(), "-------");
}

TEST_F(ConfigureDialog, DialogTextsAreCutTo510Characters) {
    setText(9, std::string(600, 'h'));
    start();
    host.configure(0);
    ASSERT_EQ(host.dialogs.size(), 1u);
    const FarDialogItem& box = host.dialogs[0].items[1];
    EXPECT_EQ(std::string(box.Data), std::string(510, 'h'));
    EXPECT_EQ(box.Data[511], 0);
    EXPECT_EQ(host.dialogs[0].x2, 9 + 510 + 6);
}

TEST_F(ConfigureDialog, ItemsFollowTheirRecordsWhenTheArrayGrows) {
    start();
    DialogBuilder builder(state().host, 0, nullptr);
    std::vector<TextItem*> items;
    for (int i = 0; i < 40; ++i) items.push_back(new TextItem(&builder, 5, -1));
    items[3]->addFlags(kItemDisabled);
    ASSERT_EQ(BuilderPeek::itemCount(builder), 41);
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(BuilderPeek::item(builder, i)->record, &BuilderPeek::itemRecords(builder)[i])
            << i;
    EXPECT_EQ(BuilderPeek::itemRecords(builder)[4].flags, static_cast<unsigned>(kItemDisabled));
    EXPECT_EQ(BuilderPeek::item(builder, 0)->owned, true);
    EXPECT_EQ(BuilderPeek::item(builder, 1)->owned, false);
    // Texts alone: no default button, no focus, and the frame still closes below the last.
    EXPECT_EQ(builder.run(), nullptr);
    EXPECT_EQ(BuilderPeek::defaultButton(builder), nullptr);
    EXPECT_EQ(BuilderPeek::focusedItem(builder), nullptr);
    EXPECT_EQ(host.dialogs[0].y2, 40 + 2 + 2);
    for (TextItem* item : items) delete item;
}

}  // namespace
