// The convert command end to end inside the module: the panel, the profile menu, the share
// sources, the question after a failed item, the error box and the delivery of the result.
#include "builder_peek.h"
#include "test_support.h"

#include "../common/box_text.h"

#include "core/owners.h"

#include "plugin/menu_builder.h"
#include "plugin/message_builder.h"

#include <string>
#include <vector>

namespace {

using testsupport::clipboard;
using Lines = std::vector<std::string>;

const char* const kNtSharesKey = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
const char* const kWin9xSharesKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\LanMan";


// The error box: its line, then why the item that ended the command did not convert.
Lines box(const std::string& line, const std::string& why = "") {
    Lines lines = {"Msg12", line};
    if (!why.empty()) appendLines(lines, why);
    lines.push_back("Msg3");
    return lines;
}

// count lines of a box from first joined, each checked to fit the box's 69 columns.
std::string bodyText(const MessageCall& call, size_t first, size_t count) {
    std::string joined;
    EXPECT_GE(call.lines.size(), first + count);
    for (size_t i = first; i < first + count && i < call.lines.size(); ++i) {
        EXPECT_LE(call.lines[i].text.size(), 69u) << call.lines[i].text;
        joined += call.lines[i].text;
    }
    return joined;
}

// The reasons' texts as the language file words them.
const char* const kReasonTexts[] = {
    "No share contains %1.",
    "Nearest: %1 -> %2",
    "Only hidden shares ($) contain %1;\nthe options leave them out.",
    "Only special shares contain %1;\nthe options leave them out.",
    "The share list could not be read for %1:\n%2",
    "%1 is not on a local drive.",
};

void ntRegistryShare(const char* name, const char* path) {
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtSharesKey, name,
                               {"MaxUses=4294967295", "Permissions=0",
                                std::string("Path=") + path, "Type=0"});
}

// The person at the keyboard where the script says nothing: Esc at a menu or a dialog, the
// first button ("go on") at every box.
struct GoesOn : HostResponder {
    HostAnswer answerMenu(const MenuCall&) override { return HostAnswer{-1, {}}; }
    HostAnswer answerMessage(const MessageCall&) override { return HostAnswer{0, {}}; }
    HostAnswer answerDialog(const DialogCall&) override { return HostAnswer{-1, {}}; }
};

class ConvertCommand : public testsupport::HostedPlugin {
protected:
    ConvertCommand() = default;
    explicit ConvertCommand(const char* folderMark) : HostedPlugin(folderMark) {}

    void SetUp() override {
        HostedPlugin::SetUp();
        setText(19, "Failed %d of %d");
        for (int i = 0; i < 6; ++i) setText(24 + i, kReasonTexts[i]);
        host.setResponder(&person);
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
    }

    // One command from the plug-ins menu, its records alone: the menu entry picked, then the
    // answers at the boxes that follow (none left: the person goes on).
    HANDLE run(int menuAnswer = 0, std::vector<int> boxAnswers = {}) {
        if (!started) start();
        EXPECT_EQ(host.pendingAnswers(), 0u) << "answers left from the command before";
        EXPECT_EQ(host.wrongModuleNumbers, 0);
        EXPECT_EQ(host.wrongPanelHandles, 0);
        host.clearRecords();
        host.queueAnswer(menuAnswer);
        for (int answer : boxAnswers) host.queueAnswer(answer);
        return host.openPlugin(1, 0);
    }

    // The user's selection in the folder, the cursor on its first item.
    void setPanel(const std::string& curDir, const std::vector<std::string>& selected) {
        PanelSetup panel;
        panel.curDir = curDir;
        for (const std::string& name : selected) panel.items.push_back({name, true, 0});
        if (!selected.empty()) panel.cursor = selected[0];
        host.setPanel(panel);
        host.setPanelEdit(nullptr);
    }
    // Nothing selected, the cursor on "..", a file below it.
    void setPanelOnParent(const std::string& curDir) {
        PanelSetup panel;
        panel.curDir = curDir;
        panel.items.push_back({"A.TXT", false, 0});
        panel.cursor = "..";
        host.setPanel(panel);
        host.setPanelEdit(nullptr);
    }
    // A record as given, whatever the host would make of it: these items (".." among them
    // as any other), nothing selected, the cursor at currentItem, and ItemsNumber as given
    // when itemsNumber is not negative.
    void setPanelRecord(const std::string& curDir, const std::vector<std::string>& items,
                        int currentItem, int itemsNumber = -1) {
        PanelSetup panel;
        panel.curDir = curDir;
        panel.parentEntry = false;
        for (const std::string& name : items) panel.items.push_back({name, false, 0});
        host.setPanel(panel);
        host.setPanelEdit([currentItem, itemsNumber](PanelInfo& info) {
            info.SelectedItems = nullptr;
            info.SelectedItemsNumber = 0;
            info.CurrentItem = currentItem;
            if (itemsNumber >= 0) info.ItemsNumber = itemsNumber;
        });
    }
    static std::u16string u16(const std::string& ascii) {
        return std::u16string(ascii.begin(), ascii.end());
    }
    void netShares(const std::vector<std::pair<std::string, std::string>>& shares) {
        std::vector<standin::NetShare> list;
        for (const auto& share : shares) {
            standin::NetShare s;
            s.name = u16(share.first);
            s.path = u16(share.second);
            list.push_back(s);
        }
        standin::setNetShares(list);
    }

    GoesOn person;
};

// --- panel and menu -------------------------------------------------------------------------

