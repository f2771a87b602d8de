// The convert command from the editor, the viewer and the command line's "unc:" prefix, through
// both faces of the host double: the file a window names as one selected item, the paths after
// the prefix as a selection, and the place decided by OpenFrom alone. The paths' rules alone
// first. Expected texts are written out here, the boxes' texts come from the language files.
#include "test_support.h"

#include "plugin/place_commands.h"
#include "ravelin3_entries.h"
#include "plugin/wide_guids.h"
#include "plugin/wide_module.h"
#include "wide_face.h"

#include <string.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::clipboard;

// ---- the paths' rules -------------------------------------------------------------------------

std::vector<std::string> pathsOf(const std::string& text) {
    TextList list;
    commandPaths<char>(SharedString(text.c_str()), list);
    std::vector<std::string> paths;
    for (int i = 0; i < list.size(); ++i) paths.push_back(list.text(i));
    return paths;
}

TEST(CommandPaths, SpacesSeparateQuotesHoldThemAndAreDropped) {
    struct Case {
        const char* text;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"\"\"", {}},
        {"a.txt", {"a.txt"}},
        {"  a.txt  ", {"a.txt"}},  // the host keeps the spaces at both ends
        {"\"C:\\My Docs\\a b.txt\"", {"C:\\My Docs\\a b.txt"}},
        {"a.txt \"b c.txt\"\td.txt", {"a.txt", "b c.txt", "d.txt"}},
        {"C:\\My Docs", {"C:\\My", "Docs"}},  // unquoted, a space separates
        {"\"unclosed path", {"unclosed path"}},
        {"\"C:\\x\"\\y", {"C:\\x\\y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pathsOf(c.text), c.paths);
    }
}

TEST(CommandPaths, AFullPathFromTheFolderOrAsItStands) {
    struct Case {
        const char* folder;
        const char* path;
        const char* full;  // "" : no full path
    };
    const Case cases[] = {
        {"C:\\Data", "a.txt", "C:\\Data\\a.txt"},
        {"C:\\Data\\", "a.txt", "C:\\Data\\a.txt"},
        {"C:\\Data", "Reports/June.txt", "C:\\Data\\Reports\\June.txt"},
        {"C:\\Data\\Reports", "..\\Archive\\.\\old.txt", "C:\\Data\\Archive\\old.txt"},
        {"C:\\Data", "..\\..\\..\\x.txt", "C:\\x.txt"},  // never above the drive
        {"C:\\Data\\Reports", "\\Private\\x", "C:\\Private\\x"},
        {"C:\\Data", "D:\\Other\\y.txt", "D:\\Other\\y.txt"},
        {"C:\\Data", "d:y.txt", "d:\\y.txt"},
        {"C:\\Data", "C:\\", "C:\\"},
        {"C:\\Data", "C:\\Data\\", "C:\\Data"},
        {"C:\\Data", "\\\\SERVER\\Share\\..\\..\\z.txt", "\\\\SERVER\\Share\\z.txt"},
        {"\\\\SERVER\\Share\\Docs", "..\\a.txt", "\\\\SERVER\\Share\\a.txt"},
        {"\\\\SERVER\\Share\\Docs", "\\b.txt", "\\\\SERVER\\Share\\b.txt"},
        {"", "a.txt", ""},           // a panel without a folder of the file system
        {"\\dir\\sub", "a.txt", ""},  // an archive's folder
        {"", "C:\\Data\\a.txt", "C:\\Data\\a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.path);
        EXPECT_STREQ(fullPathFrom<char>(SharedString(c.folder), SharedString(c.path)).data(),
                     c.full);
    }
}

// ---- the machine both faces run on ------------------------------------------------------------

// The share DATA (C:\Data), SUBST S: = C:\Data, the unshared C:\Private.
void makeMachine() {
    standin::setComputerName("HOST");
    standin::setDriveType("C:\\", DRIVE_FIXED);
    standin::setDosDevice("S:", "\\??\\C:\\Data");
    standin::setNetShares({{u"DATA", 0, u"C:\\Data"}});
}

// The panel beside the command: a folder of the disk, a tree panel (no items, no folder of its
// own here), or an archive's panel that reports a local folder (a plug-in's, no real names).
enum class Beside { folder, tree, archive };

PanelSetup dataPanel(Beside kind = Beside::folder) {
    PanelSetup panel;
    panel.curDir = kind == Beside::tree ? "" : "C:\\Data\\Reports";
    panel.items = {{"June.txt", true, 0}, {"July.txt", false, 0}};
    panel.cursor = "June.txt";
    panel.panelType = kind == Beside::tree ? 1 : 0;
    panel.plugin = kind == Beside::archive;
    panel.realNames = kind != Beside::archive;
    return panel;
}

// What a command left: the text delivered ("" none) and the lines of its box ({} none).
struct Outcome {
    std::string delivered;
    std::string boxLine;  // the box's first line under its title
    std::string helpTopic;
};

// Cases both faces run. where: 5 the editor, 6 the viewer, 1 the plug-ins menu.
struct WindowCase {
    const char* label;
    int openFrom;
    WindowSetup editor, viewer;
    int profile;  // 0 clipboard, 1 command line
    const char* delivered;
    int boxMessage;  // -1 none
};

const WindowCase kWindowCases[] = {
    {"the editor's file", 5, {true, "C:\\Data\\Reports\\Plan.txt"}, {}, 0,
     "\\\\HOST\\DATA\\Reports\\Plan.txt", -1},
    {"the viewer's file to the command line", 6, {}, {true, "C:\\Data\\Notes.txt"}, 1,
     "\\\\HOST\\DATA\\Notes.txt", -1},
    {"a file on a SUBST drive", 5, {true, "S:\\Reports\\June.txt"}, {}, 0,
     "\\\\HOST\\DATA\\Reports\\June.txt", -1},
    {"a file without a name", 5, {true, ""}, {}, 0, "", 46},
    {"no viewer the host knows of", 6, {}, {}, 0, "", 46},
    // The host names a background editor's file from the viewer and from the panels too.
    {"the viewer, an editor behind it", 6, {true, "C:\\Data\\Other.txt"}, {true, "C:\\Data\\Seen.txt"},
     0, "\\\\HOST\\DATA\\Seen.txt", -1},
    {"the panels, an editor behind them", 1, {true, "C:\\Data\\Other.txt"}, {true, "C:\\Data\\Q.txt"},
     0, "\\\\HOST\\DATA\\Reports\\June.txt", -1},
    {"a file no share holds", 5, {true, "C:\\Private\\x.txt"}, {}, 0, "", 20},
};

struct LineCase {
    const char* label;
    const char* text;  // after "unc:"
    Beside panel;
    int profile;
    const char* delivered;
    int boxMessage;
};

const LineCase kLineCases[] = {
    {"no argument: the panel's selection", "", Beside::folder, 0, "\\\\HOST\\DATA\\Reports\\June.txt", -1},
    {"spaces alone: the panel's selection", "  ", Beside::folder, 0, "\\\\HOST\\DATA\\Reports\\June.txt", -1},
    {"a relative path", " July.txt ", Beside::folder, 0, "\\\\HOST\\DATA\\Reports\\July.txt", -1},
    {"a relative path upwards", "..\\Archive\\x.txt", Beside::folder, 0, "\\\\HOST\\DATA\\Archive\\x.txt", -1},
    {"an absolute path", "C:\\Data\\a.txt", Beside::folder, 0, "\\\\HOST\\DATA\\a.txt", -1},
    {"a quoted path with spaces", "\"C:\\Data\\Annual Reports\\q 1.txt\"", Beside::folder, 0,
     "\\\\HOST\\DATA\\Annual Reports\\q 1.txt", -1},
    {"several paths", "a.txt \"C:\\Data\\b c.txt\" S:\\d.txt", Beside::folder, 0,
     "\\\\HOST\\DATA\\Reports\\a.txt\r\n\\\\HOST\\DATA\\b c.txt\r\n\\\\HOST\\DATA\\d.txt", -1},
    {"several paths to the command line", "a.txt b.txt", Beside::folder, 1,
     "\\\\HOST\\DATA\\Reports\\a.txt \\\\HOST\\DATA\\Reports\\b.txt", -1},
    {"a path no share holds", "C:\\Private\\x.txt", Beside::folder, 0, "", 20},
    {"an absolute path beside a panel of no folder", "C:\\Data\\a.txt", Beside::tree, 0,
     "\\\\HOST\\DATA\\a.txt", -1},
    {"a relative path beside a panel of no folder", "a.txt", Beside::tree, 0, "", 21},
    {"no argument beside a panel of no folder", "", Beside::tree, 0, "", -1},
    // A plug-in's panel of items that are no files, though it reports a local folder.
    {"an absolute path beside a plug-in's panel", "C:\\Data\\a.txt", Beside::archive, 0,
     "\\\\HOST\\DATA\\a.txt", -1},
    {"a relative path beside a plug-in's panel", "a.txt", Beside::archive, 0, "", 42},
    {"no argument beside a plug-in's panel", "", Beside::archive, 0, "", 42},
};

// ---- the ANSI face ----------------------------------------------------------------------------

class AnsiPlaces : public testsupport::HostedPlugin {
protected:
    void SetUp() override {
        HostedPlugin::SetUp();
        makeMachine();
        start();
    }
    Outcome outcome(int profile) {
        Outcome got;
        got.delivered = profile == 0 ? clipboard(CF_OEMTEXT) : host.commandLine;
        if (!host.messageBoxes.empty()) {
            const MessageCall& box = host.messageBoxes.back();
            if (box.lines.size() > 1) got.boxLine = box.lines[1].text;
            got.helpTopic = box.helpTopic.text;
        }
        return got;
    }
    void prepare(const PanelSetup& panel, int profile) {
        host.clearRecords();
        host.dropAnswers();
        hostClipboardEmpty();
        host.typeCommandLine("typed ");  // the cursor at its end
        host.setPanel(panel);
        host.queueAnswer(profile);
        host.queueAnswer(0);  // the box, if one comes
    }
};

TEST_F(AnsiPlaces, TheWindowsFileConvertsAsOneSelectedItem) {
    for (const WindowCase& c : kWindowCases) {
        SCOPED_TRACE(c.label);
        prepare(dataPanel(), c.profile);
        host.setEditor(c.editor);
        host.setViewer(c.viewer);
        host.openPlugin(c.openFrom, 0);
        Outcome got = outcome(c.profile);
        const bool menuShown = c.boxMessage != 46;
        EXPECT_EQ(host.menus.size(), menuShown ? 1u : 0u);
        // The command line's text goes in after what the user typed.
        EXPECT_EQ(got.delivered, c.profile == 1 ? std::string("typed ") + c.delivered : c.delivered);
        EXPECT_EQ(got.boxLine, c.boxMessage < 0 ? "" : "Msg" + std::to_string(c.boxMessage));
        if (c.boxMessage == 46) {
            EXPECT_EQ(got.helpTopic, "UnnamedFile");
        }
        // From the panels the windows are not asked at all.
        if (c.openFrom == 1) {
            EXPECT_TRUE(host.windowCalls.empty());
        }
    }
}

TEST_F(AnsiPlaces, TheCommandLinesPathsConvertAsASelection) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.label);
        prepare(dataPanel(c.panel), c.profile);
        EXPECT_EQ(host.commandLineCall(c.text), INVALID_HANDLE_VALUE);
        Outcome got = outcome(c.profile);
        EXPECT_EQ(got.delivered, c.delivered);
        EXPECT_EQ(got.boxLine, c.boxMessage < 0 ? "" : "Msg" + std::to_string(c.boxMessage));
        // The profile menu as from the plug-ins menu, but for a command that ends at once.
        const bool menu = (c.panel == Beside::folder || strchr(c.text, ':')) && c.boxMessage != 42;
        EXPECT_EQ(host.menus.size(), menu ? 1u : 0u);
    }
}

