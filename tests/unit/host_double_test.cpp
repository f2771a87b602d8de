// The console host double's own rules, which the end-to-end tests rely on: the start-up record,
// language files read as the real host reads them, the panel it describes, scripted answers and
// the records of every call.
#include "host_double.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::RecordingModule;

// Every test gets an emptied folder of its own, and most build the host through start() once their
// files are written. The host owns the module; the fixture keeps only a raw pointer, to read what
// the module recorded and to hand it a body to run.
class HostDoubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        // The process id keeps test processes that run at the same time apart, and the test name
        // keeps tests of one process apart. An earlier run may still have left a folder of the
        // same name, so it is removed before it is created.
        dir = fs::temp_directory_path() / ("host-double-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()
                                               ->current_test_info()
                                               ->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The host, and with it the module, goes before the folder its files lie in.
        host.reset();
        fs::remove_all(dir);
    }
    void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the \r\n pairs and raw bytes as the test spells them. The temporary
        // stream closes at the end of the statement, so the file is complete when write() returns.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // A host whose module lies in the test folder, loaded.
    HostDouble& start(const std::string& language = "English") {
        // The raw pointer is taken before ownership passes to the host, so it is valid only as
        // long as that host lives.
        module = new RecordingModule((dir / "Ravelin.dll").string());
        // A second start() in the same test destroys the earlier host, so references and pointers
        // obtained from it must not be used afterwards.
        host.reset(new HostDouble(std::unique_ptr<PluginModule>(module)));
        // The language is set before load(), because the tests expect the matching file to be
        // chosen once load() has returned.
        host->setLanguage(language);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_TRUE(host->load());
        return *host;
    }
    // Runs body inside OpenPlugin, as the plug-in would.
    void run(std::function<void(const PluginStartupInfo&)> body) {
        // The body stays in the module after the call, while its captures refer to locals of the
        // test. Opening the plug-in again after those locals have gone needs a new run() first.
        module->body = std::move(body);
        host->openPlugin();
    }

    fs::path dir;
    // Not owned. Null until start(), or a test that builds its host by hand, sets it.
    RecordingModule* module = nullptr;
    std::unique_ptr<HostDouble> host;
};

TEST_F(HostDoubleTest, StartupRecordIsTheRealHostsShape) {
    HostDouble& h = start();
    // The real host's record: 372 bytes from the 32-bit host, 480 from the 64-bit one (whose
    // layout the native build shares).
    EXPECT_EQ(module->size, sizeof(void*) == 8 ? 480 : 372);
    EXPECT_STREQ(module->startup.ModuleName, (dir / "Ravelin.dll").string().c_str());
    EXPECT_EQ(module->startup.ModuleNumber, h.moduleNumber());
    EXPECT_STREQ(module->startup.RootKey, "Software\\Far Manager\\Plugins");
    EXPECT_TRUE(module->startup.Menu && module->startup.Dialog && module->startup.Message &&
                module->startup.GetMsg && module->startup.Control);
    // The module notes the size of the information record only when it is asked for it, so this
    // call has to come before the check.
    h.getPluginInfo();
    EXPECT_EQ(module->infoSizeSeen, sizeof(void*) == 8 ? 80 : 44);
}