TEST_F(ConvertCommand, APanelThatIsNoFilePanelEndsTheCommandAtOnce) {
    start();
    PanelSetup panel;
    panel.curDir = "C:\\DATA";
    panel.items.push_back({"A.TXT", true, 0});
    panel.panelType = 1;
    host.setPanel(panel);
    EXPECT_EQ(run(), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(host.menus.empty());
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_TRUE(commandLines().empty());
    EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
}

TEST_F(ConvertCommand, MenuOfTheBuiltInProfilesHasNoSeparator) {
    setPanel("C:\\DATA", {"A.TXT"});
    run(-1);
    ASSERT_EQ(host.menus.size(), 1u);
    const MenuCall& call = host.menus[0];
    EXPECT_EQ(call.moduleNumber, host.moduleNumber());
    EXPECT_EQ(call.x, -1);
    EXPECT_EQ(call.y, -1);
    EXPECT_EQ(call.maxHeight, 0);
    EXPECT_EQ(call.flags, static_cast<DWORD>(FMENU_WRAPMODE));
    EXPECT_EQ(testsupport::shown(call.title), "Msg0");
    EXPECT_EQ(testsupport::shown(call.bottom), "Msg30");
    EXPECT_EQ(testsupport::shown(call.helpTopic), "ProfileMenu");
    EXPECT_FALSE(call.breakKeysNull);
    EXPECT_EQ(call.breakKeys, std::vector<int>{0x72});  // VK_F3
    EXPECT_FALSE(call.breakCodeNull);
    EXPECT_EQ(call.breakCodeBefore, -1);
    ASSERT_EQ(call.items.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(call.items[i].Text, i == 0 ? "Msg1" : "Msg2");
        EXPECT_EQ(call.items[i].Selected, 0);
        EXPECT_EQ(call.items[i].Checked, 0);
        EXPECT_EQ(call.items[i].Separator, 0);
    }
}

const char* const kTwoFileProfiles =
    "<profiles>"
    "<profile name='Third' resultTo='CommandLine' QuoteSpaces='false' pattern='3[$1]'/>"
    "<profile name='Fourth' resultTo='CommandLine' QuoteSpaces='false' pattern='4[$1]'/>"
    "</profiles>";

TEST_F(ConvertCommand, FileProfilesFollowASeparator) {
    writeConfig(kTwoFileProfiles);
    setPanel("C:\\DATA", {"A.TXT"});
    run(-1);
    ASSERT_EQ(host.menus.size(), 1u);
    const std::vector<FarMenuItem>& items = host.menus[0].items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_STREQ(items[0].Text, "Msg1");
    EXPECT_STREQ(items[1].Text, "Msg2");
    EXPECT_STREQ(items[2].Text, "");
    EXPECT_EQ(items[2].Separator, 1);
    EXPECT_EQ(items[2].Selected, 0);
    EXPECT_EQ(items[2].Checked, 0);
    EXPECT_STREQ(items[3].Text, "Third");
    EXPECT_STREQ(items[4].Text, "Fourth");
    EXPECT_EQ(items[4].Separator, 0);
}

struct MenuCase {
    const char* label;
    bool fileProfiles;
    int answer;
    const char* clipboard;    // expected clipboard text
    const char* commandLine;  // nullptr: the command line was not touched
};

TEST_F(ConvertCommand, MenuAnswerChoosesTheProfile) {
    const std::vector<MenuCase> cases = {
        {"cancelled", false, -1, "old", nullptr},
        {"other negative", true, -5, "old", nullptr},
        {"first built-in", false, 0, "\\\\HOST\\DATA\\A.TXT", nullptr},
        {"second built-in", false, 1, "old", "\\\\HOST\\DATA\\A.TXT"},
        // Only two entries: an answer of 2 names no profile.
        {"past two entries", false, 2, "old", nullptr},
        {"past two entries, far", false, 3, "old", nullptr},
        {"the separator itself", true, 2, "old", "3[HOST\\DATA\\A.TXT]"},
        {"just below the separator", true, 3, "old", "3[HOST\\DATA\\A.TXT]"},
        {"last entry", true, 4, "old", "4[HOST\\DATA\\A.TXT]"},
        {"past the last entry", true, 5, "old", nullptr},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
        netShares({{"DATA", "C:\\DATA"}});
        writeConfig(c.fileProfiles ? kTwoFileProfiles : "<profiles/>");
        setPanel("C:\\DATA", {"A.TXT"});
        EXPECT_EQ(run(c.answer), INVALID_HANDLE_VALUE);
        EXPECT_TRUE(host.messageBoxes.empty());
        EXPECT_EQ(clipboard(CF_OEMTEXT), c.clipboard);
        if (c.commandLine) {
            EXPECT_EQ(commandLines(), std::vector<std::string>{c.commandLine});
        } else {
            EXPECT_TRUE(commandLines().empty());
        }
        stop();
    }
}

// --- items, the question and the error box --------------------------------------------------

class ItemRun : public ConvertCommand {
protected:
    void SetUp() override {
        ConvertCommand::SetUp();
        // Shares on the files themselves, so that items of one folder can fail one by one.
        netShares({{"ONE", "C:\\WORK\\ONE.TXT"}, {"THREE", "C:\\WORK\\THREE.TXT"}});
    }
};

// The question after a failed item names it: the folder and name as the panel gave them.
// Then why it did not convert.
Lines question(const std::string& item, const std::string& why) {
    Lines lines = {"Msg12", "Msg13", item};
    appendLines(lines, why);
    lines.push_back("Msg14");
    lines.push_back("Msg15");
    return lines;
}

TEST_F(ItemRun, FailuresTheQuestionAndTheCount) {
    struct Case {
        const char* label;
        std::vector<std::string> selected;
        std::vector<int> answers;  // at the questions; none left: go on
        std::vector<Lines> boxes;
        const char* clipboard;
    };
    const std::string two = "C:\\WORK\\TWO.TXT";
    // Both shares have two leading folders in common with the items: the first one is named.
    const std::string why = "No share contains C:\\WORK.\nNearest: ONE -> C:\\WORK\\ONE.TXT";
    const std::vector<Case> cases = {
        // Stopped items did not arrive either: they count as not converted.
        {"second fails, the user stops before the third", {"ONE.TXT", "TWO.TXT", "THREE.TXT"},
         {1}, {question(two, why), box("Failed 2 of 3")}, "\\\\HOST\\ONE"},
        {"both fail, the user stops at the question", {"A.TXT", "B.TXT"}, {1},
         {question("C:\\WORK\\A.TXT", why), box("Msg20")}, "old"},
        {"Esc stops", {"TWO.TXT", "ONE.TXT"}, {-1}, {question(two, why), box("Msg20")}, "old"},
        {"an answer past the buttons stops", {"TWO.TXT", "ONE.TXT"}, {7},
         {question(two, why), box("Msg20")}, "old"},
        // The last item's reason stands in the count box, since no question follows it.
        {"all fail, the user goes on", {"A.TXT", "B.TXT", "C.TXT"}, {},
         {question("C:\\WORK\\A.TXT", why), question("C:\\WORK\\B.TXT", why),
          box("Msg20", why)},
         "old"},
        {"a failed last item asks nothing", {"ONE.TXT", "TWO.TXT"}, {},
         {box("Failed 1 of 2", why)}, "\\\\HOST\\ONE"},
        {"going on keeps the later results", {"TWO.TXT", "THREE.TXT", "ONE.TXT"}, {},
         {question(two, why), box("Failed 1 of 3")}, "\\\\HOST\\THREE\r\n\\\\HOST\\ONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
        setPanel("C:\\WORK", c.selected);
        run(0, c.answers);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(clipboard(CF_OEMTEXT), c.clipboard);
        stop();
    }
}

TEST_F(ItemRun, TheQuestionAndTheBoxAsTheHostGetsThem) {
    setPanel("C:\\WORK", {"TWO.TXT", "ONE.TXT"});
    run(0, {0});
    ASSERT_EQ(host.messageBoxes.size(), 2u);  // the question, then the box
    const MessageCall& asked = host.messageBoxes[0];
    EXPECT_EQ(asked.moduleNumber, host.moduleNumber());
    EXPECT_EQ(asked.flags, static_cast<DWORD>(FMSG_WARNING));
    EXPECT_EQ(testsupport::shown(asked.helpTopic), "ItemFailed");
    EXPECT_EQ(asked.itemsNumber, 7);  // the reason's two parts on two lines
    EXPECT_EQ(asked.buttonsNumber, 2);

    setPanel("C:\\WORK", {"ONE.TXT", "TWO.TXT"});
    run();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].flags, static_cast<DWORD>(FMSG_WARNING));
    EXPECT_EQ(host.messageBoxes[0].itemsNumber, 5);
    EXPECT_EQ(host.messageBoxes[0].buttonsNumber, 1);
}