// A command line the host refuses, from the prefix and from the viewer: the paths go to the
// clipboard, and the box says so.
TEST_F(AnsiPlaces, ARefusedCommandLineSendsThePathsToTheClipboard) {
    struct Case {
        const char* label;
        int openFrom;  // 4: unc: on the command line
        const char* delivered;
        const char* commandLine;  // as the host holds it after: it emptied the line it ran
    };
    const Case cases[] = {
        {"unc: with two paths", 4, "\\\\HOST\\DATA\\Reports\\a.txt \\\\HOST\\DATA\\Reports\\b.txt", ""},
        {"the viewer's file", 6, "\\\\HOST\\DATA\\Notes.txt", "typed "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prepare(dataPanel(), 1);
        host.refuseCommandLine = true;
        if (c.openFrom == 4) {
            host.commandLineCall("a.txt b.txt");
        } else {
            host.setViewer({true, "C:\\Data\\Notes.txt"});
            host.openPlugin(c.openFrom, 0);
        }
        host.refuseCommandLine = false;
        EXPECT_EQ(host.commandLine, c.commandLine);
        EXPECT_EQ(clipboard(CF_OEMTEXT), c.delivered);
        EXPECT_EQ(boxes(), (std::vector<std::vector<std::string>>{{"Msg12", "Msg38", "Msg39", "Msg3"}}));
    }
}

// ---- the Unicode face ---------------------------------------------------------------------

std::string fileMessage(int id) {
    std::vector<std::string> messages;
    std::string name;
    EXPECT_TRUE(readLanguageFile(std::string(RAVELIN_LANG_UTF8_DIR) + "/RavelinEng.lng",
                                 &messages, &name));
    return id >= 0 && id < static_cast<int>(messages.size()) ? messages[id] : std::string();
}

class WidePlaces : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        makeMachine();
        dir = fs::temp_directory_path() /
              ("wide-places-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* file : {"RavelinEng.lng", "RavelinRus.lng", "RavelinEng.hlf", "RavelinRus.hlf"})
            fs::copy_file(fs::path(RAVELIN_LANG_UTF8_DIR) / file, dir / file);
        host.reset(new WideHostDouble(makeWidePluginModule((dir / "Ravelin3.dll").string(), ravelin3())));
        ASSERT_TRUE(host->load()) << host->rejection();
    }
    void TearDown() override {
        host->exitFar();
        host.reset();
        fs::remove_all(dir);
    }
    void prepare(const PanelSetup& panel, int profile) {
        host->clearRecords();
        host->dropAnswers();
        hostClipboardEmpty();
        host->typeCommandLine("typed ");  // the cursor at its end
        host->setPanel(panel);
        host->queueAnswer(profile);
        host->queueAnswer(0);
    }
    Outcome outcome(int profile) {
        Outcome got;
        std::u16string pasted;
        if (profile == 0)
            got.delivered = hostClipboardUnicode(&pasted) ? wideToUtf8(pasted) : "";
        else
            got.delivered = wideToUtf8(host->commandLineWide);
        if (!host->messageBoxes.empty()) {
            const WideMessageCall& box = host->messageBoxes.back();
            if (box.lines.size() > 1) got.boxLine = box.lines[1].text;
            got.helpTopic = box.helpTopic.text;
        }
        return got;
    }
    fs::path dir;
    std::unique_ptr<WideHostDouble> host;
};