TEST_F(HostDoubleTest, LanguageFileLinesAndEscapes) {
    struct Case {
        const char* label;
        std::string file;
        std::vector<std::string> messages;
    };
    // The first case shows that the .Language line, the // line and the bare MTitle add no
    // message, that an empty pair of quotes still takes a place in the list, and that a last line
    // without a line end counts. In the second, a doubled quote gives one quote and the unknown
    // escape \x keeps its backslash. The UTF-16 text is built with an explicit length of 10, since
    // its zero bytes would otherwise end it early.
    const Case cases[] = {
        {"quoted lines only, trimmed",
         ".Language=English,English\r\n// note\r\nMTitle\r\n   \"Title\"  \t\r\n\"\"\r\n"
         "\"last\"",
         {"Title", "", "last"}},
        {"escapes",
         "\"a\\\\b\\\"c\\nd\\re\\tf\\bg\"\"h\\xi\"\n",
         {"a\\b\"c\nd\re\tf\bg\"h\\xi"}},
        {"text after the last quote is dropped", "\"one\" two\n\"open\n",
         {"one", "open"}},
        {"OEM bytes kept as they are", "\"\x8F\xE0\xA8\xA2\xA5\xE2\"\n",
         {"\x8F\xE0\xA8\xA2\xA5\xE2"}},
        {"UTF-8 with BOM becomes OEM",
         "\xEF\xBB\xBF\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"\n",
         {"\x8F\xE0\xA8\xA2\xA5\xE2"}},
        {"UTF-16LE with BOM becomes OEM",
         std::string("\xFF\xFE\"\0\x1F\x04\x40\x04\"\0", 10),
         {"\x8F\xE0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The same name is used for each case; opening the stream truncates the file, so nothing
        // of the previous case remains.
        write("Test.lng", c.file);
        std::vector<std::string> messages;
        std::string language;
        ASSERT_TRUE(readLanguageFile((dir / "Test.lng").string(), &messages, &language));
        EXPECT_EQ(messages, c.messages);
    }
}

// The cases fix the order of choice: a file of the host's language, compared without regard to
// case ("german" finds "German"), then the English one, and with neither, the second of the two
// files present. For "French" among three files A_Eng wins although it is not the last by name.
TEST_F(HostDoubleTest, LanguageChoice) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;  // name, .Language
        const char* hostLanguage;
        const char* chosen;
    };
    const std::vector<std::pair<std::string, std::string>> three = {
        {"A_Eng.lng", "English,English"}, {"B_Rus.lng", "Russian,Russian (Русский)"},
        {"C_Ger.lng", "German,Deutsch"}};
    const Case cases[] = {
        {three, "Russian", "B_Rus.lng"},
        {three, "german", "C_Ger.lng"},
        {three, "French", "A_Eng.lng"},
        {{{"A_Rus.lng", "Russian,Russian"}, {"B_Ger.lng", "German,Deutsch"}}, "French",
         "B_Ger.lng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostLanguage);
        // The folder is emptied for each case, or files of the case before would take part in the
        // choice.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& file : c.files) {
            // The single message in each file is the file's own name, so the message text later
            // proves which file was really read, apart from the path the host reports.
            write(file.first, ".Language=" + file.second + "\r\n\"" + file.first + "\"\r\n");
        }
        HostDouble& h = start(c.hostLanguage);
        EXPECT_EQ(fs::path(h.languageFile()).filename().string(), c.chosen);
        // Fatal, because the next line indexes the list.
        ASSERT_EQ(h.messages().size(), 1u);
        EXPECT_EQ(h.messages()[0], c.chosen);
        h.unload();
    }
}

// Help files follow the same order of choice as language files. The cases add that an upper-case
// .HLF extension is found and that a folder holding only a .lng file leaves the help path empty.
TEST_F(HostDoubleTest, HelpFileChoice) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;  // name, .Language
        const char* hostLanguage;
        const char* chosen;  // "": none
    };
    const std::vector<std::pair<std::string, std::string>> three = {
        {"A_Eng.hlf", "English,English"}, {"B_Rus.hlf", "Russian,Russian (Русский)"},
        {"C_Ger.HLF", "German,Deutsch"}};
    const Case cases[] = {
        {three, "Russian", "B_Rus.hlf"},
        {three, "german", "C_Ger.HLF"},
        {three, "French", "A_Eng.hlf"},
        {{{"A_Rus.hlf", "Russian,Russian"}, {"B_Ger.hlf", "German,Deutsch"}}, "French",
         "B_Ger.hlf"},
        {{{"Ravelin.lng", "English,English"}}, "English", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostLanguage);
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& file : c.files) {
            // The line after @Contents begins with "$ ", and the title is expected to hold what
            // follows the dollar sign, space included: "$ A_Eng.hlf" gives " A_Eng.hlf".
            write(file.first, ".Language=" + file.second + "\r\n@Contents\r\n$ " + file.first +
                                  "\r\n");
        }
        HostDouble& h = start(c.hostLanguage);
        const HelpFile& help = h.helpFile();
        EXPECT_EQ(fs::path(help.path).filename().string(), c.chosen);
        // An empty expected name means no help file, so there is no topic to look up.
        if (*c.chosen) {
            // Fatal, since the next check dereferences the topic.
            ASSERT_NE(help.find("Contents"), nullptr);
            EXPECT_EQ(help.find("Contents")->title, std::vector<std::string>{std::string(" ") +
                                                                             c.chosen});
        }
        h.unload();
    }
}