TEST_F(ItemRun, ALongItemPathIsShortenedInTheMiddle) {
    struct Case {
        std::string folder, name;
        std::string shown;
    };
    const std::string x50(50, 'X');
    const std::vector<Case> cases = {
        // 69 characters, a box line's width, stay as they are.
        {"C:\\WORK", std::string(57, 'A') + ".TXT",
         "C:\\WORK\\" + std::string(57, 'A') + ".TXT"},
        // 70 and more: 33 from the start, "...", 33 from the end, 69 in all.
        {"C:\\WORK", std::string(58, 'A') + ".TXT",
         "C:\\WORK\\" + std::string(25, 'A') + "..." + std::string(29, 'A') + ".TXT"},
        {"C:\\WORK\\" + x50 + std::string(9, 'X'), "END.TXT",
         "C:\\WORK\\" + std::string(25, 'X') + "..." + std::string(25, 'X') + "\\END.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_LE(c.shown.size(), 69u);
        setPanel(c.folder, {c.name, "B.TXT"});
        run(0, {1});
        ASSERT_GE(host.messageBoxes.size(), 1u);
        // The title, the question, the item, the reason's two lines and the buttons.
        ASSERT_EQ(host.messageBoxes[0].lines.size(), 7u);
        EXPECT_EQ(testsupport::shown(host.messageBoxes[0].lines[2]), c.shown);
        stop();
    }
}

TEST_F(ItemRun, TwoSuccessesOnTheClipboardAndOnTheCommandLine) {
    setPanel("C:\\WORK", {"ONE.TXT", "THREE.TXT"});
    run(0);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\HOST\\ONE\r\n\\\\HOST\\THREE");
    EXPECT_EQ(clipboard(CF_TEXT), "\\\\HOST\\ONE\r\n\\\\HOST\\THREE");
    EXPECT_TRUE(commandLines().empty());

    standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
    run(1);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(commandLines(), std::vector<std::string>{"\\\\HOST\\ONE \\\\HOST\\THREE"});
    EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
}

// --- config.xml beside the plug-in ------------------------------------------------------------

// A folder whose name holds what a URL reads otherwise: '#' ends the path, "%41" is 'A'.
class ConvertCommandInMarkedFolder : public ConvertCommand {
protected:
    ConvertCommandInMarkedFolder() : ConvertCommand("C#%41%-") {}
};

TEST_F(ConvertCommandInMarkedFolder, ReadsTheConfigXmlBesideItByteForByte) {
    const std::string xml =
        "<profiles><shares><share name='MARKED' path='C:\\DATA'/></shares></profiles>";
    writeConfig(xml);
    start();
    setOptions("000100");
    setPanel("C:\\DATA", {"A.TXT"});
    run();
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\HOST\\MARKED\\A.TXT");
    // Every file the module opened is that config.xml, and each was read whole, once.
    const std::vector<std::string> opens = standin::fileOpens();
    ASSERT_FALSE(opens.empty());
    EXPECT_NE(configPath().find("C#%41%-"), std::string::npos);
    for (const std::string& path : opens) EXPECT_EQ(path, configPath());
    EXPECT_EQ(standin::fileBytesRead(), static_cast<long>(opens.size() * xml.size()));
}

// Another program holds the clipboard: tried again for a while, then the user hears of it.
TEST_F(ItemRun, AClipboardHeldByAnotherProgram) {
    const Lines busyBox = {"Msg12", "Msg23", "Msg3"};
    struct Case {
        const char* label;
        int heldTries;  // -1: for good
        bool copied;
    };
    const Case cases[] = {
        {"free", 0, true},
        {"let go after the first try", 1, true},
        {"let go before the last try", 4, true},
        {"held through every try", 5, false},
        {"held for good", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
        standin::holdClipboard(c.heldTries);
        setPanel("C:\\WORK", {"ONE.TXT"});
        run(0);
        standin::holdClipboard(0);
        EXPECT_EQ(clipboard(CF_OEMTEXT), c.copied ? "\\\\HOST\\ONE" : "old");
        if (c.copied) {
            EXPECT_TRUE(host.messageBoxes.empty());
        } else {
            ASSERT_EQ(boxes(), std::vector<Lines>{busyBox});
            EXPECT_EQ(testsupport::shown(host.messageBoxes[0].helpTopic), "ClipboardBusy");
        }
    }
    // The command line needs no clipboard.
    standin::holdClipboard(-1);
    int opened = standin::openClipboardCalls();
    run(1);
    standin::holdClipboard(0);
    EXPECT_EQ(standin::openClipboardCalls(), opened);
    EXPECT_TRUE(host.messageBoxes.empty());
}

// The host refuses the command line: the paths go to the clipboard instead, and a box says
// where they are (or that the clipboard was held too).
TEST_F(ItemRun, ACommandLineTheHostRefuses) {
    const std::string paths = "\\\\HOST\\ONE \\\\HOST\\THREE";
    struct Case {
        const char* label;
        bool refused;
        int heldTries;  // the clipboard's, -1: for good
        std::vector<Lines> boxes;
        const char* clipboard;
        const char* commandLine;  // what the host holds afterwards
    };
    const std::vector<Case> cases = {
        // The paths go in after what the user typed.
        {"taken", false, 0, {}, "old", "before \\\\HOST\\ONE \\\\HOST\\THREE"},
        {"refused: on the clipboard instead", true, 0, {{"Msg12", "Msg38", "Msg39", "Msg3"}},
         "\\\\HOST\\ONE \\\\HOST\\THREE", "before "},
        {"refused, and the clipboard held too", true, -1, {{"Msg12", "Msg38", "Msg23", "Msg3"}},
         "old", "before "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
        host.typeCommandLine("before ");
        host.refuseCommandLine = c.refused;
        standin::holdClipboard(c.heldTries);
        setPanel("C:\\WORK", {"ONE.TXT", "THREE.TXT"});
        run(1);
        standin::holdClipboard(0);
        EXPECT_EQ(commandLines(), std::vector<std::string>{paths});
        EXPECT_EQ(host.commandLine, c.commandLine);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(clipboard(CF_OEMTEXT), c.clipboard);
        if (!c.boxes.empty()) {
            EXPECT_EQ(testsupport::shown(host.messageBoxes[0].helpTopic), "CommandLineRefused");
            EXPECT_EQ(host.messageBoxes[0].flags, static_cast<DWORD>(FMSG_WARNING));
        }
    }
    // Nothing to put there loses nothing: no box beyond the count.
    host.refuseCommandLine = true;
    setPanel("C:\\WORK", {"TWO.TXT"});
    run(1);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(testsupport::shown(host.messageBoxes[0].helpTopic), "NotConverted");
    host.refuseCommandLine = false;
}

// --- the ".." step ----------------------------------------------------------------------------

TEST_F(ConvertCommand, NoSelectionOnParentConvertsTheFolder) {
    netShares({{"DATA", "C:\\DATA"}});
    setPanelOnParent("C:\\DATA\\SUB");
    run();
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\HOST\\DATA\\SUB\\");
}

TEST_F(ConvertCommand, AFailingParentStepCountsOneItem) {
    setPanelOnParent("C:\\ELSEWHERE");
    run();
    // 1 of 1
    EXPECT_EQ(boxes(), (std::vector<Lines>{box("Msg20", "No share contains C:\\ELSEWHERE.")}));
    EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
}

struct CursorCase {
    const char* label;
    std::vector<std::string> items;
    int itemsNumber;  // as the host reports it
    int currentItem;
};

TEST_F(ConvertCommand, CursorOutsideThePanelItemsSkipsTheParentStep) {
    netShares({{"DATA", "C:\\DATA"}});
    const std::vector<CursorCase> cases = {
        {"no items", {}, 0, 0},
        {"no item array but a count", {}, 2, 0},
        {"negative cursor", {"..", "A.TXT"}, 2, -1},
        {"cursor past the end", {"..", "A.TXT"}, 2, 2},
        {"cursor far past the end", {".."}, 1, 1000},
        {"cursor elsewhere", {"..", "A.TXT"}, 2, 1},
        {"a name that only begins with ..", {"...", "..x"}, 2, 1},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.label);
        setPanelRecord("C:\\DATA", c.items, c.currentItem, c.itemsNumber);
        run();
        EXPECT_TRUE(host.messageBoxes.empty());
        EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
    }
}

// Nothing converted: the command line keeps what it held, as the clipboard does.
TEST_F(ConvertCommand, NoSelectionElsewhereLeavesTheCommandLine) {
    netShares({{"DATA", "C:\\DATA"}});
    setPanelRecord("C:\\DATA", {"..", "A.TXT"}, 1);
    host.typeCommandLine("copy ");
    run(1);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_TRUE(commandLines().empty());
    EXPECT_EQ(host.commandLine, "copy ");
}

// --- failures raised by the converter ----------------------------------------------------------

TEST_F(ConvertCommand, AFolderThatIsNoDrivePathShowsMessage21) {
    netShares({{"DATA", "C:\\DATA"}});
    // A device path and an empty folder; a UNC folder is a network path already.
    for (const char* folder : {"\\\\?\\C:\\DIR", ""}) {
        SCOPED_TRACE(folder);
        setPanel(folder, {"A.TXT", "B.TXT"});
        run();
        EXPECT_EQ(boxes(), (std::vector<Lines>{box("Msg21")}));
        EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
        run(1);
        EXPECT_TRUE(commandLines().empty());
    }
}

const char* const kBrokenShares =
    "<profiles><shares>"
    "<share name='DATA' path='C:\\DATA'/><share name='NOPATH'/>"
    "</shares></profiles>";

TEST_F(ConvertCommand, AFailingListingWithTheNetworkSourceShowsLines16And17) {
    writeConfig(kBrokenShares);
    netShares({{"DATA", "C:\\DATA"}});
    setPanel("C:\\DATA", {"A.TXT", "B.TXT"});
    run();
    EXPECT_EQ(boxes(), (std::vector<Lines>{{"Msg12", "Msg16", "Msg17", "The share list could not be read for C:\\DATA:", "The data is invalid.", "Msg3"}}));
    EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
}

TEST_F(ConvertCommand, AFailingListingWithoutTheNetworkSourceCountsTheItem) {
    writeConfig(kBrokenShares);
    start();
    setOptions("000100");
    setPanel("C:\\DATA", {"A.TXT", "B.TXT", "C.TXT"});
    run();
    // The item whose listing broke is the one tried, and it failed: 1 of 1.
    EXPECT_EQ(boxes(), (std::vector<Lines>{box("Msg20", "The share list could not be read for C:\\DATA:\nThe data is invalid.")}));
    EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
}

TEST_F(ConvertCommand, AFailingListingInTheParentStepCountsIt) {
    writeConfig(kBrokenShares);
    start();
    setOptions("000100");
    setPanelOnParent("C:\\DATA");
    run();
    EXPECT_EQ(boxes(), (std::vector<Lines>{box("Msg20", "The share list could not be read for C:\\DATA:\nThe data is invalid.")}));
}

// Why an item did not convert, for each kind of failure: the question after the first item
// and the count box after the second both give it, with the item's folder.
TEST_F(ConvertCommand, TheReasonForEachKindOfFailure) {
    const DWORD kSpecial = 0x80000000u;
    struct Case {
        const char* label;
        std::vector<standin::NetShare> shares;
        const char* config;   // config.xml
        const char* options;  // isHidden isSystem isFirstMatch enumXML enumNet enumReg
        const char* folder;
        std::string why;
        bool asks;  // the first item's failure is asked about; else the listing ends the command
    };
    const std::vector<Case> cases = {
        {"no share, the nearest named", {{u"DATA", 0, u"C:\\Work\\Data"}}, "<profiles/>", "000010",
         "C:\\Work\\Private", "No share contains C:\\Work\\Private.\nNearest: DATA -> C:\\Work\\Data",
         true},
        {"the drive alone in common: none named", {{u"DATA", 0, u"C:\\Data"}, {u"ARCHIVE", 0, u"C:\\Data\\Archive"}},
         "<profiles/>", "000010", "C:\\Private", "No share contains C:\\Private.", true},
        {"no share and none near: another drive", {{u"DATA", 0, u"D:\\Data"}}, "<profiles/>",
         "000010", "C:\\Private", "No share contains C:\\Private.", true},
        {"the most leading folders in common win, the first of equals",
         {{u"TOP", 0, u"C:\\Other"}, {u"DEEP", 0, u"C:\\Work\\X\\Y"}, {u"DEEP2", 0, u"C:\\Work\\X\\W"}},
         "<profiles/>", "000010", "C:\\Work\\X\\Z",
         "No share contains C:\\Work\\X\\Z.\nNearest: DEEP -> C:\\Work\\X\\Y", true},
        {"of equally near ones the one fewest folders away",
         {{u"DEEPER", 0, u"C:\\Work\\X\\A\\B"}, {u"NEAR", 0, u"C:\\Work\\X\\Y"}, {u"NEAR2", 0, u"C:\\Work\\X\\W"}},
         "<profiles/>", "000010", "C:\\Work\\X\\Z",
         "No share contains C:\\Work\\X\\Z.\nNearest: NEAR -> C:\\Work\\X\\Y", true},
        // Projects is no folder of Projects2: both shares have C: and Work in common.
        {"a name that only begins like a folder is no common folder",
         {{u"FIRST", 0, u"C:\\Work\\Other"}, {u"LIKE", 0, u"C:\\Work\\Projects"}}, "<profiles/>",
         "000010", "C:\\Work\\Projects2",
         "No share contains C:\\Work\\Projects2.\nNearest: FIRST -> C:\\Work\\Other", true},
        {"a share the options leave out is never the nearest",
         {{u"N$", 0, u"C:\\Work\\X"}, {u"TOP", 0, u"C:\\Work\\Other"}}, "<profiles/>", "000010",
         "C:\\Work\\Y", "No share contains C:\\Work\\Y.\nNearest: TOP -> C:\\Work\\Other", true},
        {"hidden shares only", {{u"DATA$", 0, u"C:\\Data"}, {u"UP$", 0, u"C:\\"}}, "<profiles/>",
         "000010", "C:\\Data",
         "Only hidden shares ($) contain C:\\Data;\nthe options leave them out.", true},
        {"special shares only", {{u"ADMIN", kSpecial, u"C:\\Data"}}, "<profiles/>", "000010",
         "C:\\Data", "Only special shares contain C:\\Data;\nthe options leave them out.", true},
        {"the administrative share, hidden and special, is hidden",
         {{u"C$", kSpecial, u"C:\\"}}, "<profiles/>", "000010", "C:\\Data",
         "Only hidden shares ($) contain C:\\Data;\nthe options leave them out.", true},
        {"hidden with the hidden ones allowed: special", {{u"C$", kSpecial, u"C:\\"}},
         "<profiles/>", "100010", "C:\\Data",
         "Only special shares contain C:\\Data;\nthe options leave them out.", true},
        {"hidden and special ones side by side: special",
         {{u"D$", 0, u"C:\\Data"}, {u"ADMIN", kSpecial, u"C:\\Data"}}, "<profiles/>", "000010",
         "C:\\Data", "Only special shares contain C:\\Data;\nthe options leave them out.", true},
        {"the share list could not be read", {}, kBrokenShares, "000100", "C:\\Data",
         "The share list could not be read for C:\\Data:\nThe data is invalid.", false},
        {"a network drive that cannot be reached", {}, "<profiles/>", "000010", "Z:\\Docs",
         "Z:\\Docs is not on a local drive.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
        standin::setMprConnection("Z:", "\\\\FILESERVER\\TEAM");
        standin::failMprDrive("Z:", ERROR_CONNECTION_UNAVAIL);
        standin::setNetShares(c.shares);
        writeConfig(c.config);
        start();
        setOptions(c.options);
        setPanel(c.folder, {"a.txt", "b.txt"});
        run();
        const std::string item = std::string(c.folder) + "\\a.txt";
        if (c.asks)
            EXPECT_EQ(boxes(), (std::vector<Lines>{question(item, c.why), box("Msg20", c.why)}));
        else
            EXPECT_EQ(boxes(), (std::vector<Lines>{box("Msg20", c.why)}));
        EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
        stop();
    }
}

// The nearest share in the panel's code page (OEM 866 here), whatever the listing's.
TEST_F(ConvertCommand, TheReasonIsInThePanelsCodePage) {
    standin::setNetShares({{u"\u0414\u0410\u041D\u041D\u042B\u0415", 0, u"C:\\Work\\\u0414\u0430\u043D\u043D\u044B\u0435"}});
    start();
    setOptions("000010");
    setPanel("C:\\Work\\Private", {"a.txt"});
    run();
    // "ДАННЫЕ -> C:\Work\Данные" in code page 866.
    EXPECT_EQ(boxes(), (std::vector<Lines>{box("Msg20", "No share contains C:\\Work\\Private.\nNearest: "
                                                        "\x84\x80\x8D\x8D\x9B\x85 -> C:\\Work\\\x84\xA0\xAD\xAD\xEB\xA5")}));
}

// "?" stands in no file, folder or share name: on the byte road it is a letter the code page
// lacks (here Greek ones on a Cyrillic machine, 866/1251), and such a path is never converted.
TEST_F(ConvertCommand, APathThatLostLettersToTheCodePageIsNotConverted) {
    struct Case {
        const char* label;
        std::vector<standin::NetShare> shares;
        const char* folder;  // as the host's wrapper hands it, "?" for each lost letter
        std::vector<std::string> items;
        std::vector<Lines> boxes;
        const char* clipboard;
    };
    const Lines lost = {"Msg52", "Msg53"};
    auto asked = [&lost](const std::string& item) {
        Lines lines = {"Msg12", "Msg13", item};
        lines.insert(lines.end(), lost.begin(), lost.end());
        lines.insert(lines.end(), {"Msg14", "Msg15"});
        return lines;
    };
    auto told = [&lost](const std::string& line) {
        Lines lines = {"Msg12", line};
        lines.insert(lines.end(), lost.begin(), lost.end());
        lines.push_back("Msg3");
        return lines;
    };
    const std::vector<Case> cases = {
        {"a share of Greek letters, the panel's folder lost the same ones",
         {{u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", 0,
           u"C:\\\u039a\u03bf\u03b9\u03bd\u03ac"}},
         "C:\\?????", {"?????.txt", "b.txt"},
         {asked("C:\\?????\\?????.txt"), told("Msg20")}, "old"},
        {"an ASCII share, the item's name lost its letters", {{u"DATA", 0, u"C:\\data"}},
         "C:\\data", {"?????.txt", "plain.txt"},
         {asked("C:\\data\\?????.txt"), box("Failed 1 of 2")},
         "\\\\HOST\\DATA\\plain.txt"},
        {"a plain item beside a shorter share of Greek letters",
         {{u"\u0395\u03bb", 0, u"C:\\data"}, {u"DATA", 0, u"C:\\data"}}, "C:\\data",
         {"plain.txt"}, {}, "\\\\HOST\\DATA\\plain.txt"},
        {"a share whose folder lost letters is never the nearest",
         {{u"KO", 0, u"C:\\Work\\X\\\u039a\u03bf"}, {u"TOP", 0, u"C:\\Work\\Other"}},
         "C:\\Work\\X\\Y", {"a.txt"},
         {box("Msg20", "No share contains C:\\Work\\X\\Y.\nNearest: TOP -> C:\\Work\\Other")},
         "old"},
        {"a device path keeps its box", {{u"DATA", 0, u"C:\\data"}}, "\\\\?\\C:\\data",
         {"plain.txt"}, {box("Msg21")}, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
        standin::setNetShares(c.shares);
        start();
        setOptions("000010");
        setPanel(c.folder, c.items);
        run();
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(clipboard(CF_OEMTEXT), c.clipboard);
        stop();
    }
}

struct HelpCase {
    const char* label;
    const char* config;   // config.xml
    const char* options;  // "": as stored by default
    const char* folder;
    std::vector<std::string> topics;  // of the boxes, in order
};

TEST_F(ConvertCommand, EachBoxNamesTheHelpPageAboutIt) {
    const std::vector<HelpCase> cases = {
        {"a failed item, then the count", "<profiles/>", "", "C:\\ELSEWHERE",
         {"ItemFailed", "NotConverted"}},
        {"a device path", "<profiles/>", "", "\\\\?\\C:\\DATA", {"NotLocalDrive"}},
        {"a broken listing with the network source", kBrokenShares, "", "C:\\DATA",
         {"ShareListFailed"}},
        {"a broken listing without it", kBrokenShares, "000100", "C:\\DATA", {"NotConverted"}},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        netShares({{"DATA", "C:\\DATA"}});
        writeConfig(c.config);
        start();
        if (*c.options) setOptions(c.options);
        setPanel(c.folder, {"A.TXT", "B.TXT"});
        run();
        std::vector<std::string> topics;
        for (const MessageCall& call : host.messageBoxes)
            topics.push_back(testsupport::shown(call.helpTopic));
        EXPECT_EQ(topics, c.topics);
        stop();
    }
}

// --- share sources ---------------------------------------------------------------------------

struct SourceCase {
    const char* label;
    DWORD platform;
    const char* options;  // isHidden isSystem isFirstMatch enumXML enumNet enumReg
    const char* converted;  // which of X, N, R convert, in that order
};

TEST_F(ConvertCommand, OptionsAndPlatformChooseTheSources) {
    const std::vector<SourceCase> cases = {
        {"defaults on NT", VER_PLATFORM_WIN32_NT, "000110", "XN"},
        {"all on NT", VER_PLATFORM_WIN32_NT, "000111", "XNR"},
        {"registry only on NT", VER_PLATFORM_WIN32_NT, "000001", "R"},
        {"network only", VER_PLATFORM_WIN32_NT, "000010", "N"},
        {"xml only", VER_PLATFORM_WIN32_NT, "000100", "X"},
        {"all on Win9x: no network listing", VER_PLATFORM_WIN32_WINDOWS, "000111", "XR"},
        {"registry on Win9x", VER_PLATFORM_WIN32_WINDOWS, "000011", "R"},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setPlatform(c.platform, c.platform == VER_PLATFORM_WIN32_NT ? 5 : 4,
                             c.platform == VER_PLATFORM_WIN32_NT ? 1 : 10);
        writeConfig("<profiles><shares><share name='X' path='C:\\X'/></shares></profiles>");
        netShares({{"N", "C:\\N"}});
        ntRegistryShare("R", "C:\\R");
        standin::regSetString(HKEY_LOCAL_MACHINE,
                              (std::string(kWin9xSharesKey) + "\\R").c_str(), "Path", "C:\\R");
        start();
        setOptions(c.options);  // also enumNet on Win9x: the platform still rules it out
        setPanel("C:\\", {"X", "N", "R"});
        run();
        std::string expected;
        for (const char* p = c.converted; *p; ++p) {
            if (!expected.empty()) expected += "\r\n";
            expected += std::string("\\\\HOST\\") + *p;
        }
        EXPECT_EQ(clipboard(CF_OEMTEXT), expected);
        if (c.platform != VER_PLATFORM_WIN32_NT) {
            EXPECT_EQ(standin::libraryLoads(), 0);
        }
        stop();
    }
}

TEST_F(ConvertCommand, AProfileWithItsOwnSharesSeesOnlyThem) {
    writeConfig(
        "<profiles>"
        "<shares><share name='G' path='C:\\DATA\\SUB'/><share name='GD' path='C:\\DATA'/></shares>"
        "<profile name='Own' resultTo='Clipboard' QuoteSpaces='false' pattern='\\\\$1'>"
        "<shares><share name='OWN' path='C:\\DATA\\SUB'/></shares></profile>"
        "</profiles>");
    netShares({{"N", "C:\\DATA\\SUB"}, {"ND", "C:\\DATA"}});
    ntRegistryShare("R", "C:\\DATA\\SUB");
    start();
    setOptions("111111");
    setPanel("C:\\DATA\\SUB", {"X.TXT"});
    run(3);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\HOST\\OWN\\X.TXT");
    EXPECT_EQ(standin::libraryLoads(), 0);

    // A path only the other sources know fails with this profile.
    setPanel("C:\\DATA", {"Y.TXT"});
    run(3);
    EXPECT_EQ(boxes(), (std::vector<Lines>{box(
                           "Msg20", "No share contains C:\\DATA.\nNearest: OWN -> C:\\DATA\\SUB")}));
}

TEST_F(ConvertCommand, EverySourceOffFailsEveryItem) {
    netShares({{"DATA", "C:\\DATA"}});
    start();
    setOptions("000000");
    setPanel("C:\\DATA", {"A.TXT", "B.TXT"});
    run();
    const std::string why = "No share contains C:\\DATA.";
    EXPECT_EQ(boxes(), (std::vector<Lines>{question("C:\\DATA\\A.TXT", why), box("Msg20", why)}));
    EXPECT_EQ(clipboard(CF_OEMTEXT), "old");
}

TEST_F(ConvertCommand, FilterOptionsReachTheConverterAtEachCommand) {
    netShares({{"DATA$", "C:\\DATA"}});
    start();
    setPanel("C:\\DATA", {"A.TXT"});
    run();
    EXPECT_EQ(boxes(), (std::vector<Lines>{box(
                           "Msg20",
                           "Only hidden shares ($) contain C:\\DATA;\nthe options leave them out.")}));
    EXPECT_FALSE(state().converter.rules().allowHidden);

    setOptions("111110");
    run();
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\HOST\\DATA$\\A.TXT");
    EXPECT_TRUE(state().converter.rules().allowHidden);
    EXPECT_TRUE(state().converter.rules().allowSpecial);
    EXPECT_TRUE(state().converter.rules().isFirstMatch);
}

TEST_F(ConvertCommand, OptionsChangedInTheDialogCountFromTheNextCommand) {
    netShares({{"DATA$", "C:\\DATA"}});
    start();
    host.queueAnswer(12, {1});  // isHidden ticked, then OK
    EXPECT_EQ(host.configure(0), 1);
    setPanel("C:\\DATA", {"A.TXT"});
    run();
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\HOST\\DATA$\\A.TXT");
}

TEST_F(ConvertCommand, OemNamesReachTheClipboardInEveryFormat) {
    netShares({{"DATA", "C:\\DATA"}});
    // "Привет.TXT" in code page 866.
    setPanel("C:\\DATA", {"\x8F\xE0\xA8\xA2\xA5\xE2.TXT"});
    run();
    EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\HOST\\DATA\\\x8F\xE0\xA8\xA2\xA5\xE2.TXT");
    EXPECT_EQ(clipboard(CF_TEXT), "\\\\HOST\\DATA\\\xCF\xF0\xE8\xE2\xE5\xF2.TXT");
    std::string wide = standin::clipboardData(CF_UNICODETEXT);
    std::u16string expected = u"\\\\HOST\\DATA\\\u041F\u0440\u0438\u0432\u0435\u0442.TXT";
    ASSERT_GE(wide.size(), expected.size() * 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.data()), expected.size()),
              expected);
}

// --- the builders' texts -------------------------------------------------------------------

TEST_F(ConvertCommand, LongTextsAreCutSafely) {
    writeConfig("<profiles><profile name='" + std::string(300, 'P') +
                "' resultTo='' QuoteSpaces=''/></profiles>");
    setText(19, std::string(300, 'x') + " %d of %d");
    setText(13, std::string(2000, 'q'));
    netShares({{"A", "C:\\WORK\\A.TXT"}});
    setPanel("C:\\WORK", {"B.TXT", "A.TXT"});
    run(-1);
    ASSERT_EQ(host.menus.size(), 1u);
    ASSERT_EQ(host.menus[0].items.size(), 4u);
    EXPECT_EQ(std::string(host.menus[0].items[3].Text), std::string(126, 'P'));

    run(0, {0});
    ASSERT_EQ(host.messageBoxes.size(), 2u);
    // Plain lines in lines of the box's width, eight at most so that the box stays on the
    // screen; formatted ones cut at 255 as FAR 1.x takes them.
    EXPECT_EQ(bodyText(host.messageBoxes[0], 1, 8), std::string(8 * 69, 'q'));
    EXPECT_EQ(host.messageBoxes[0].lines[9].text, "C:\\WORK\\B.TXT");
    EXPECT_EQ(bodyText(host.messageBoxes[1], 1, 4), std::string(255, 'x'));
}

TEST_F(ConvertCommand, FormattedLinesStayWithinTheirBuffer) {
    start();
    struct Case {
        std::string format;
        std::string expected;
    } cases[] = {
        {"%d of %d", "7 of 9"},
        {std::string(250, 'a') + "%d%d", std::string(250, 'a') + "79"},
        {std::string(254, 'a') + "%d%d", std::string(254, 'a') + "7"},
        {std::string(1500, 'b') + "%d", std::string(255, 'b')},
        {"100%% of %05d/%lx", "100% of 00007/9"},
        // An edited language file must not make the formatter read texts or extra values.
        {"%s of %d", "%s of %d"},
        {"%d of %d (%d)", "%d of %d (%d)"},
        {"%d of %*d", "%d of %*d"},
        {"%d %", "%d %"},
        {std::string(300, 'c') + "%s", std::string(255, 'c')},
    };
    for (const Case& c : cases) {
        setText(19, c.format);
        MessageBuilder builder(state().host, FMSG_WARNING, nullptr);
        builder.addButton(3);
        builder.addFormattedLine(19, 2, 7, 9);
        // A line wider than the box's text area comes in several.
        const int count = BuilderPeek::lineCount(builder);
        std::string joined;
        for (int i = 0; i + 1 < count; ++i) {
            EXPECT_LE(strlen(BuilderPeek::lineTexts(builder)[i]), 69u);
            joined += BuilderPeek::lineTexts(builder)[i];
        }
        EXPECT_EQ(joined, c.expected);
        EXPECT_STREQ(BuilderPeek::lineTexts(builder)[count - 1], "Msg3");
    }
}

TEST_F(ConvertCommand, MessageLinesGoBeforeTheButtons) {
    start();
    MessageBuilder builder(state().host, FMSG_WARNING, "Topic");
    EXPECT_EQ(builder.addButton(14), 0);
    builder.addLine(12);
    EXPECT_EQ(builder.addButton(15), 1);
    builder.addLine(13);
    ASSERT_EQ(BuilderPeek::lineCount(builder), 4);
    EXPECT_EQ(BuilderPeek::buttonCount(builder), 2);
    const char* const* lines = BuilderPeek::lineTexts(builder);
    EXPECT_EQ(Lines(lines, lines + 4), (Lines{"Msg12", "Msg13", "Msg14", "Msg15"}));
    host.queueAnswer(1);
    EXPECT_EQ(builder.show(), 1);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(testsupport::shown(host.messageBoxes[0].helpTopic), "Topic");
    EXPECT_EQ(host.messageBoxes[0].itemsNumber, 4);
    EXPECT_EQ(host.messageBoxes[0].buttonsNumber, 2);
}

TEST_F(ConvertCommand, MenuItemsKeepTheirIndicesAndFlags) {
    start();
    MenuBuilder builder(state().host, 0, FMENU_WRAPMODE, "Help");
    EXPECT_EQ(builder.addItem("one", 1, 0), 0);
    EXPECT_EQ(builder.addSeparator(), 1);
    EXPECT_EQ(builder.addItem(std::string(127, 'z').c_str(), 0, 1), 2);
    EXPECT_EQ(builder.addItem(nullptr, 0, 0), 3);
    ASSERT_EQ(BuilderPeek::itemCount(builder), 4);
    host.queueAnswer(2);
    EXPECT_EQ(builder.show(), 2);
    EXPECT_EQ(testsupport::shown(host.menus[0].helpTopic), "Help");
    // The records the host was handed.
    const std::vector<FarMenuItem>& items = host.menus[0].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Selected, 1);
    EXPECT_EQ(items[1].Separator, 1);
    EXPECT_EQ(items[2].Checked, 1);
    EXPECT_EQ(std::string(items[2].Text), std::string(126, 'z'));
    EXPECT_EQ(items[2].Text[127], 0);
    EXPECT_STREQ(items[3].Text, "");
}

}  // namespace