TEST_F(WidePlaces, TheWindowsFileConvertsAsOneSelectedItem) {
    for (const WindowCase& c : kWindowCases) {
        SCOPED_TRACE(c.label);
        prepare(dataPanel(), c.profile);
        host->setEditor(c.editor);
        host->setViewer(c.viewer);
        EXPECT_EQ(host->open(&kPluginMenuItemGuid, c.openFrom), nullptr);
        Outcome got = outcome(c.profile);
        EXPECT_EQ(host->menus.size(), c.boxMessage != 46 ? 1u : 0u);
        // The command line's text goes in after what the user typed.
        EXPECT_EQ(got.delivered, c.profile == 1 ? std::string("typed ") + c.delivered : c.delivered);
        EXPECT_EQ(got.boxLine, fileMessage(c.boxMessage));
        if (c.boxMessage == 46) {
            EXPECT_EQ(got.helpTopic, "UnnamedFile");
            EXPECT_TRUE(sameUuid(host->messageBoxes.back().id.value, kUnnamedFileBoxGuid));
        }
        if (c.openFrom == 1) {
            EXPECT_TRUE(host->windowCalls.empty());
        }
        // Each ask for the name: its size first, then the name into a block that holds it.
        if (c.boxMessage != 46 && c.openFrom != 1) {
            ASSERT_EQ(host->windowCalls.size(), 2u);
            EXPECT_EQ(host->windowCalls[0].param1, 0);
            EXPECT_EQ(host->windowCalls[1].param1, host->windowCalls[0].result);
        }
    }
}