TEST_F(HostDoubleTest, GetMsgAnswersFromTheFileAndEmptyBeyondIt) {
    // Message numbers count the quoted lines from 0 and the .Language line takes none, so "zero"
    // is 0, "one" is 1 and number 2 lies beyond the file.
    write("RavelinEng.lng", ".Language=English,English\n\"zero\"\n\"one\"\n");
    HostDouble& h = start();
    const char* texts[3] = {};
    run([&](const PluginStartupInfo& info) {
        for (int i = 0; i < 3; ++i) texts[i] = info.GetMsg(info.ModuleNumber, i);
    });
    // The pointers are read after OpenPlugin has returned, so the texts have to outlive the call
    // that handed them out.
    EXPECT_STREQ(texts[0], "zero");
    EXPECT_STREQ(texts[1], "one");
    EXPECT_STREQ(texts[2], "");
    ASSERT_EQ(h.getMsgs.size(), 3u);
    EXPECT_TRUE(h.getMsgs[1].known);
    // A number beyond the file is answered with an empty string, not null, and the record marks it
    // as unknown so that a test can still notice it.
    EXPECT_FALSE(h.getMsgs[2].known);
    EXPECT_EQ(h.wrongModuleNumbers, 0);
}

// A missing language file does not make load() fail: start() expects success here too.
TEST_F(HostDoubleTest, NoLanguageFileGivesEmptyTexts) {
    HostDouble& h = start();
    const char* text = nullptr;
    run([&](const PluginStartupInfo& info) { text = info.GetMsg(info.ModuleNumber, 0); });
    EXPECT_STREQ(text, "");
    EXPECT_EQ(h.languageFile(), "");
}

