// The options dialog: its records as the host receives them, and what OK, Cancel and Esc store.
#include "fake_host.h"

#include "plugin/configure.h"
#include "plugin/dialog_builder.h"

#include <string>
#include <vector>

namespace {

using fakehost::kSettingsKey;

const char* const kNames[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                               "enumNet",  "enumReg",  "useAdminShare"};

struct Texts {
    const char* label;
    std::map<int, std::string> texts;
    int width;  // W: the widest item's reach
};

const Texts kShortCaption = {"check box widest",
                             {{0, "Ravelin"},
                              {22, "Administrative share"},
                              {3, "OK"},
                              {4, "Cancel"},
                              {5, "Share sources:"},
                              {6, "Registry"},
                              {7, "Network"},
                              {8, "config.xml"},
                              {9, "Hidden shares"},
                              {10, "System shares"},
                              {11, "First match"}},
                             9 + 20};
const Texts kLongCaption = {"caption widest",
                            {{0, "Ravelin"},
                             {3, "OK"},
                             {4, "Cancel"},
                             {5, "Where the shares come from, in this order:"},
                             {6, "Registry"},
                             {7, "Network"},
                             {8, "config.xml"},
                             {9, "Hidden shares"},
                             {10, "System shares"},
                             {11, "First match"},
                             {22, "Admin share"}},
                            5 + 42};

struct Row {
    int type, x1, y1, x2, y2, focus, selected;
    DWORD flags;
    int defaultButton;
    int message;  // -1: no text
};

class ConfigureDialog : public fakehost::Fixture {
protected:
    void useTexts(const Texts& t) {
        for (const auto& entry : t.texts) host.texts[entry.first] = entry.second;
    }
    // The seven options as digits, in registry order.
    std::string all() {
        return options() + static_cast<char>('0' + state().settings.useAdminShare);
    }
    // Ticks the boxes as the user would; -1 leaves a box as it is.
    void userSets(std::vector<std::pair<int, int>> boxes) {
        host.dialogUser = [boxes](FarDialogItem* items, int) {
            for (const auto& box : boxes) items[box.first].Selected = box.second;
        };
    }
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
};

TEST_F(ConfigureDialog, RecordsFollowTheLayoutTable) {
    for (const Texts* t : {&kShortCaption, &kLongCaption}) {
        SCOPED_TRACE(t->label);
        useTexts(*t);
        host.dialogs.clear();
        start();
        ASSERT_EQ(all(), "0001100");
        EXPECT_EQ(Configure(0), 0);
        ASSERT_EQ(host.dialogs.size(), 1u);
        const fakehost::DialogCall& call = host.dialogs[0];
        const int w = t->width;
        EXPECT_EQ(call.moduleNumber, fakehost::kModuleNumber);
        EXPECT_EQ(call.x1, -1);
        EXPECT_EQ(call.y1, -1);
        EXPECT_EQ(call.x2, w + 6);
        EXPECT_EQ(call.y2, 15);
        EXPECT_EQ(call.helpTopic, "");
        const Row rows[] = {
            {DI_DOUBLEBOX, 3, 1, w + 2, 13, 0, 0, 0, 0, 0},
            {DI_CHECKBOX, 5, 2, 0, 0, 1, 0, 0, 0, 9},
            {DI_CHECKBOX, 5, 3, 0, 0, 0, 0, 0, 0, 10},
            {DI_CHECKBOX, 5, 4, 0, 0, 0, 0, 0, 0, 11},
            {DI_CHECKBOX, 5, 5, 0, 0, 0, 0, 0, 0, 22},
            {DI_TEXT, -1, 6, 0, 0, 0, 0, DIF_SEPARATOR, 0, -1},
            {DI_TEXT, 5, 7, 0, 0, 0, 0, 0, 0, 5},
            {DI_CHECKBOX, 5, 8, 0, 0, 0, 1, 0, 0, 8},
            {DI_CHECKBOX, 5, 9, 0, 0, 0, 1, 0, 0, 7},
            {DI_CHECKBOX, 5, 10, 0, 0, 0, 0, 0, 0, 6},
            {DI_TEXT, -1, 11, 0, 0, 0, 0, DIF_SEPARATOR, 0, -1},
            {DI_BUTTON, 5, 12, 0, 0, 0, 0, DIF_CENTERGROUP, 1, 3},
            {DI_BUTTON, 0, 12, 0, 0, 0, 0, DIF_CENTERGROUP, 0, 4},
        };
        ASSERT_EQ(call.records.size(), 13u);
        for (int i = 0; i < 13; ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            const FarDialogItem& r = call.records[i];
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
            EXPECT_EQ(std::string(r.Data), e.message < 0 ? "" : host.text(e.message));
        }
        stop();
    }
}

TEST_F(ConfigureDialog, BoxesShowTheCurrentOptions) {
    for (const char* digits : {"1010110", "0101001", "1111111", "0000000"}) {
        SCOPED_TRACE(digits);
        host.dialogs.clear();
        start();
        setOptions(digits);
        state().settings.useAdminShare = digits[6] == '1';
        Configure(0);
        ASSERT_EQ(host.dialogs.size(), 1u);
        const int boxes[7] = {1, 2, 3, 7, 8, 9, 4};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(host.dialogs[0].records[boxes[i]].Selected, digits[i] - '0') << kNames[i];
        stop();
    }
}

TEST_F(ConfigureDialog, OkStoresEachBoxIntoItsOwnFlagAndWritesAllSeven) {
    start();
    setOptions("101001");
    userSets({{7, 1}, {8, 1}, {9, 0}, {4, 1}});
    host.dialogAnswers = {11};
    EXPECT_EQ(Configure(0), 1);
    EXPECT_EQ(all(), "1011101");
    EXPECT_EQ(stored(), "1011101");
    // The new box alone, back off.
    userSets({{4, 0}});
    host.dialogAnswers = {11};
    EXPECT_EQ(Configure(0), 1);
    EXPECT_EQ(all(), "1011100");
    EXPECT_EQ(stored(), "1011100");
}

TEST_F(ConfigureDialog, OkWithoutChangesCreatesTheKeyWithAllSeven) {
    ASSERT_FALSE(standin::regKeyExists(HKEY_CURRENT_USER, kSettingsKey));
    start();
    host.dialogAnswers = {11};
    EXPECT_EQ(Configure(0), 1);
    EXPECT_EQ(stored(), "0001100");
    EXPECT_EQ(all(), "0001100");
}

TEST_F(ConfigureDialog, EveryOtherWayOutStoresNothing) {
    // Cancel, Esc, a check box or the frame reported as closing, an index past the items.
    for (int answer : {12, -1, 1, 4, 0, 13, 500, -7}) {
        SCOPED_TRACE(answer);
        start();
        userSets({{1, 1}, {2, 1}, {4, 1}, {7, 0}, {9, 1}});
        host.dialogAnswers = {answer};
        EXPECT_EQ(Configure(0), 0);
        EXPECT_EQ(all(), "0001100");
        EXPECT_FALSE(standin::regKeyExists(HKEY_CURRENT_USER, kSettingsKey));
        stop();
    }
}

TEST_F(ConfigureDialog, CancelLeavesStoredValuesAlone) {
    standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, "isHidden", 1);
    start();
    userSets({{1, 0}});
    host.dialogAnswers = {12};
    EXPECT_EQ(Configure(0), 0);
    EXPECT_EQ(all(), "1001100");
    EXPECT_EQ(stored(), "1------");
}