TEST_F(WidePlaces, ALongUnicodeNameKeepsEveryCharacter) {
    standin::setNetShares({{u"ДАННЫЕ", 0, u"C:\\Данные"}});
    const std::string folder = u8"C:\\Данные\\" + std::string(300, 'd');
    const std::string name = u8"Ωmega ŁÓDŹ 日本語 𝄞.txt";
    prepare(dataPanel(), 0);
    host->setEditor({true, folder + "\\" + name});
    host->open(&kPluginMenuItemGuid, farw::OPEN_EDITOR);
    EXPECT_EQ(outcome(0).delivered, u8"\\\\HOST\\ДАННЫЕ\\" + std::string(300, 'd') + "\\" + name);
    EXPECT_TRUE(host->messageBoxes.empty());
}

TEST_F(WidePlaces, TheCommandLinesPathsConvertAsASelection) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.label);
        prepare(dataPanel(c.panel), c.profile);
        // NULL: any other answer would be taken for a panel.
        EXPECT_EQ(host->commandLineCall(utf8ToWide(c.text)), nullptr);
        Outcome got = outcome(c.profile);
        EXPECT_EQ(got.delivered, c.delivered);
        EXPECT_EQ(got.boxLine, fileMessage(c.boxMessage));
        const bool menu = (c.panel == Beside::folder || strchr(c.text, ':')) && c.boxMessage != 42;
        EXPECT_EQ(host->menus.size(), menu ? 1u : 0u);
    }
}