TEST_F(HostDoubleTest, PanelAsTheHostReportsIt) {
    struct Case {
        const char* label;
        bool parentEntry;
        std::vector<std::pair<const char*, bool>> items;  // name, selected
        const char* cursor;
        std::vector<std::string> selected;
        // Index into the whole item list, in which ".." takes place 0 when it is there.
        int current;
    };
    // With nothing selected, the item under the cursor is reported as the selection, unless it is
    // "..", which gives an empty one. An empty cursor name means index 0: ".." when there is a
    // parent entry, otherwise the first file. In the second case "b" is at 2, because ".." is 0
    // and "a" is 1.
    const Case cases[] = {
        {"selected in panel order", true, {{"a", false}, {"b", true}, {"c", true}}, "a",
         {"b", "c"}, 1},
        {"nothing selected, cursor on a file", true, {{"a", false}, {"b", false}}, "b", {"b"}, 2},
        {"nothing selected, cursor on ..", true, {{"a", false}}, "..", {}, 0},
        {"cursor on .. with a selection", true, {{"a", true}}, "", {"a"}, 0},
        {"no .. and the cursor on the first file", false, {{"a", false}}, "", {"a"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostDouble& h = start();
        PanelSetup panel;
        panel.curDir = "C:\\Work";
        panel.parentEntry = c.parentEntry;
        for (const auto& item : c.items) panel.items.push_back({item.first, item.second, 0x20});
        panel.cursor = c.cursor;
        h.setPanel(panel);
        PanelInfo info;
        run([&](const PluginStartupInfo& startup) {
            startup.Control(INVALID_HANDLE_VALUE, FCTL_GETPANELINFO, &info);
        });
        EXPECT_EQ(info.PanelType, PTYPE_FILEPANEL);
        EXPECT_STREQ(info.CurDir, "C:\\Work");
        // The parent entry counts as an item: two files with ".." make 3.
        EXPECT_EQ(info.ItemsNumber, static_cast<int>(c.items.size()) + (c.parentEntry ? 1 : 0));
        if (c.parentEntry) {
            EXPECT_STREQ(info.PanelItems[0].FindData.cFileName, "..");
        }
        EXPECT_EQ(info.CurrentItem, c.current);
        std::vector<std::string> selected;
        // The selected items are read through the host's own array after the call, so this has to
        // happen before the unload below.
        for (int i = 0; i < info.SelectedItemsNumber; ++i) {
            selected.push_back(info.SelectedItems[i].FindData.cFileName);
        }
        EXPECT_EQ(selected, c.selected);
        // One record only, because start() builds a new host for each case.
        ASSERT_EQ(h.controls.size(), 1u);
        EXPECT_TRUE(h.controls[0].panelGiven);
        h.unload();
    }
}

// FCTL_INSERTCMDLINE (14) puts the text in at the cursor and the cursor after it.
TEST_F(HostDoubleTest, CommandLineInsertsAtTheCursor) {
    HostDouble& h = start();
    // Position 5 lies between the two spaces, just after "copy ".
    h.typeCommandLine("copy  D:\\", 5);
    int results[3] = {};
    run([&](const PluginStartupInfo& info) {
        // The first text is five characters long and moves the cursor from 5 to 10, so "b" lands
        // directly behind it and the rest, " D:\", stays after both.
        results[0] = info.Control(INVALID_HANDLE_VALUE, FCTL_INSERTCMDLINE, const_cast<char*>("\\\\S\\a"));
        results[1] = info.Control(INVALID_HANDLE_VALUE, FCTL_INSERTCMDLINE, const_cast<char*>("b"));
        // A null text is refused with 0 and leaves the line as it was, yet the call is still
        // recorded, which makes three records.
        results[2] = info.Control(INVALID_HANDLE_VALUE, FCTL_INSERTCMDLINE, nullptr);
    });
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(results[2], 0);
    EXPECT_TRUE(h.commandLineSet);
    EXPECT_EQ(h.commandLine, "copy \\\\S\\ab D:\\");
    ASSERT_EQ(h.controls.size(), 3u);
    EXPECT_EQ(h.controls[0].text.text, "\\\\S\\a");
}

// PanelInfo.Plugin and the old interface's Flags: REALNAMES (0x20) everywhere but on a plug-in's
// panel whose owner does not declare real names; a full path of 260 bytes fills cFileName with
// no terminator, as the host writes it.
TEST_F(HostDoubleTest, PanelsOfOtherKinds) {
    HostDouble& h = start();
    // Three characters and 257 more make exactly MAX_PATH, the 260 bytes of cFileName, so no room
    // is left for a terminator.
    const std::string longPath = "C:\\" + std::string(257, 'x');
    struct Case {
        bool plugin, realNames;
        int pluginField;
        // Expected flags: 0x23 is 0x20 together with 0x03, and only the last case loses the 0x20.
        // The second case shows that realNames has no effect on a panel that is not a plug-in's.
        DWORD flags;
    } cases[] = {{false, true, 0, 0x23}, {false, false, 0, 0x23}, {true, true, 1, 0x23},
                 {true, false, 1, 0x03}};
    for (const Case& c : cases) {
        PanelSetup panel = temporaryPanel({{"C:\\Data\\a&b.txt", true, 0}, {longPath, true, 0}});
        panel.plugin = c.plugin;
        panel.realNames = c.realNames;
        h.setPanel(panel);
        PanelInfo seen = {};
        std::string first, second;
        run([&](const PluginStartupInfo& info) {
            info.Control(INVALID_HANDLE_VALUE, FCTL_GETPANELINFO, &seen);
            first = seen.SelectedItems[0].FindData.cFileName;
            // The length is given because this name has no terminator; reading it as a C string
            // would run on past the field.
            second.assign(seen.SelectedItems[1].FindData.cFileName, MAX_PATH);
        });
        EXPECT_EQ(seen.Plugin, c.pluginField);
        EXPECT_EQ(seen.Flags, c.flags);
        EXPECT_STREQ(seen.CurDir, "");
        // Two files were given, and the parent entry makes the third item.
        EXPECT_EQ(seen.ItemsNumber, 3);
        EXPECT_EQ(seen.SelectedItemsNumber, 2);
        EXPECT_EQ(first, "C:\\Data\\a&b.txt");
        EXPECT_EQ(second, longPath.substr(0, MAX_PATH));
    }
}

TEST_F(HostDoubleTest, AnswersComeFromTheQueueThenEsc) {
    HostDouble& h = start();
    // Menus and message boxes draw on one queue in call order: the first menu takes 1, the message
    // box takes 0 and the second menu finds nothing left.
    h.queueAnswer(1);
    h.queueAnswer(0);
    int results[3] = {};
    FarMenuItem items[2] = {};
    strcpy(items[0].Text, "first");
    items[1].Separator = 1;
    int breakCode = 7;
    const char* lines[] = {"Title", "line", "OK"};
    run([&](const PluginStartupInfo& info) {
        results[0] = info.Menu(info.ModuleNumber, -1, -1, 0, FMENU_WRAPMODE, "Menu", "", "",
                               nullptr, &breakCode, items, 2);
        results[1] = info.Message(info.ModuleNumber, FMSG_WARNING, "", lines, 3, 1);
        // This call does three things at once: it passes a wrong module number, null texts, and
        // comes when the queue is empty. It is still recorded, counted once as unanswered and once
        // as wrongly numbered, and returns -1 like Esc.
        results[2] = info.Menu(info.ModuleNumber + 1, -1, -1, 0, 0, nullptr, nullptr, nullptr,
                               nullptr, nullptr, items, 1);
        // Control takes no answer from the queue, so it does not add to the unanswered calls.
        info.Control(INVALID_HANDLE_VALUE, FCTL_SETCMDLINE, const_cast<char*>("net use"));
    });
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(results[2], -1);
    EXPECT_EQ(h.unansweredCalls, 1);
    EXPECT_EQ(h.wrongModuleNumbers, 1);
    ASSERT_EQ(h.menus.size(), 2u);
    EXPECT_EQ(h.menus[0].title.text, "Menu");
    EXPECT_FALSE(h.menus[0].breakCodeNull);
    EXPECT_TRUE(h.menus[0].breakKeysNull);
    ASSERT_EQ(h.menus[0].items.size(), 2u);
    EXPECT_STREQ(h.menus[0].items[0].Text, "first");
    EXPECT_EQ(h.menus[0].items[1].Separator, 1);
    EXPECT_TRUE(h.menus[1].title.null);
    ASSERT_EQ(h.messageBoxes.size(), 1u);
    EXPECT_EQ(h.messageBoxes[0].buttonsNumber, 1);
    ASSERT_EQ(h.messageBoxes[0].lines.size(), 3u);
    EXPECT_EQ(h.messageBoxes[0].lines[1].text, "line");
    EXPECT_TRUE(h.commandLineSet);
    EXPECT_EQ(h.commandLine, "net use");
    // The sequence joins calls of all kinds in the order made: menu, message, menu, control. The
    // separate lists alone could not show that order.
    ASSERT_EQ(h.sequence.size(), 4u);
    EXPECT_EQ(h.sequence[1].kind, HostCallKind::Message);
    EXPECT_EQ(h.sequence[3].kind, HostCallKind::Control);
}

TEST_F(HostDoubleTest, DialogTogglesOnlyEnabledCheckBoxes) {
    HostDouble& h = start();
    FarDialogItem items[4] = {};
    items[0].Type = DI_CHECKBOX;
    items[1].Type = DI_CHECKBOX;
    items[1].Selected = 1;
    items[2].Type = DI_CHECKBOX;
    items[2].Flags = DIF_DISABLE;
    items[3].Type = DI_BUTTON;
    strcpy(items[3].Data, "OK");
    // Closes with item 3 after trying five toggles: 0 goes on, 1 goes off, 2 is disabled, 3 is a
    // button and 9 lies beyond the four items. The last three are refused and recorded, not
    // applied.
    h.queueAnswer(3, {0, 1, 2, 3, 9});
    int result = 0;
    run([&](const PluginStartupInfo& info) {
        result = info.Dialog(info.ModuleNumber, -1, -1, 40, 8, "", items, 4);
    });
    EXPECT_EQ(result, 3);
    // The toggles are written to the caller's own array, which is where a plug-in reads the
    // outcome.
    EXPECT_EQ(items[0].Selected, 1);
    EXPECT_EQ(items[1].Selected, 0);
    EXPECT_EQ(items[2].Selected, 0);
    ASSERT_EQ(h.dialogs.size(), 1u);
    const DialogCall& call = h.dialogs[0];
    EXPECT_EQ(call.x2, 40);
    EXPECT_EQ(call.y2, 8);
    EXPECT_EQ(call.items[1].Selected, 1);   // as handed over
    EXPECT_EQ(call.closed[1].Selected, 0);  // as handed back
    EXPECT_EQ(call.toggled, (std::vector<int>{0, 1}));
    EXPECT_EQ(call.refused, (std::vector<int>{2, 3, 9}));
    EXPECT_STREQ(call.items[3].Data, "OK");
}

// The keyboard of the interactive host: asked only when the queue is empty, shown the call as
// the plug-in made it, and its dialog toggles go through the same rules as scripted ones.
TEST_F(HostDoubleTest, ResponderAnswersWhatTheQueueDoesNot) {
    // Notes the calls that reach it, so the list also proves which ones did not: the first menu,
    // "M", is missing from it.
    struct Keyboard : HostResponder {
        std::vector<std::string> seen;
        HostAnswer answerMenu(const MenuCall& call) override {
            seen.push_back("menu " + call.title.text + " " + std::to_string(call.itemsNumber));
            return HostAnswer{1, {}};
        }
        HostAnswer answerMessage(const MessageCall& call) override {
            seen.push_back("message " + call.lines[1].text);
            return HostAnswer{-1, {}};
        }
        HostAnswer answerDialog(const DialogCall& call) override {
            // Item 0 is still unselected here, because the toggles returned below are applied only
            // after the answer.
            seen.push_back("dialog selected=" + std::to_string(call.items[0].Selected));
            // Asks to toggle the check box at 0 and the button at 1; the host refuses the second,
            // as it does for a scripted answer.
            return HostAnswer{1, {0, 1}};
        }
    } keyboard;
    HostDouble& h = start();
    h.setResponder(&keyboard);
    // One answer for four calls, so only the first menu is served by the queue.
    h.queueAnswer(0);
    FarMenuItem menu[2] = {};
    const char* lines[] = {"Title", "line", "OK"};
    FarDialogItem dialog[2] = {};
    dialog[0].Type = DI_CHECKBOX;
    dialog[1].Type = DI_BUTTON;
    int results[4] = {};
    run([&](const PluginStartupInfo& info) {
        results[0] = info.Menu(info.ModuleNumber, -1, -1, 0, 0, "M", "", "", nullptr, nullptr,
                               menu, 2);
        results[1] = info.Menu(info.ModuleNumber, -1, -1, 0, 0, "N", "", "", nullptr, nullptr,
                               menu, 2);
        results[2] = info.Message(info.ModuleNumber, FMSG_WARNING, "", lines, 3, 1);
        results[3] = info.Dialog(info.ModuleNumber, -1, -1, 20, 5, "", dialog, 2);
    });
    // The responder is a local of this test while the host lives until TearDown, so it is detached
    // before it goes out of scope.
    h.setResponder(nullptr);
    EXPECT_EQ(results[0], 0);  // from the queue
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(results[2], -1);
    EXPECT_EQ(results[3], 1);
    EXPECT_EQ(keyboard.seen,
              (std::vector<std::string>{"menu N 2", "message line", "dialog selected=0"}));
    EXPECT_EQ(dialog[0].Selected, 1);
    ASSERT_EQ(h.dialogs.size(), 1u);
    EXPECT_EQ(h.dialogs[0].toggled, (std::vector<int>{0}));
    EXPECT_EQ(h.dialogs[0].refused, (std::vector<int>{1}));
    // An answer from the responder counts as an answer, even the -1 given to the message box.
    EXPECT_EQ(h.unansweredCalls, 0);
    EXPECT_EQ(h.menus[1].result, 1);
}

// What a test may change of the host's records, and a language of its own.
TEST_F(HostDoubleTest, AnEditedStartUpRecordReachesTheModuleEachTime) {
    write("RavelinEng.lng", ".Language=English,English\n\"file\"\n");
    // Built by hand and not with start(), because the edit must be in place before load() sends
    // the first record.
    module = new RecordingModule((dir / "Ravelin.dll").string());
    host.reset(new HostDouble(std::unique_ptr<PluginModule>(module)));
    host->setStartupEdit([](PluginStartupInfo& info) {
        // The edited size reaches the module as 512, larger than the record's usual size.
        info.StructSize = HostDouble::kStartupRecordRoom;
        info.Dialog = nullptr;
        strcpy(info.ModuleName, "C:\\Other\\module.dll");
    });
    ASSERT_TRUE(host->load());
    EXPECT_EQ(module->size, 512);
    EXPECT_EQ(module->startup.Dialog, nullptr);
    EXPECT_NE(module->startup.Menu, nullptr);
    EXPECT_STREQ(module->startup.ModuleName, "C:\\Other\\module.dll");
    EXPECT_EQ(host->messages(), std::vector<std::string>{"file"});  // still the module's folder

    // A null edit removes the change. The record sent next, without a new load, has its usual
    // size, dialog pointer and module name again, so an edit does not carry over into later
    // records.
    host->setStartupEdit(nullptr);
    host->sendStartupInfo();
    EXPECT_EQ(module->size, HostDouble::kStartupInfoSize);  // 372, or 480 from a 64-bit host
    EXPECT_NE(module->startup.Dialog, nullptr);
    EXPECT_STREQ(module->startup.ModuleName, (dir / "Ravelin.dll").string().c_str());
}

TEST_F(HostDoubleTest, OwnMessagesReplaceTheFilesAndKeepEarlierTextsReadable) {
    write("RavelinEng.lng", ".Language=English,English\n\"file\"\n");
    module = new RecordingModule((dir / "Ravelin.dll").string());
    host.reset(new HostDouble(std::unique_ptr<PluginModule>(module)));
    // Set before load(), these texts win over the file in the folder, and the host then reports no
    // language file.
    host->setMessages({"zero", "one"});
    ASSERT_TRUE(host->load());
    EXPECT_EQ(host->languageFile(), "");
    const char* before[3] = {};
    const char* after = nullptr;
    run([&](const PluginStartupInfo& info) {
        for (int i = 0; i < 3; ++i) before[i] = info.GetMsg(info.ModuleNumber, i);
    });
    // Replaces the list while the test still holds pointers into the old one. The checks below
    // read those pointers afterwards, so the host must keep replaced texts alive.
    host->setMessages({"null", "eins"});
    run([&](const PluginStartupInfo& info) { after = info.GetMsg(info.ModuleNumber, 1); });
    EXPECT_STREQ(before[0], "zero");
    EXPECT_STREQ(before[1], "one");
    EXPECT_STREQ(before[2], "");
    EXPECT_FALSE(host->getMsgs[2].known);
    EXPECT_STREQ(after, "eins");
    // Set again on a new load, until a language is switched to by name.
    host->unload();
    ASSERT_TRUE(host->load());
    // The list set last survives an unload and a load; the first one does not come back.
    EXPECT_EQ(host->messages(), (std::vector<std::string>{"null", "eins"}));
    // Switching by name drops the test's own list and goes back to the files in the folder.
    host->switchLanguage("English");
    EXPECT_EQ(host->messages(), std::vector<std::string>{"file"});
}

TEST_F(HostDoubleTest, AnEditedPanelRecordIsHandedOverAndDescribedSafely) {
    HostDouble& h = start();
    PanelSetup panel;
    panel.items = {{"a", false, 0}, {"b", true, 0}};
    h.setPanel(panel);
    // The edit changes the record the plug-in receives, not the panel behind it:
    // SelectedItemsNumber is untouched and stays 1 although the array pointer becomes null.
    h.setPanelEdit([](PanelInfo& info) {
        info.ItemsNumber = 9;  // more than the array holds
        info.CurrentItem = -1;
        info.SelectedItems = nullptr;
    });
    PanelInfo info;
    run([&](const PluginStartupInfo& startup) {
        startup.Control(INVALID_HANDLE_VALUE, FCTL_GETPANELINFO, &info);
        // A handle other than INVALID_HANDLE_VALUE is counted as wrong, and the call is recorded
        // all the same.
        startup.Control(reinterpret_cast<HANDLE>(1), FCTL_SETCMDLINE, const_cast<char*>(""));
    });
    EXPECT_EQ(info.ItemsNumber, 9);
    EXPECT_EQ(info.CurrentItem, -1);
    EXPECT_EQ(info.SelectedItems, nullptr);
    EXPECT_EQ(info.SelectedItemsNumber, 1);
    ASSERT_EQ(h.controls.size(), 2u);
    // The header line prints the edited numbers, but the list below it stops at the three entries
    // that exist. Following items=9 would read past the array, and "b" is shown as selected
    // without use of the null pointer.
    EXPECT_EQ(h.controls[0].panel,
              "panel type=0 CurDir=\"C:\\\\\" items=9 selected=1 current=-1\n"
              "    \"..\"\n    \"a\"\n    \"b\" selected");
    EXPECT_EQ(h.wrongPanelHandles, 1);
}

TEST_F(HostDoubleTest, PluginInfoRecordIsPresetAndBreakCodeSeenAsGiven) {
    HostDouble& h = start();
    h.getPluginInfo();
    EXPECT_EQ(module->infoSeen.Flags, 0u);
    EXPECT_EQ(module->infoSeen.PluginMenuStrings, nullptr);
    // The argument is a byte that fills the record beforehand, so a field the module leaves alone
    // shows up as 0x5A5A5A5A. StructSize is still the true size, and without an argument the
    // fields checked above start at zero.
    h.getPluginInfo(0x5A);
    EXPECT_EQ(module->infoSeen.StructSize, HostDouble::kPluginInfoSize);  // 44, or 80 on 64-bit
    EXPECT_EQ(module->infoSeen.Flags, 0x5A5A5A5Au);
    FarMenuItem items[1] = {};
    // A value the host does not use itself: the record must show 42 as it came in, while the
    // variable holds -1 after the call. A null pointer is recorded as 0.
    int breakCode = 42;
    run([&](const PluginStartupInfo& info) {
        info.Menu(info.ModuleNumber, -1, -1, 0, 0, "", "", "", nullptr, &breakCode, items, 1);
        info.Menu(info.ModuleNumber, -1, -1, 0, 0, "", "", "", nullptr, nullptr, items, 1);
    });
    ASSERT_EQ(h.menus.size(), 2u);
    EXPECT_EQ(h.menus[0].breakCodeBefore, 42);
    EXPECT_EQ(breakCode, -1);
    EXPECT_EQ(h.menus[1].breakCodeBefore, 0);
}

TEST(HostDoubleText, QuotedTextsShowEveryByteAndUnit) {
    // The length of 10 carries the text past its zero byte. Bytes without a short escape appear as
    // \x and two hex digits.
    EXPECT_EQ(HostDouble::quote(std::string("a\\b\"\r\n\t\x80\0z", 10)),
              "\"a\\\\b\\\"\\r\\n\\t\\x80\\x00z\"");
    EXPECT_EQ(HostDouble::quote(std::u16string(u"\u0416x\t\"\u00E9")),
              "L\"\\u0416x\\t\\\"\\u00E9\"");
}

TEST_F(HostDoubleTest, StoredOptionsAreReadInTheirOrder) {
    writeStoredOption("Software\\Far Manager\\Plugins", "enumNet", 7);
    // The list has a fixed length and order whether or not a value is stored: after a single write
    // it has eight entries, with enumNet at index 4 present and index 0 marked absent.
    std::vector<StoredOption> options = readStoredOptions("Software\\Far Manager\\Plugins");
    ASSERT_EQ(options.size(), 8u);
    EXPECT_STREQ(options[4].name, "enumNet");
    EXPECT_STREQ(options[6].name, "useAdminShare");
    EXPECT_STREQ(options[7].name, "useDnsName");
    EXPECT_TRUE(options[4].present);
    EXPECT_EQ(options[4].type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(options[4].number(), 7u);
    EXPECT_FALSE(options[0].present);
    clearStoredOptions("Software\\Far Manager\\Plugins");
    // After clearing, the entry is still in the list at the same index, only no longer present.
    EXPECT_FALSE(readStoredOptions("Software\\Far Manager\\Plugins")[4].present);
}

}  // namespace