TEST_F(ConfigureDialog, OffTheNtFamilyTheNetworkBoxIsDisabledAndWrittenZero) {
    standin::setPlatform(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
    standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, "enumNet", 1);
    start();
    host.dialogAnswers = {11};
    EXPECT_EQ(Configure(0), 1);
    ASSERT_EQ(host.dialogs.size(), 1u);
    const std::vector<FarDialogItem>& records = host.dialogs[0].records;
    for (int i = 0; i < 13; ++i) {
        DWORD disabled = records[i].Flags & DIF_DISABLE;
        EXPECT_EQ(disabled, i == 8 ? DIF_DISABLE : 0u) << "item " << i;
    }
    EXPECT_EQ(records[8].Selected, 0);
    EXPECT_EQ(stored(), "0001000");
}

TEST_F(ConfigureDialog, AValueThatCannotBeWrittenStillChangesTheFlag) {
    standin::regCreateKey(HKEY_CURRENT_USER, kSettingsKey);
    standin::regDenyAccess(HKEY_CURRENT_USER, kSettingsKey, true);
    start();
    userSets({{1, 1}});
    host.dialogAnswers = {11};
    EXPECT_EQ(Configure(0), 1);
    EXPECT_EQ(all(), "1001100");
    standin::regDenyAccess(HKEY_CURRENT_USER, kSettingsKey, false);
    EXPECT_EQ(stored(), "-------");
}

TEST_F(ConfigureDialog, DialogTextsAreCutTo510Characters) {
    host.texts[9] = std::string(600, 'h');
    start();
    Configure(0);
    ASSERT_EQ(host.dialogs.size(), 1u);
    const FarDialogItem& box = host.dialogs[0].records[1];
    EXPECT_EQ(std::string(box.Data), std::string(510, 'h'));
    EXPECT_EQ(box.Data[511], 0);
    EXPECT_EQ(host.dialogs[0].x2, 9 + 510 + 6);
}

TEST_F(ConfigureDialog, ItemsFollowTheirRecordsWhenTheArrayGrows) {
    start();
    DialogBuilder builder(state().host, 0, nullptr);
    std::vector<TextItem*> texts;
    for (int i = 0; i < 40; ++i) texts.push_back(new TextItem(&builder, 5, -1));
    texts[3]->addFlags(0x20);
    ASSERT_EQ(builder.itemCount(), 41);
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(builder.item(i)->itemRecord(), &builder.itemRecords()[i]) << i;
    EXPECT_EQ(builder.itemRecords()[4].Flags, 0x20u);
    EXPECT_EQ(builder.item(0)->owned, true);
    EXPECT_EQ(builder.item(1)->owned, false);
    // Texts alone: no default button, no focus, and the frame still closes below the last.
    EXPECT_EQ(builder.run(), nullptr);
    EXPECT_EQ(builder.defaultButton(), nullptr);
    EXPECT_EQ(builder.focusedItem(), nullptr);
    EXPECT_EQ(host.dialogs[0].y2, 40 + 2 + 2);
    for (TextItem* item : texts) delete item;
}

}  // namespace