TEST_F(WidePlaces, AUnicodePathOnTheCommandLine) {
    standin::setNetShares({{u"ДАННЫЕ", 0, u"C:\\Данные"}});
    prepare(dataPanel(), 0);
    host->commandLineCall(utf8ToWide(u8"\"C:\\Данные\\Ωmega ŁÓDŹ.doc\" C:\\Данные\\𝄞.txt"));
    EXPECT_EQ(outcome(0).delivered,
              u8"\\\\HOST\\ДАННЫЕ\\Ωmega ŁÓDŹ.doc\r\n\\\\HOST\\ДАННЫЕ\\𝄞.txt");
}

}  // namespace

// ---- the macro file of FAR 3's archives -------------------------------------------------------

namespace {

std::string packageMacro() {
    std::ifstream file(RAVELIN_SOURCE_DIR "/package/Ravelin.lua", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The first text in double quotes after marker.
std::string quotedAfter(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    if (at == std::string::npos) return std::string();
    size_t open = text.find('"', at + marker.size());
    size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

}  // namespace

TEST_F(WidePlaces, TheMacroFileCallsThisPluginsClipboardProfileOnCtrlShiftU) {
    const std::string macro = packageMacro();
    ASSERT_FALSE(macro.empty());
    EXPECT_EQ("{" + quotedAfter(macro, "local Ravelin =") + "}", uuidText(kRavelinGuid));
    EXPECT_EQ(quotedAfter(macro, "key ="), "CtrlShiftU");
    EXPECT_EQ(quotedAfter(macro, "area ="), "Shell");
    ASSERT_NE(macro.find("Plugin.Call(Ravelin, 1)"), std::string::npos);
    // The call it makes: profile 1 puts the selection's network path on the clipboard.
    prepare(dataPanel(), 0);
    host->dropAnswers();
    farw::FarMacroValue one{};
    one.Type = farw::FMVT_INTEGER;
    one.Value.Integer = 1;
    WideHostDouble::MacroAnswer answer = host->callFromMacro({one});
    EXPECT_TRUE(answer.answered);
    EXPECT_TRUE(host->menus.empty());
    EXPECT_EQ(outcome(0).delivered, "\\\\HOST\\DATA\\Reports\\June.txt");
}