// The share sources end with the command: between two commands and after ExitFAR no COM start
// is left on the host's thread and netapi32 is not loaded, so the host may start COM there in
// a model of its own.
TEST_F(ConvertCommand, ShareSourcesEndWithTheCommand) {
    writeConfig("<profiles><shares><share name='X' path='C:\\X'/></shares></profiles>");
    netShares({{"N", "C:\\N"}});
    start();
    setOptions("000110");  // config.xml and the network listing
    setPanel("C:\\", {"X", "N"});
    auto expectReleased = [](int commands) {
        EXPECT_FALSE(standin::comStarted());
        EXPECT_EQ(standin::liveLibraries(), 0);
        EXPECT_EQ(standin::libraryFrees(), commands);
        ComInitialization hostCom(true, COINIT_MULTITHREADED);
        EXPECT_EQ(hostCom.result(), S_OK);
    };
    long blocksAfterFirst = 0;
    for (int command = 1; command <= 3; ++command) {
        SCOPED_TRACE("command " + std::to_string(command));
        run();
        EXPECT_TRUE(host.messageBoxes.empty());
        EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\HOST\\X\r\n\\\\HOST\\N");
        EXPECT_EQ(standin::libraryLoads(), command);
        expectReleased(command);
        // The same command again takes no more of the heap than the first one kept.
        if (command == 1) blocksAfterFirst = standin::liveHeapBlocks();
        EXPECT_EQ(standin::liveHeapBlocks(), blocksAfterFirst);
    }
    host.exitFar();
    SCOPED_TRACE("after ExitFAR");
    expectReleased(3);
    host.unload();
    started = false;
}

// --- the preview (F3 in the profile menu) ---------------------------------------------------

TEST_F(ConvertCommand, PreviewListsTheResultsBeforeAnythingIsDelivered) {
    const int kF3 = 0;  // the first break key
    struct Answer {
        int index;
        bool f3;
    };
    struct Case {
        const char* label;
        std::vector<std::string> selected;
        std::vector<Answer> answers;  // the menus in order: profile menu, preview, ...
        std::vector<std::vector<std::string>> previews;  // the items of each preview
        std::vector<int> highlighted;  // each profile menu's MIF selected entry (-1: none)
        const char* clipboard;
        const char* commandLine;
    };
    const std::string sub = "C:\\DATA\\SUB";
    const std::vector<std::string> through = {"\\\\HOST\\D2\\A.TXT", "\\\\HOST\\DATA\\SUB\\A.TXT",
                                              "\\\\HOST\\ROOTSHARE\\DATA\\SUB\\A.TXT"};
    std::vector<std::string> many, manyLines;
    for (int i = 0; i < 25; ++i) {
        many.push_back("F" + std::to_string(i + 10) + ".TXT");
        if (i < 20) manyLines.push_back("\\\\HOST\\D2\\F" + std::to_string(i + 10) + ".TXT");
    }
    manyLines.push_back("and 5 more");
    const std::vector<Case> cases = {
        {"one item through every share, the second chosen", {"A.TXT"},
         {{0, true}, {1, false}}, {through}, {-1}, "\\\\HOST\\DATA\\SUB\\A.TXT", nullptr},
        {"the command line profile delivers the chosen one there", {"A.TXT"},
         {{1, true}, {2, false}}, {through}, {-1}, "old",
         "\\\\HOST\\ROOTSHARE\\DATA\\SUB\\A.TXT"},
        {"Esc goes back with the profile highlighted, Esc there ends it", {"A.TXT"},
         {{1, true}, {-1, false}, {-1, false}}, {through}, {-1, 1}, "old", nullptr},
        {"Esc, then Enter on the menu delivers by the profile", {"A.TXT"},
         {{1, true}, {-1, false}, {0, false}}, {through}, {-1, 1}, "\\\\HOST\\D2\\A.TXT",
         nullptr},
        {"several items: one line each, Enter delivers them all", {"A.TXT", "B.TXT"},
         {{0, true}, {1, false}}, {{"\\\\HOST\\D2\\A.TXT", "\\\\HOST\\D2\\B.TXT"}}, {-1},
         "\\\\HOST\\D2\\A.TXT\r\n\\\\HOST\\D2\\B.TXT", nullptr},
        {"twenty lines, then the rest counted", many, {{0, true}, {20, false}}, {manyLines},
         {-1}, nullptr, nullptr},
        {"F3 twice, then Enter", {"A.TXT"},
         {{0, true}, {-1, false}, {0, true}, {0, false}}, {through, through}, {-1, 0},
         "\\\\HOST\\D2\\A.TXT", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
        // Hidden shares stay out, as the options say.
        netShares({{"DATA", "C:\\DATA"}, {"ROOTSHARE", "C:\\"}, {"D2", "C:\\DATA\\SUB"},
                   {"HID$", "C:\\DATA\\SUB"}, {"ELSE", "C:\\OTHER"}});
        setText(31, "and %d more");
        setPanel(sub, c.selected);
        if (!started) start();
        host.clearRecords();
        for (const Answer& a : c.answers) {
            if (a.f3)
                host.queueAnswer(a.index, {kF3});
            else
                host.queueAnswer(a.index);
        }
        host.openPlugin(1, 0);
        EXPECT_EQ(host.pendingAnswers(), 0u);
        EXPECT_TRUE(host.messageBoxes.empty());
        ASSERT_EQ(host.menus.size(), c.answers.size());
        size_t preview = 0, profileMenu = 0;
        bool inPreview = false;
        for (size_t m = 0; m < host.menus.size(); ++m) {
            const MenuCall& call = host.menus[m];
            if (inPreview) {
                ASSERT_LT(preview, c.previews.size());
                EXPECT_EQ(testsupport::shown(call.helpTopic), "Preview");
                EXPECT_TRUE(call.breakKeys.empty());
                std::vector<std::string> items;
                for (const FarMenuItem& item : call.items) items.push_back(item.Text);
                EXPECT_EQ(items, c.previews[preview]);
                ++preview;
                inPreview = false;
                continue;
            }
            EXPECT_EQ(testsupport::shown(call.helpTopic), "ProfileMenu");
            EXPECT_EQ(call.breakKeys, std::vector<int>{0x72});
            int selected = -1;
            for (size_t i = 0; i < call.items.size(); ++i)
                if (call.items[i].Selected && selected < 0) selected = static_cast<int>(i);
            ASSERT_LT(profileMenu, c.highlighted.size());
            EXPECT_EQ(selected, c.highlighted[profileMenu]);
            ++profileMenu;
            inPreview = call.breakCode == kF3;
        }
        EXPECT_EQ(preview, c.previews.size());
        if (c.clipboard) {
            EXPECT_EQ(clipboard(CF_OEMTEXT), c.clipboard);
        }
        if (c.commandLine) {
            EXPECT_EQ(commandLines(), std::vector<std::string>{c.commandLine});
        } else {
            EXPECT_TRUE(commandLines().empty());
        }
        stop();
    }
}

// The preview's bottom line is no menu item: the profile's hot-key mark does not show. Two
// sources that name the same share give one line, whatever the letter case; when nothing
// converts, the preview says why, as the box after Enter does.
TEST_F(ConvertCommand, ThePreviewListsEachResultOnceAndSaysWhyNothingConverts) {
    struct Case {
        const char* label;
        const char* folder;
        std::vector<std::string> selected;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {"config.xml, the listing and the registry name DATA", "C:\\Data\\archive",
         {"old report.txt"}, {"\\\\HOST\\DATA\\archive\\old report.txt"}},
        {"two items, one line each once", "C:\\Data\\archive", {"old report.txt", "new.txt"},
         {"\\\\HOST\\DATA\\archive\\old report.txt", "\\\\HOST\\DATA\\archive\\new.txt"}},
        {"nothing converts: the reason with the nearest share", "C:\\Work\\Private", {"a.txt"},
         {"Msg20", "No share contains C:\\Work\\Private.", "Nearest: WORK -> C:\\Work\\Shared"}},
        {"nothing of two converts: the last one's reason", "C:\\Private", {"a.txt", "b.txt"},
         {"Msg20", "No share contains C:\\Private."}},
        {"a folder on no drive", "\\\\.\\PIPE", {"a.txt"}, {"Msg21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        writeConfig("<profiles><shares><share name='DATA' path='C:\\Data'/></shares></profiles>");
        netShares({{"data", "C:\\DATA"}, {"WORK", "C:\\Work\\Shared"}});
        ntRegistryShare("DATA", "C:\\data");
        setText(1, "Network path to the &clipboard");
        start();
        setOptions("000111");
        setPanel(c.folder, c.selected);
        host.clearRecords();
        host.queueAnswer(0, {0});  // F3 on the first profile
        host.queueAnswer(-1);      // Esc in the preview
        host.queueAnswer(-1);      // and in the profile menu
        host.openPlugin(1, 0);
        ASSERT_EQ(host.menus.size(), 3u);
        const MenuCall& preview = host.menus[1];
        EXPECT_EQ(testsupport::shown(preview.bottom), "Network path to the clipboard");
        std::vector<std::string> items;
        for (const FarMenuItem& item : preview.items) items.push_back(item.Text);
        EXPECT_EQ(items, c.items);
        EXPECT_TRUE(host.messageBoxes.empty());
        stop();
    }
}

// Letter case is the system's on the byte road too: two shares whose names differ only in the
// case of Cyrillic letters (OEM 866 on the panel, 1251 for the shares) give one preview line.
TEST_F(ConvertCommand, ThePreviewListsOneLineForNamesOfOtherCyrillicCase) {
    standin::setCodePages(866, 1251);
    standin::setNetShares({{u"\u0414\u0410\u041D\u041D\u042B\u0415", 0, u"C:\\Data"},
                           {u"\u0434\u0430\u043D\u043D\u044B\u0435", 0, u"C:\\DATA"}});
    start();
    setOptions("000010");
    setPanel("C:\\Data", {"a.txt"});
    host.clearRecords();
    host.queueAnswer(0, {0});
    host.queueAnswer(-1);
    host.queueAnswer(-1);
    host.openPlugin(1, 0);
    ASSERT_EQ(host.menus.size(), 3u);
    std::vector<std::string> items;
    for (const FarMenuItem& item : host.menus[1].items) items.push_back(item.Text);
    // "ДАННЫЕ" in code page 866.
    EXPECT_EQ(items, std::vector<std::string>{"\\\\HOST\\\x84\x80\x8D\x8D\x9B\x85\\a.txt"});
}
