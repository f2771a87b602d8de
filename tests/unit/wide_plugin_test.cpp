// The Unicode binding in the host double's Unicode face: the six entry points, what they give
// for bad input, the panel as the binding reads it, the options in the settings store (and the
// ANSI plug-in's key taken once), the options dialog and a language switch. Expected texts
// come from the UTF-8 language files and the host double's records, not from the binding.
#include "../common/box_text.h"
#include "../common/dialog_cases.h"
#include "plugin/message_builder.h"
#include "ravelin3_entries.h"
#include "plugin/wide_guids.h"
#include "plugin/wide_module.h"
#include "ravelin3_entries.h"
#include "wide_face.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdarg.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace farw;

namespace {

namespace fs = std::filesystem;

// Matches none of the plug-in's own GUIDs, so open and configure must turn it away just as they do
// a null pointer.
const Uuid kUnknownGuid = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
// The registry root under which the ANSI plug-in keeps its options. A test writes there before the
// load to check the one-time takeover.
const char kAnsiRoot[] = "Software\\Far Manager\\Plugins";
// The order of these names fixes the seven-digit strings used throughout: position i of a string
// is option i here. "0101100" means isSystem, enumXML and enumNet on and the other four off. The
// order must also agree with dialogcases::kBoxItems, or what shown() and stored() give could no
// longer be compared.
const char* const kOptionNames[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                                     "enumNet",  "enumReg",  "useAdminShare"};

std::string text(const WCHAR* wide) { return wideToUtf8(wide); }

// The i-th message of a UTF-8 language file beside the tests' build.
std::string fileMessage(const char* file, int id) {
    // The file is read afresh on each call, and ids count from zero. An id past the last message
    // gives an empty string instead of reading outside the vector, so a language file that is too
    // short shows up as a text mismatch in the test that asked.
    std::vector<std::string> messages;
    std::string name;
    EXPECT_TRUE(readLanguageFile(std::string(RAVELIN_LANG_UTF8_DIR) + "/" + file, &messages, &name));
    return id < static_cast<int>(messages.size()) ? messages[id] : std::string();
}

// The cursor is given by entry name, with ".." for the parent entry. A root folder has no such
// entry, so its case passes false for parent and an empty cursor name.
PanelSetup panelOf(const std::string& folder, std::vector<PanelEntry> items,
                   const std::string& cursor, bool parent = true) {
    PanelSetup setup;
    setup.curDir = folder;
    setup.items = std::move(items);
    setup.cursor = cursor;
    setup.parentEntry = parent;
    return setup;
}

FarMacroValue macroInteger(long long n) {
    FarMacroValue value{};
    value.Type = FMVT_INTEGER;
    value.Value.Integer = n;
    return value;
}

class WidePlugin : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        dir = fs::temp_directory_path() /
              ("wide-plugin-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* file : {"RavelinEng.lng", "RavelinRus.lng", "RavelinEng.hlf", "RavelinRus.hlf"})
            fs::copy_file(fs::path(RAVELIN_LANG_UTF8_DIR) / file, dir / file);
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(dir);
    }
    WideHostDouble& make() {
        host.reset(new WideHostDouble(makeWidePluginModule((dir / "Ravelin3.dll").string(), ravelin3())));
        return *host;
    }
    WideHostDouble& start() {
        make();
        EXPECT_TRUE(host->load()) << host->rejection();
        return *host;
    }
    // The options dialog opened and left: the options' first need, which takes the ANSI ones.
    void leaveDialog() {
        host->queueAnswer(-1);
        host->configure(&kConfigMenuItemGuid);
    }
    // The options in the store, seven digits in the registry's order, '-' where none is.
    std::string stored() {
        std::string digits;
        for (const char* name : kOptionNames) {
            const WideSetting* value = host->setting(kRavelinGuid, name);
            digits += !value ? '-' : value->type != FST_QWORD ? '?' : value->number ? '1' : '0';
        }
        return digits;
    }
    void store(const char* digits) {
        for (int i = 0; i < 7; ++i) {
            if (digits[i] == '-') continue;
            WideSetting value;
            value.number = digits[i] == '1';
            host->settings(kRavelinGuid).values[utf8ToWide(kOptionNames[i])] = value;
        }
    }
    // What the dialog shows, in the same digits.
    static std::string shown(const WideDialog& dialog) {
        std::string digits;
        for (int item : dialogcases::kBoxItems)
            digits += dialog.items[item].selected == BSTATE_CHECKED ? '1' : '0';
        return digits;
    }

    fs::path dir;
    std::unique_ptr<WideHostDouble> host;
};

// ---- the formatter --------------------------------------------------------------------------

bool formatWide(WCHAR* out, const WCHAR* format, int count, ...) {
    // Packs the arguments into a va_list, the form formatIntegers takes. The count goes along
    // because a va_list cannot tell how many values it holds. The list is ended before the return
    // on both outcomes.
    va_list values;
    va_start(values, count);
    bool done = formatIntegers(out, format, count, values);
    va_end(values);
    return done;
}
// The 8-bit twin of formatWide. The type of the output buffer picks the formatIntegers overload,
// and its result is the yardstick for the UTF-16 one.
bool formatBytes(char* out, const char* format, int count, ...) {
    va_list values;
    va_start(values, count);
    bool done = formatIntegers(out, format, count, values);
    va_end(values);
    return done;
}

// The UTF-16 formatter writes what the platform's wvsprintfA writes for the same format.
TEST(WideFormatter, WritesWhatThePlatformsFormatterWrites) {
    const char* const formats[] = {
        "%d of %d", "%5d|%-5d|", "%05d/%lx", "%X %x", "%+d % d", "%.3d", "%u", "%i%%",
        "100%% of %05d/%lx", "%#x %#X", "%-08d|", "%s of %d", "%d of %d (%d)", "%d of %*d", "%d %",
    };
    const int values[][2] = {{7, 9}, {-42, 0}, {0, -1}, {2147483647, -2147483647 - 1}};
    for (const char* format : formats) {
        for (const auto& pair : values) {
            SCOPED_TRACE(std::string(format) + " " + std::to_string(pair[0]) + " " + std::to_string(pair[1]));
            char bytes[1025] = {};
            bool took = formatBytes(bytes, format, 2, pair[0], pair[1]);
            std::u16string wideFormat(format, format + strlen(format));
            WCHAR wide[1025] = {};
            EXPECT_EQ(formatWide(wide, reinterpret_cast<const WCHAR*>(wideFormat.c_str()), 2, pair[0], pair[1]), took);
            if (took) {
                EXPECT_EQ(wideToUtf8(wide), bytes);
            }
        }
    }
}

// ---- the entry points -----------------------------------------------------------------------

TEST_F(WidePlugin, GlobalInfoNamesThePluginAndTheOldestHostTested) {
    WideHostDouble& h = start();
    const GlobalInfo& g = h.globalInfo();
    EXPECT_EQ(g.StructSize, sizeof(GlobalInfo));
    EXPECT_EQ(uuidText(g.Guid), "{AF194806-5F4D-4FBA-91E2-DEBC128D8179}");
    EXPECT_EQ(text(g.Title), "Ravelin");
    EXPECT_EQ(text(g.Author), "Ravelin developers");
    EXPECT_FALSE(text(g.Description).empty());
    // FAR's plug-in information shows the description in a field of about 35 columns.
    EXPECT_LE(std::u16string(g.Description).size(), 35u);
    EXPECT_EQ(g.MinFarVersion.Major, WideHostDouble::kMajor);
    EXPECT_EQ(g.MinFarVersion.Minor, WideHostDouble::kMinor);
    EXPECT_EQ(g.MinFarVersion.Build, WideHostDouble::kBuild);
    EXPECT_EQ(g.MinFarVersion.Revision, WideHostDouble::kRevision);
    EXPECT_EQ(g.Version.Major, 1u);
}

TEST_F(WidePlugin, OneMenuItemAndOneConfigItemWithTheLanguagesTitle) {
    WideHostDouble& h = start();
    WidePluginInfoCall info = h.getPluginInfo(0xCC);
    EXPECT_EQ(info.record.StructSize, sizeof(PluginInfo));
    EXPECT_EQ(info.record.Flags, 0xCu);  // PF_EDITOR | PF_VIEWER
    ASSERT_NE(info.record.CommandPrefix, nullptr);
    EXPECT_EQ(wideToUtf8(info.record.CommandPrefix), "unc");
    EXPECT_TRUE(info.diskMenu.empty());
    ASSERT_EQ(info.pluginMenu.size(), 1u);
    ASSERT_EQ(info.configMenu.size(), 1u);
    EXPECT_TRUE(sameUuid(info.pluginMenu[0].guid, kPluginMenuItemGuid));
    EXPECT_TRUE(sameUuid(info.configMenu[0].guid, kConfigMenuItemGuid));
    EXPECT_EQ(info.pluginMenu[0].text, fileMessage("RavelinEng.lng", 0));
    EXPECT_EQ(info.configMenu[0].text, fileMessage("RavelinEng.lng", 0));

    // A language switch: the texts of the other file at the next call; the earlier arrays
    // stay readable for the host.
    const WCHAR* const* before = info.record.PluginMenu.Strings;
    h.switchLanguage("Russian");
    WidePluginInfoCall russian = h.getPluginInfo();
    ASSERT_EQ(russian.pluginMenu.size(), 1u);
    EXPECT_EQ(russian.pluginMenu[0].text, fileMessage("RavelinRus.lng", 0));
    EXPECT_EQ(russian.configMenu[0].text, fileMessage("RavelinRus.lng", 0));
    EXPECT_EQ(text(before[0]), fileMessage("RavelinEng.lng", 0));
    h.exitFar();
}

TEST_F(WidePlugin, OpenAndConfigureAnswerBadInputQuietly) {
    WideHostDouble& h = start();
    struct Case {
        const char* label;
        const Uuid* guid;
        int openFrom;
    };
    // The first three rows vary the GUID with a valid origin; the other four use the right GUID
    // with an origin the plug-in does not serve. Each half of the check in open is thus tried with
    // the other half satisfied.
    const Case cases[] = {
        {"null Guid", nullptr, OPEN_PLUGINSMENU},
        {"unknown Guid", &kUnknownGuid, OPEN_PLUGINSMENU},
        {"the config item's Guid", &kConfigMenuItemGuid, OPEN_PLUGINSMENU},
        {"from the disk menu", &kPluginMenuItemGuid, OPEN_LEFTDISKMENU},
        {"from the command line", &kPluginMenuItemGuid, OPEN_COMMANDLINE},
        {"from a macro", &kPluginMenuItemGuid, OPEN_FROMMACRO},
        {"an unknown OpenFrom", &kPluginMenuItemGuid, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Records are dropped before each call, so the empty lists below speak for this case
        // alone. An empty controls list shows that the call was turned away before the panel was
        // even asked for.
        h.clearRecords();
        EXPECT_EQ(h.open(c.guid, c.openFrom), nullptr);
        EXPECT_TRUE(h.menus.empty());
        EXPECT_TRUE(h.messageBoxes.empty());
        EXPECT_TRUE(h.controls.empty());
        EXPECT_TRUE(h.standardCalls.empty());
    }
    // The last GUID is a real one of the plug-in but belongs to the plug-in menu, so configure has
    // to refuse it too. The cast gives the list one element type, since a bare nullptr would stop
    // the compiler from deducing it.
    for (const Uuid* guid : {static_cast<const Uuid*>(nullptr), &kUnknownGuid, &kPluginMenuItemGuid}) {
        h.clearRecords();
        EXPECT_EQ(h.configure(guid), 0);
        EXPECT_TRUE(h.dialogs.empty());
        EXPECT_TRUE(h.settingsCalls.empty());
    }
    // Counted over the whole test: whatever the plug-in asked of the host, it gave its own GUID.
    EXPECT_EQ(h.wrongPluginIds, 0);
}

// Start-up records carry their own size, and a host may pass one shorter than the plug-in was
// built for. A function pointer may be used only if the whole of it lies within that size; reading
// past the end would call through stray memory. The load itself still succeeds, and the plug-in
// then offers no menu items and answers calls without touching the host.
TEST_F(WidePlugin, AShortStartupRecordLeavesThePluginInert) {
    // StructSize is the first field and takes one pointer's width, so this is also the size of a
    // record holding nothing else.
    const size_t unit = sizeof(void*);
    struct Case {
        const char* label;
        size_t startup, fsf;
    };
    // Each row shortens one of the two records; the zero marks the one that row leaves alone. The
    // second row checks the boundary: offset + unit - 1 covers all but the last byte of the
    // pointer, 7 of 8 on a 64-bit target, and must count as missing just like a record that ends
    // in front of it.
    const Case cases[] = {
        {"the record ends before SettingsControl", offsetof(PluginStartupInfo, SettingsControl), 0},
        {"the record ends inside SettingsControl", offsetof(PluginStartupInfo, SettingsControl) + unit - 1, 0},
        {"FSF ends before CopyToClipboard", 0, offsetof(FarStandardFunctions, CopyToClipboard)},
        {"a record of StructSize alone", unit, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        make();
        host->setStartupSizes(c.startup, c.fsf);
        ASSERT_TRUE(host->load());
        WidePluginInfoCall info = host->getPluginInfo();
        EXPECT_TRUE(info.pluginMenu.empty());
        EXPECT_TRUE(info.configMenu.empty());
        EXPECT_EQ(host->open(&kPluginMenuItemGuid), nullptr);
        EXPECT_EQ(host->configure(&kConfigMenuItemGuid), 0);
        EXPECT_TRUE(host->dialogs.empty());
        EXPECT_TRUE(host->settingsCalls.empty());
        // Not even a language text is requested, since GetMsg belongs to the same start-up record
        // that was turned down.
        EXPECT_TRUE(host->getMsgs.empty());
        host->exitFar();
        host.reset();
    }
    // A service left null counts as missing.
    make();
    // Here both records have their full size but one pointer is null, so a check of sizes alone
    // would not catch it.
    host->setStartupEdit([](PluginStartupInfo& psi, FarStandardFunctions& fsf) { fsf.CopyToClipboard = nullptr; });
    ASSERT_TRUE(host->load());
    EXPECT_TRUE(host->getPluginInfo().pluginMenu.empty());
}

// ---- the options ----------------------------------------------------------------------------

TEST_F(WidePlugin, TheDialogStoresIntoTheSettingsStore) {
    for (const dialogcases::DialogCase& c : dialogcases::dialogCases()) {
        if (c.win9x) continue;  // FAR 3 runs on the NT family alone
        SCOPED_TRACE(c.name);
        make();
        // The store is filled before load() because the options are read at start-up. A null
        // storedBefore leaves the store empty.
        if (c.storedBefore) store(c.storedBefore);
        ASSERT_TRUE(host->load());
        host->clearRecords();
        // The answer must be queued before configure, which runs the dialog to its end and returns
        // when it has closed.
        host->queueAnswer(c.closedBy, c.toggles);
        EXPECT_EQ(host->configure(&kConfigMenuItemGuid), c.result);
        ASSERT_EQ(host->dialogs.size(), 1u);
        const WideDialog& dialog = host->dialogs[0];
        EXPECT_TRUE(sameUuid(dialog.id.value, kOptionsDialogGuid));
        EXPECT_EQ(dialog.helpTopic.text, "Config");
        EXPECT_TRUE(dialog.freed);
        ASSERT_EQ(dialog.items.size(), static_cast<size_t>(dialogcases::kItemCount));
        EXPECT_EQ(dialog.items[0].type, DI_DOUBLEBOX);
        EXPECT_EQ(dialog.items[0].data.text, fileMessage("RavelinEng.lng", 0));
        EXPECT_EQ(dialog.items[dialogcases::kOk].type, DI_BUTTON);
        EXPECT_TRUE(dialog.items[dialogcases::kOk].flags & DIF_DEFAULTBUTTON);
        EXPECT_TRUE(dialog.items[dialogcases::kOk].flags & DIF_CENTERGROUP);
        EXPECT_TRUE(dialog.items[dialogcases::kCancel].flags & DIF_CENTERGROUP);
        EXPECT_EQ(dialog.items[dialogcases::kCancel].data.text, fileMessage("RavelinEng.lng", 4));
        EXPECT_TRUE(dialog.items[dialogcases::kSourcesLine].flags & DIF_SEPARATOR);
        // The keyboard focus starts on the first check box, while Enter goes to the default button
        // checked above.
        EXPECT_TRUE(dialog.items[dialogcases::kHidden].flags & DIF_FOCUS);
        // A null storedAfter means this dialog saved nothing: the store must then still read as it
        // did before, or "-------" if it was empty from the start.
        EXPECT_EQ(stored(), c.storedAfter ? c.storedAfter : c.storedBefore ? c.storedBefore : "-------");
        // Opened again, the dialog shows what is held now; the next load reads the store.
        host->queueAnswer(-1);
        host->configure(&kConfigMenuItemGuid);
        ASSERT_EQ(host->dialogs.size(), 2u);
        // Two sources are told apart here: this second dialog shows the options held in memory,
        // and the one after exitFar, unload and load shows those read back at start-up. For the
        // case's held digits to match both times, the dialog must keep memory and store in step.
        EXPECT_EQ(shown(host->dialogs[1]), c.held);
        host->exitFar();
        host->unload();
        ASSERT_TRUE(host->load());
        host->queueAnswer(-1);
        host->configure(&kConfigMenuItemGuid);
        ASSERT_FALSE(host->dialogs.empty());
        EXPECT_EQ(shown(host->dialogs.back()), c.held);
        host.reset();
    }
}

TEST_F(WidePlugin, TheAnsiPluginsOptionsAreTakenOnce) {
    writeStoredOption(kAnsiRoot, "isHidden", 1);
    writeStoredOption(kAnsiRoot, "enumNet", 0);
    WideHostDouble& h = start();
    EXPECT_EQ(stored(), "-------");  // the start-up reads no option
    leaveDialog();
    // All seven land in the store: the key's two and the defaults of the others.
    EXPECT_EQ(stored(), "1001000");
    // The key changes later: the store wins from now on.
    writeStoredOption(kAnsiRoot, "isHidden", 0);
    h.unload();
    ASSERT_TRUE(h.load());
    h.queueAnswer(-1);
    h.configure(&kConfigMenuItemGuid);
    ASSERT_EQ(h.dialogs.size(), 1u);
    EXPECT_EQ(shown(h.dialogs[0]), "1001000");
    EXPECT_EQ(stored(), "1001000");
}

// FAR started with -u NAME keeps the ANSI plug-ins' options under that user's key and names the
// user in FARUSER: that key is the one taken.
TEST_F(WidePlugin, TheAnsiOptionsOfTheUserFarRunsAs) {
    struct Case {
        const char* label;
        const char* user;      // FARUSER's value in UTF-8; nullptr: not set
        const char* userRoot;  // the user's key in the ANSI code page (1251)
        const char* stored;
    };
    const Case cases[] = {
        {"no FARUSER: the common key", nullptr, nullptr, "1001100"},
        {"FARUSER: the user's key", "anna", "Software\\Far Manager\\Users\\anna\\Plugins", "0101100"},
        {"a Cyrillic user name", u8"Анна", "Software\\Far Manager\\Users\\\xC0\xED\xED\xE0\\Plugins", "0101100"},
        {"a user whose key holds nothing", "bob", "Software\\Far Manager\\Users\\anna\\Plugins", "-------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        writeStoredOption(kAnsiRoot, "isHidden", 1);
        if (c.userRoot) writeStoredOption(c.userRoot, "isSystem", 1);
        if (c.user) standin::setEnvironmentVariable("FARUSER", utf8ToWide(c.user));
        start();
        leaveDialog();
        EXPECT_EQ(stored(), c.stored);
        host->exitFar();
        host.reset();
    }
}

// A store that refuses a value while the ANSI plug-in's options are taken keeps none of them:
// the next start takes them all again.
TEST_F(WidePlugin, AStoreThatRefusedTheAnsiOptionsGetsThemAtTheNextStart) {
    struct Case {
        const char* label;
        int command;
        int nth;
    };
    const Case cases[] = {
        {"the first value refused", SCTL_SET, 1},
        {"the third value refused", SCTL_SET, 3},
        {"the last value refused", SCTL_SET, 8},
        {"the store not committed", SCTL_FREE, 1},
    };
    writeStoredOption(kAnsiRoot, "isHidden", 1);
    writeStoredOption(kAnsiRoot, "enumNet", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        make();
        host->failSettingsCall(c.command, c.nth);
        ASSERT_TRUE(host->load());
        // This session still works with the options taken.
        host->queueAnswer(-1);
        host->configure(&kConfigMenuItemGuid);
        ASSERT_EQ(host->dialogs.size(), 1u);
        EXPECT_EQ(shown(host->dialogs[0]), "1001000");
        EXPECT_EQ(stored(), "-------");
        host->exitFar();
        host->unload();
        ASSERT_TRUE(host->load());
        leaveDialog();
        EXPECT_EQ(stored(), "1001000");
        host->exitFar();
        host.reset();
    }
}

// The defaults show enumXML and enumNet on, yet they are not written out. Only a takeover from the
// ANSI key or an OK in the dialog fills the store.
TEST_F(WidePlugin, NoStoreAndNoKeyLeaveTheDefaultsUnstored) {
    WideHostDouble& h = start();
    EXPECT_EQ(stored(), "-------");
    h.queueAnswer(-1);
    h.configure(&kConfigMenuItemGuid);
    ASSERT_EQ(h.dialogs.size(), 1u);
    EXPECT_EQ(shown(h.dialogs[0]), "0001100");
}

// Any refused allocation in a start-up or the dialog abandons that call with nothing stored;
// the next start-up and dialog work as if it never happened.
TEST_F(WidePlugin, ARefusedAllocationSpoilsNoLaterCall) {
    // Round k refuses the k-th heap allocation counted from load(), so over the rounds each
    // allocation of the start-up and the dialog gets its turn to fail. The loop has no fixed end:
    // it stops after the first round in which fewer than k allocations were asked for, and that
    // last round ran with no refusal at all.
    for (long k = 1;; ++k) {
        SCOPED_TRACE(k);
        make();
        // Taken after make(), so building the double is not counted and k starts at the plug-in's
        // own first allocation.
        long before = standin::heapAllocations();
        standin::failHeapAllocation(k);
        bool loaded = host->load();
        host->configure(&kConfigMenuItemGuid);  // unanswered: closed by Esc
        // Zero turns refusals off. This has to come before the calls below, which are meant to
        // succeed.
        standin::failHeapAllocation(0);
        bool reached = standin::heapAllocations() - before >= k;
        EXPECT_TRUE(loaded);
        EXPECT_EQ(stored(), "-------");
        // Start-up may have been the call that was abandoned, so the record is sent again without
        // a reload. The dialog after it must work in full: isSystem ticked on top of the defaults
        // "0001100" gives "0101100".
        host->sendStartupInfo();
        host->clearRecords();
        host->queueAnswer(dialogcases::kOk, {dialogcases::kSystem});
        EXPECT_EQ(host->configure(&kConfigMenuItemGuid), 1);
        EXPECT_EQ(stored(), "0101100");
        EXPECT_EQ(host->getPluginInfo().pluginMenu.size(), 1u);
        host->exitFar();
        host.reset();
        if (!reached) break;
    }
}

// A refused allocation while the start-up reads the options (the ANSI plug-in's key too, when
// the store holds none) leaves no settings handle of the host's open.
TEST_F(WidePlugin, ARefusedAllocationInTheStartupFreesTheSettingsHandle) {
    for (long k = 1;; ++k) {
        SCOPED_TRACE(k);
        make();
        long before = standin::heapAllocations();
        standin::failHeapAllocation(k);
        host->load();
        standin::failHeapAllocation(0);
        bool reached = standin::heapAllocations() - before >= k;
        int opened = 0;
        int freed = 0;
        for (const WideSettingsCall& call : host->settingsCalls) {
            if (call.command == SCTL_CREATE && call.result) ++opened;
            if (call.command == SCTL_FREE && call.result) ++freed;
        }
        EXPECT_EQ(freed, opened);
        EXPECT_EQ(host->wrongHandles, 0);
        host.reset();
        if (!reached) break;
    }
}

// ---- the panel, the clipboard and the command line -----------------------------------------

struct PanelRead {
    bool read;
    std::string folder;
    std::vector<std::string> selected;
    bool cursorOnParent;
};

// Asks the module's host wrapper for the panel directly, without the menu or the conversion, so a
// fault in reading shows up by itself. The plug-in must be loaded. The other fields are copied
// even when the read failed, so check read first.
PanelRead readPanel() {
    BasicPanelView<WCHAR> view;
    PanelRead got;
    got.read = wideModule()->host.activePanel(view);
    got.folder = wideToUtf8(view.folder.data());
    for (int i = 0; i < view.selected.size(); ++i) got.selected.push_back(wideToUtf8(view.selected.text(i)));
    got.cursorOnParent = view.cursorOnParent;
    return got;
}

TEST_F(WidePlugin, ThePanelKeepsEveryCharacter) {
    WideHostDouble& h = start();
    const std::string longFolder = "C:\\" + std::string(590, 'd') + u8"\\Ω";
    const std::string longName = std::string(999, 'n') + u8"Ω";
    struct Case {
        const char* label;
        PanelSetup panel;
        std::vector<std::string> selected;
        bool cursorOnParent;
    };
    const Case cases[] = {
        {"cursor on ..", panelOf(u8"C:\\Проекты", {{"a.txt"}}, ".."), {}, true},
        {"cursor on a file", panelOf("C:\\Data", {{"a.txt"}, {u8"日本語.txt"}}, u8"日本語.txt"),
         {u8"日本語.txt"}, false},
        {"three selected, .. under the cursor",
         panelOf("C:\\Data", {{u8"Ωmega ŁÓDŹ.doc", true}, {"x"}, {u8"𝄞 clef.txt", true}, {"Dir", true, 0x10}}, ".."),
         {u8"Ωmega ŁÓDŹ.doc", u8"𝄞 clef.txt", "Dir"}, false},
        {"a root: no ..", panelOf("C:\\", {{"a.txt"}}, "", false), {"a.txt"}, false},
        {"a folder of 600 characters", panelOf(longFolder, {{u8"日本語.txt"}}, u8"日本語.txt"), {u8"日本語.txt"}, false},
        // Past the room the binding first offers: the host's size is asked for that one alone.
        {"a name of 1,000 characters between short ones",
         panelOf("C:\\Data", {{"a", true}, {longName, true}, {"b", true}}, ""), {"a", longName, "b"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        h.setPanel(c.panel);
        PanelRead got = readPanel();
        EXPECT_TRUE(got.read);
        EXPECT_EQ(got.folder, c.panel.curDir);
        EXPECT_EQ(got.selected, c.selected);
        EXPECT_EQ(got.cursorOnParent, c.cursorOnParent);
    }
}

TEST_F(WidePlugin, APanelAnswerThatDoesNotFitReadsNothing) {
    WideHostDouble& h = start();
    h.setPanel(panelOf("C:\\Data", {{"a.txt", true}, {"b.txt", true}}, ""));
    const intptr_t small = 4;
    struct Case {
        const char* label;
        WidePanelFault fault;
    };
    const Case cases[] = {
        {"no panel info", {FCTL_GETPANELINFO, 0}},
        {"no folder", {FCTL_GETPANELDIRECTORY, 0}},
        {"a folder size smaller than its record", {FCTL_GETPANELDIRECTORY, small}},
        {"a folder size too small for the folder", {FCTL_GETPANELDIRECTORY, static_cast<intptr_t>(sizeof(FarPanelDirectory)), true}},
        {"a folder size past any folder", {FCTL_GETPANELDIRECTORY, intptr_t(1) << 22}},
        {"no item", {FCTL_GETSELECTEDPANELITEM, 0}},
        {"an item size smaller than its record", {FCTL_GETSELECTEDPANELITEM, small}},
        {"an item answered but never written", {FCTL_GETSELECTEDPANELITEM, static_cast<intptr_t>(sizeof(PluginPanelItem))}},
        {"an item that outgrows the block it asked for", {FCTL_GETSELECTEDPANELITEM, 4096}},
        {"an item size past any name", {FCTL_GETSELECTEDPANELITEM, intptr_t(1) << 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        h.setPanelFaults({c.fault});
        EXPECT_FALSE(readPanel().read);
        // No block the size of an answer past any item or folder.
        EXPECT_LE(standin::largestHeapRequest(), SIZE_T(1) << 20);
        // The command then shows nothing and delivers nothing.
        h.clearRecords();
        h.queueAnswer(0);
        EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
        EXPECT_TRUE(h.menus.empty());
        EXPECT_TRUE(h.messageBoxes.empty());
        EXPECT_TRUE(h.standardCalls.empty());
        EXPECT_FALSE(h.commandLineSet);
    }
    h.setPanelFaults({});
    EXPECT_TRUE(readPanel().read);
}

// A host of the test's own: the folder C:\Data and two selected items, whatever count of
// selected items its panel record names.
struct CountingPanel {
    static size_t reported;
    static intptr_t WINAPI control(HANDLE, FILE_CONTROL_COMMANDS command, intptr_t param1, void* param2) {
        static const char16_t kFolder[] = u"C:\\Data";
        static const char16_t* const kNames[] = {u"a.txt", u"b.txt"};
        if (command == FCTL_GETPANELINFO) {
            PanelInfo* info = static_cast<PanelInfo*>(param2);
            info->SelectedItemsNumber = reported;
            info->PanelType = PTYPE_FILEPANEL;
            return 1;
        }
        if (command == FCTL_GETPANELDIRECTORY) {
            const size_t needed = sizeof(FarPanelDirectory) + sizeof kFolder;
            if (!param2 || static_cast<size_t>(param1) < needed) return static_cast<intptr_t>(needed);
            FarPanelDirectory* dir = static_cast<FarPanelDirectory*>(param2);
            WCHAR* name = reinterpret_cast<WCHAR*>(dir + 1);
            memcpy(name, kFolder, sizeof kFolder);
            dir->Name = name;
            return static_cast<intptr_t>(needed);
        }
        if (command != FCTL_GETSELECTEDPANELITEM || param1 < 0 || param1 >= 2) return 0;
        FarGetPluginPanelItem* get = static_cast<FarGetPluginPanelItem*>(param2);
        const size_t needed = sizeof(PluginPanelItem) + 6 * sizeof(WCHAR);
        if (get->Size < needed) return static_cast<intptr_t>(needed);
        memset(get->Item, 0, sizeof(PluginPanelItem));
        WCHAR* name = reinterpret_cast<WCHAR*>(get->Item + 1);
        memcpy(name, kNames[param1], 6 * sizeof(WCHAR));
        get->Item->FileName = name;
        get->Item->Flags = PPIF_SELECTED;
        return static_cast<intptr_t>(needed);
    }
    static intptr_t WINAPI menu(const Uuid*, const Uuid*, intptr_t, intptr_t, intptr_t, Flags64, const WCHAR*,
                                const WCHAR*, const WCHAR*, const FarKey*, intptr_t*, const FarMenuItem*, size_t) { return -1; }
    static intptr_t WINAPI message(const Uuid*, const Uuid*, Flags64, const WCHAR*, const WCHAR* const*, size_t,
                                   intptr_t) { return -1; }
    static const WCHAR* WINAPI getMsg(const Uuid*, intptr_t) { return nullptr; }
    static HANDLE WINAPI dialogInit(const Uuid*, const Uuid*, intptr_t, intptr_t, intptr_t, intptr_t, const WCHAR*,
                                    const FarDialogItem*, size_t, intptr_t, Flags64, DialogProcFn, void*) { return nullptr; }
    static intptr_t WINAPI dialogRun(HANDLE) { return -1; }
    static void WINAPI dialogFree(HANDLE) {}
    static intptr_t WINAPI send(HANDLE, intptr_t, intptr_t, void*) { return 0; }
    static intptr_t WINAPI settings(HANDLE, FAR_SETTINGS_CONTROL_COMMANDS, intptr_t, void*) { return 0; }
    static BOOL WINAPI copy(FARCLIPBOARD_TYPE, const WCHAR*) { return TRUE; }
};
size_t CountingPanel::reported = 0;

// The count of selected items is the host's word: a count far past the items it gives reads as
// no panel, and the binding takes no block the size of the count on the way.
TEST(WideHostPanel, ASelectionCountPastTheItemsTakesNoRoomForIt) {
    standin::reset();
    FarStandardFunctions fsf = FarStandardFunctions();
    fsf.StructSize = sizeof fsf;
    fsf.CopyToClipboard = &CountingPanel::copy;
    PluginStartupInfo info = PluginStartupInfo();
    info.StructSize = sizeof info;
    info.Menu = &CountingPanel::menu;
    info.Message = &CountingPanel::message;
    info.GetMsg = &CountingPanel::getMsg;
    info.PanelControl = &CountingPanel::control;
    info.DialogInit = &CountingPanel::dialogInit;
    info.DialogRun = &CountingPanel::dialogRun;
    info.DialogFree = &CountingPanel::dialogFree;
    info.SendDlgMessage = &CountingPanel::send;
    info.SettingsControl = &CountingPanel::settings;
    info.FSF = &fsf;
    const long blocks = standin::liveHeapBlocks();
    {
        WideHost host;
        ASSERT_TRUE(host.bind(&info));
        for (size_t reported : {size_t(2), size_t(1) << 24}) {
            SCOPED_TRACE(reported);
            CountingPanel::reported = reported;
            BasicPanelView<WCHAR> view;
            EXPECT_EQ(host.activePanel(view), reported == 2);
            if (reported == 2) {
                ASSERT_EQ(view.selected.size(), 2);
                EXPECT_EQ(wideToUtf8(view.selected.text(1)), "b.txt");
            }
            // No block past the largest an item may take.
            EXPECT_LE(standin::largestHeapRequest(), SIZE_T(1) << 20);
        }
    }
    releaseSharedEmpty();  // as ExitFARW does
    EXPECT_EQ(standin::liveHeapBlocks(), blocks);
}

TEST_F(WidePlugin, TheClipboardAndTheCommandLineGetEveryCharacter) {
    WideHostDouble& h = start();
    const std::u16string result = u"\\\\S\\日本語 Ωmega ŁÓDŹ 𝄞";
    const WCHAR* wide = reinterpret_cast<const WCHAR*>(result.c_str());
    EXPECT_EQ(wideModule()->host.copyToClipboard(wide), 1);
    ASSERT_EQ(h.standardCalls.size(), 1u);
    EXPECT_EQ(h.standardCalls[0].function, "CopyToClipboard");
    EXPECT_EQ(h.standardCalls[0].mode, FCT_STREAM);
    EXPECT_EQ(h.standardCalls[0].text.text, wideToUtf8(result));
    std::u16string pasted;
    ASSERT_TRUE(hostClipboardUnicode(&pasted));
    EXPECT_EQ(pasted, result);
    // Nothing to put: nothing asked of the host.
    EXPECT_EQ(wideModule()->host.copyToClipboard(reinterpret_cast<const WCHAR*>(u"")), 1);
    EXPECT_EQ(h.standardCalls.size(), 1u);

    wideModule()->host.insertIntoCommandLine(wide);
    EXPECT_EQ(h.commandLineWide, result);
}

// ---- the command ----------------------------------------------------------------------------

// From the panel to the clipboard and the command line, no character is lost: names outside
// every 8-bit code page, a surrogate pair, a share matched without regard to case in Cyrillic,
// a 600-character folder.
TEST_F(WidePlugin, TheCommandKeepsEveryCharacter) {
    standin::setComputerName("HOST");
    // The first share's folder differs in case from the panel's "c:\проекты" in the first case
    // below, and it must still match. A comparison that folds only ASCII letters would miss it.
    standin::setNetShares({{u"ПРОЕКТЫ", 0, u"C:\\Проекты"}, {u"LONG", 0, u"C:\\L"}});
    WideHostDouble& h = start();
    // 5 + 590 = 595 units. The share LONG covers C:\L, so that prefix gives way to \\HOST\LONG and
    // the 590 letters must follow uncut.
    const std::string longFolder = "C:\\L\\" + std::string(590, 'd');
    struct Case {
        const char* label;
        PanelSetup panel;
        int profile;  // 0 clipboard, 1 command line
        std::string expected;
    };
    // In the result the share's name is spelled as the share list has it, and the rest of the path
    // as the panel has it. Several paths are joined by a carriage return and line feed, with none
    // after the last.
    const Case cases[] = {
        {"names outside every code page",
         panelOf(u8"c:\\проекты\\отчёт", {{u8"日本語.txt", true}, {u8"Ωmega ŁÓDŹ.doc", true}, {u8"𝄞 clef.txt", true}}, ".."),
         0, u8"\\\\HOST\\ПРОЕКТЫ\\отчёт\\日本語.txt\r\n\\\\HOST\\ПРОЕКТЫ\\отчёт\\Ωmega ŁÓDŹ.doc\r\n\\\\HOST\\ПРОЕКТЫ\\отчёт\\𝄞 clef.txt"},
        {"the cursor on .. stands for the folder", panelOf(u8"C:\\Проекты\\Ω", {{"a.txt"}}, ".."), 0,
         u8"\\\\HOST\\ПРОЕКТЫ\\Ω\\"},  // a folder keeps its backslash, as on the ANSI road
        {"a 600-character folder to the command line", panelOf(longFolder, {{u8"日本語.txt"}}, u8"日本語.txt"), 1,
         "\\\\HOST\\LONG\\" + std::string(590, 'd') + u8"\\日本語.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied for each case, so a text left by the previous one cannot pass for this one's
        // result.
        hostClipboardEmpty();
        h.clearRecords();
        h.setPanel(c.panel);
        h.queueAnswer(c.profile);
        EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
        ASSERT_EQ(h.menus.size(), 1u);
        EXPECT_TRUE(sameUuid(h.menus[0].id.value, kProfileMenuGuid));
        EXPECT_EQ(h.menus[0].helpTopic.text, "ProfileMenu");
        EXPECT_TRUE(h.messageBoxes.empty());
        if (c.profile == 0) {
            std::u16string pasted;
            ASSERT_TRUE(hostClipboardUnicode(&pasted));
            EXPECT_EQ(wideToUtf8(pasted), c.expected);
        } else {
            EXPECT_EQ(wideToUtf8(h.commandLineWide), c.expected);
        }
    }
    h.exitFar();
}

// Why an item did not convert, on the Unicode road: the question after the first item and the
// count box after the second give the reason with the item's folder, in the language file's
// words, every character kept.
TEST_F(WidePlugin, TheReasonForEachKindOfFailure) {
    const DWORD kSpecial = 0x80000000u;
    auto message = [](int id, const std::string& first, const std::string& second = "") {
        std::string text = fileMessage("RavelinEng.lng", id);
        size_t at = text.find("%1");
        if (at != std::string::npos) text.replace(at, 2, first);
        at = text.find("%2");
        if (at != std::string::npos) text.replace(at, 2, second);
        return text;
    };
    struct Case {
        const char* label;
        std::vector<standin::NetShare> shares;
        const char* options;  // the seven options' digits
        std::string folder;
        std::string why;
        bool asks;  // the first item's failure is asked about; else the listing ends the command
    };
    // The share list that could not be read is the Wine suite's, where config.xml is read.
    // Each part of the reason on its own line.
    const std::string nearest = message(24, u8"C:\\Дела\\Личное") + "\n" +
                                message(25, u8"ДАННЫЕ 𝄞", u8"C:\\Дела\\Данные 𝄞");
    const std::vector<Case> cases = {
        {"no share, the nearest named", {{u"ДАННЫЕ 𝄞", 0, u"C:\\Дела\\Данные 𝄞"}}, "0000100",
         u8"C:\\Дела\\Личное", nearest, true},
        {"the drive alone in common names none", {{u"ДАННЫЕ 𝄞", 0, u"C:\\Данные 𝄞"}}, "0000100",
         u8"C:\\Личное", message(24, u8"C:\\Личное"), true},
        {"no share and none near", {{u"D", 0, u"D:\\Данные"}}, "0000100", u8"C:\\Личное",
         message(24, u8"C:\\Личное"), true},
        {"hidden shares only", {{u"ДАННЫЕ$", 0, u"C:\\Данные"}}, "0000100",
         u8"C:\\Данные", message(26, u8"C:\\Данные"), true},
        {"special shares only", {{u"ADMIN", kSpecial, u"C:\\Данные"}}, "0000100",
         u8"C:\\Данные", message(27, u8"C:\\Данные"), true},
        {"a network drive that cannot be reached", {}, "0000100", u8"Z:\\Документы",
         message(29, u8"Z:\\Документы"), true},
    };
    const std::string title = fileMessage("RavelinEng.lng", 12);
    const std::string none = fileMessage("RavelinEng.lng", 20);
    using Lines = std::vector<std::string>;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setComputerName("HOST");
        standin::setMprConnection("Z:", u"\\\\FILESERVER\\TEAM");
        standin::failMprDrive("Z:", ERROR_CONNECTION_UNAVAIL);
        standin::setNetShares(c.shares);
        make();
        store(c.options);
        ASSERT_TRUE(host->load()) << host->rejection();
        WideHostDouble& h = *host;
        h.setPanel(panelOf(c.folder, {{"a.txt", true}, {u8"ω.txt", true}}, "a.txt"));
        h.queueAnswer(0);                // the first profile
        if (c.asks) h.queueAnswer(0);    // go on at the question
        EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
        std::vector<Lines> boxes;
        for (const WideMessageCall& call : h.messageBoxes) {
            Lines lines;
            for (const HostText& line : call.lines) lines.push_back(line.text);
            boxes.push_back(lines);
        }
        const Lines why = linesOf(c.why);
        Lines question = {title, fileMessage("RavelinEng.lng", 13), c.folder + "\\a.txt"};
        question.insert(question.end(), why.begin(), why.end());
        question.push_back(fileMessage("RavelinEng.lng", 14));
        question.push_back(fileMessage("RavelinEng.lng", 15));
        Lines box = {title, none};
        box.insert(box.end(), why.begin(), why.end());
        box.push_back(fileMessage("RavelinEng.lng", 3));
        if (c.asks)
            EXPECT_EQ(boxes, (std::vector<Lines>{question, box}));
        else
            EXPECT_EQ(boxes, (std::vector<Lines>{box}));
        h.exitFar();
        host.reset();
    }
}

TEST_F(WidePlugin, TheDnsNameOptionPicksTheComputerName) {
    standin::setComputerName("HOST");
    standin::setNetShares({{u"DATA", 0, u"C:\\Data"}});
    // In the last three rows the option is on but no usable DNS name can be had: it is empty, the
    // call fails, or the system lacks the call. The plain computer name must then step in, never a
    // path with an empty server part.
    struct Case {
        const char* label;
        bool option;
        const char* dnsName;  // nullptr: the call fails
        bool exported;
        std::string expected;
    };
    const Case cases[] = {
        {"off", false, "host.corp.example", true, "\\\\HOST\\DATA\\a.txt"},
        {"on", true, "host.corp.example", true, "\\\\host.corp.example\\DATA\\a.txt"},
        {"on, an empty name", true, "", true, "\\\\HOST\\DATA\\a.txt"},
        {"on, the call fails", true, nullptr, true, "\\\\HOST\\DATA\\a.txt"},
        {"on, no such call", true, "host.corp.example", false, "\\\\HOST\\DATA\\a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A null dnsName is turned into an empty string here, and the failure is asked for
        // separately in the next line.
        standin::setDnsName(c.dnsName ? c.dnsName : "");
        standin::failDnsName(!c.dnsName);
        standin::setKernelNameExPresent(c.exported);
        make();
        WideSetting value;
        value.number = c.option ? 1 : 0;
        // Written by hand because useDnsName is not among the seven names that store() knows. It
        // goes in before load(), as the options are read at start-up.
        host->settings(kRavelinGuid).values[utf8ToWide("useDnsName")] = value;
        ASSERT_TRUE(host->load()) << host->rejection();
        hostClipboardEmpty();
        host->setPanel(panelOf("C:\\Data", {{"a.txt", true}}, "a.txt"));
        host->queueAnswer(0);
        EXPECT_EQ(host->open(&kPluginMenuItemGuid), nullptr);
        std::u16string pasted;
        ASSERT_TRUE(hostClipboardUnicode(&pasted));
        EXPECT_EQ(wideToUtf8(pasted), c.expected);
        host->exitFar();
        host.reset();
    }
}

// F3 in the profile menu: the preview through FAR 3's FarKey break keys, its items, Esc back to
// the same profile, Enter delivering the chosen share's path, and the count past 20 lines.
TEST_F(WidePlugin, ThePreviewShowsEveryShareAndDeliversTheChosenOne) {
    standin::setComputerName("HOST");
    standin::setNetShares({{u"ПРОЕКТЫ", 0, u"C:\\Проекты"}, {u"Ω", 0, u"C:\\Проекты\\Отчёт"},
                           {u"ALL", 0, u"C:\\"}});
    WideHostDouble& h = start();
    std::string more = fileMessage("RavelinEng.lng", 31);
    more.replace(more.find("%d"), 2, "5");
    const std::vector<std::string> through = {u8"\\\\HOST\\Ω\\日本.txt",
                                              u8"\\\\HOST\\ПРОЕКТЫ\\Отчёт\\日本.txt",
                                              u8"\\\\HOST\\ALL\\Проекты\\Отчёт\\日本.txt"};
    std::vector<PanelEntry> many;
    std::vector<std::string> manyLines;
    for (int i = 0; i < 25; ++i) {
        many.push_back({u8"ф" + std::to_string(i + 10), true});
        if (i < 20) manyLines.push_back(u8"\\\\HOST\\Ω\\ф" + std::to_string(i + 10));
    }
    manyLines.push_back(more);
    // FAR 3 takes an item's text whole: past the 126 units FAR 1.x draws, the line through Ω
    // keeps 𝄞 and the rest.
    const std::string longName = std::string(116, 'n') + u8"𝄞x.txt";
    const std::vector<std::string> cutLines = {
        u8"\\\\HOST\\Ω\\" + longName,
        u8"\\\\HOST\\ПРОЕКТЫ\\Отчёт\\" + longName,
        u8"\\\\HOST\\ALL\\Проекты\\Отчёт\\" + longName};
    struct Case {
        const char* label;
        std::vector<PanelEntry> items;
        std::vector<std::pair<int, bool>> answers;  // each menu's answer, and whether F3 closed it
        std::vector<std::string> preview;
        std::vector<int> highlighted;  // the profile menus' first MIF_SELECTED (-1: none)
        std::string clipboard;         // "" for none
        std::string commandLine;
    };
    const std::vector<Case> cases = {
        {"Enter on the second share", {{u8"日本.txt", true}}, {{0, true}, {1, false}}, through, {-1},
         through[1], ""},
        {"lines past 126 units whole", {{longName, true}},
         {{0, true}, {0, false}}, cutLines, {-1}, u8"\\\\HOST\\Ω\\" + longName, ""},
        {"the command line gets the chosen one", {{u8"日本.txt", true}}, {{1, true}, {2, false}},
         through, {-1}, "", through[2]},
        {"Esc back to the same profile, then Esc", {{u8"日本.txt", true}},
         {{1, true}, {-1, false}, {-1, false}}, through, {-1, 1}, "", ""},
        {"twenty lines and the count; Enter delivers them all", many, {{0, true}, {20, false}},
         manyLines, {-1}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        hostClipboardEmpty();
        h.clearRecords();
        h.commandLineWide.clear();
        h.setPanel(panelOf(u8"C:\\Проекты\\Отчёт", c.items, ".."));
        for (const auto& a : c.answers) {
            if (a.second)
                h.queueAnswer(a.first, {0});
            else
                h.queueAnswer(a.first);
        }
        EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
        ASSERT_EQ(h.menus.size(), c.answers.size());
        EXPECT_TRUE(h.messageBoxes.empty());
        size_t profileMenus = 0;
        for (size_t m = 0; m < h.menus.size(); ++m) {
            const WideMenuCall& call = h.menus[m];
            if (m == 1) {
                EXPECT_TRUE(sameUuid(call.id.value, kPreviewMenuGuid));
                EXPECT_EQ(call.helpTopic.text, "Preview");
                EXPECT_TRUE(call.breakKeysNull);
                std::vector<std::string> items;
                for (const WideMenuItem& item : call.items) items.push_back(item.text.text);
                EXPECT_EQ(items, c.preview);
                continue;
            }
            EXPECT_TRUE(sameUuid(call.id.value, kProfileMenuGuid));
            EXPECT_EQ(call.bottom.text, fileMessage("RavelinEng.lng", 30));
            ASSERT_EQ(call.breakKeys.size(), 1u);
            EXPECT_EQ(call.breakKeys[0].VirtualKeyCode, 0x72);  // VK_F3
            EXPECT_EQ(call.breakKeys[0].ControlKeyState, 0u);
            ASSERT_LT(profileMenus, c.highlighted.size());
            int selected = -1;
            for (size_t i = 0; i < call.items.size() && selected < 0; ++i)
                if (call.items[i].flags & MIF_SELECTED) selected = static_cast<int>(i);
            EXPECT_EQ(selected, c.highlighted[profileMenus++]);
        }
        std::u16string pasted;
        if (!c.clipboard.empty()) {
            ASSERT_TRUE(hostClipboardUnicode(&pasted));
            EXPECT_EQ(wideToUtf8(pasted), c.clipboard);
        }
        if (c.answers.back().first == 20) {
            ASSERT_TRUE(hostClipboardUnicode(&pasted));
            EXPECT_EQ(std::count(pasted.begin(), pasted.end(), u'\n'), 24);
        }
        EXPECT_EQ(wideToUtf8(h.commandLineWide), c.commandLine);
    }
    h.exitFar();
}

}  // namespace

// A macro call asks nothing and shows no box: what converts is delivered, and the number of
// items that did not comes back with the text. A command line that refuses the text sends it
// to the clipboard without a word.
TEST_F(WidePlugin, AMacroCallAsksNothingAndCountsTheItemsThatFailed) {
    standin::setComputerName("HOST");
    // Shares on the files themselves, so that items of one folder fail one by one.
    standin::setNetShares({{u"ОДИН", 0, u"C:\\Работа\\один.txt"}});
    WideHostDouble& h = start();
    const std::string one = u8"\\\\HOST\\ОДИН";
    struct Case {
        const char* label;
        PanelSetup panel;
        long long profile;
        bool refused;  // the host refuses the command line
        std::string text;
        long long failed;
        std::string clipboard, commandLine;
    };
    const std::string work = u8"C:\\Работа";
    auto pluginItems = [](PanelSetup panel) {
        panel.plugin = true;
        panel.realNames = false;
        return panel;
    };
    const std::vector<Case> cases = {
        {"one of three converts", panelOf(work, {{u8"два.txt", true}, {u8"один.txt", true}, {u8"три.txt", true}}, u8"два.txt"),
         1, false, one, 2, one, ""},
        {"none converts", panelOf(work, {{u8"два.txt", true}, {u8"три.txt", true}}, u8"два.txt"), 1, false, "", 2, "", ""},
        {"the folder under the cursor on .. does not convert", panelOf(work, {{u8"один.txt"}}, ".."), 1, false, "", 1, "", ""},
        {"to the command line", panelOf(work, {{u8"один.txt", true}, {u8"два.txt", true}}, u8"один.txt"), 2, false,
         one, 1, "", one},
        {"a command line that refuses: the clipboard", panelOf(work, {{u8"один.txt", true}, {u8"два.txt", true}}, u8"один.txt"),
         2, true, one, 1, one, ""},
        {"a plug-in's items, which are no files", pluginItems(panelOf(work, {{u8"один.txt", true}, {u8"два.txt", true}}, u8"один.txt")),
         1, false, "", 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        hostClipboardEmpty();
        h.clearRecords();
        h.commandLineWide.clear();
        h.refuseCommandLine = c.refused;
        h.setPanel(c.panel);
        WideHostDouble::MacroAnswer answer = h.callFromMacro({macroInteger(c.profile)});
        ASSERT_TRUE(answer.answered);
        EXPECT_TRUE(answer.aligned);
        ASSERT_EQ(answer.types, (std::vector<FARMACROVARTYPE>{FMVT_STRING, FMVT_INTEGER}));
        EXPECT_EQ(answer.strings[0], c.text);
        EXPECT_EQ(answer.integers[1], c.failed);
        EXPECT_TRUE(h.menus.empty());
        EXPECT_TRUE(h.messageBoxes.empty());
        EXPECT_EQ(h.unansweredCalls, 0);
        std::u16string pasted;
        EXPECT_EQ(hostClipboardUnicode(&pasted) ? wideToUtf8(pasted) : std::string(), c.clipboard);
        EXPECT_EQ(wideToUtf8(h.commandLineWide), c.commandLine);
    }
    h.refuseCommandLine = false;
    h.exitFar();
}

// The host refuses the command line: the paths go to the clipboard, and a box of its own says
// so (or that the clipboard was held too).
TEST_F(WidePlugin, ACommandLineTheHostRefusesSendsThePathsToTheClipboard) {
    standin::setComputerName("HOST");
    standin::setNetShares({{u"ПРОЕКТЫ", 0, u"C:\\Проекты"}});
    WideHostDouble& h = start();
    const std::string unc = u8"\\\\HOST\\ПРОЕКТЫ\\日本.txt";
    auto line = [](int id) { return fileMessage("RavelinEng.lng", id); };
    struct Case {
        const char* label;
        int heldTries;  // the clipboard's, -1: for good
        std::string secondLine;
        std::string clipboard;
    };
    const Case cases[] = {
        {"the clipboard takes them", 0, line(39), unc},
        {"the clipboard is held too", -1, line(23), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        hostClipboardEmpty();
        h.clearRecords();
        h.commandLineWide = u"before";
        h.refuseCommandLine = true;
        standin::holdClipboard(c.heldTries);
        h.setPanel(panelOf(u8"C:\\Проекты", {{u8"日本.txt", true}}, u8"日本.txt"));
        h.queueAnswer(1);  // the command-line profile
        h.queueAnswer(0);  // OK
        EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
        standin::holdClipboard(0);
        ASSERT_EQ(h.messageBoxes.size(), 1u);
        const WideMessageCall& box = h.messageBoxes[0];
        std::vector<std::string> lines;
        for (const HostText& text : box.lines) lines.push_back(text.text);
        EXPECT_EQ(lines, (std::vector<std::string>{line(12), line(38), c.secondLine, line(3)}));
        EXPECT_TRUE(sameUuid(box.id.value, kCommandLineRefusedBoxGuid));
        EXPECT_EQ(box.helpTopic.text, "CommandLineRefused");
        EXPECT_EQ(box.flags, Flags64(FMSG_WARNING));
        EXPECT_EQ(h.commandLineWide, u"before");
        std::u16string pasted;
        EXPECT_EQ(hostClipboardUnicode(&pasted) ? wideToUtf8(pasted) : std::string(), c.clipboard);
    }
    h.refuseCommandLine = false;
    h.exitFar();
}

TEST(WideMacroRecords, TheLayoutIsTheHostsOnBothTargets) {
    // Natural alignment from the field types: a 4-byte enum, then the 8-aligned union.
    EXPECT_EQ(offsetof(FarMacroValue, Value), 8u);
    EXPECT_EQ(sizeof(FarMacroValue), sizeof(void*) == 8 ? 24u : 16u);
    EXPECT_EQ(sizeof(OpenMacroInfo), 3 * sizeof(void*));
    EXPECT_EQ(sizeof(FarMacroCall), 5 * sizeof(void*));
    EXPECT_EQ(offsetof(FarMacroCall, Callback), 3 * sizeof(void*));
    // The answer's values after the call, where their 8-byte alignment puts them.
    EXPECT_EQ(offsetof(MacroAnswerBlock, Values), sizeof(void*) == 8 ? 40u : 24u);
    EXPECT_EQ(offsetof(MacroAnswerBlock, Values) % alignof(FarMacroValue), 0u);
}

// Plugin.Call(<GUID>, N or name): the profile's result without the menu, delivered and given
// back as a string with the count of items not converted; a bad argument gives an empty string
// and shows nothing. The answer is handed back through its Callback (the leak checker sees a
// block left).
TEST_F(WidePlugin, AMacroCallRunsAProfileByNumberOrName) {
    standin::setComputerName("HOST");
    standin::setNetShares({{u"ПРОЕКТЫ", 0, u"C:\\Проекты"}});
    WideHostDouble& h = start();
    const std::string unc = u8"\\\\HOST\\ПРОЕКТЫ\\日本.txt";
    auto real = [](double d) { FarMacroValue v{}; v.Type = FMVT_DOUBLE; v.Value.Double = d; return v; };
    auto boolean = [](bool b) { FarMacroValue v{}; v.Type = FMVT_BOOLEAN; v.Value.Boolean = b; return v; };
    std::vector<std::u16string> names;  // kept alive for the calls
    auto string = [&names](const std::string& utf8) {
        names.push_back(utf8ToWide(utf8));
        FarMacroValue v{};
        v.Type = FMVT_STRING;
        v.Value.String = reinterpret_cast<const WCHAR*>(names.back().c_str());
        return v;
    };
    FarMacroValue nil{};
    nil.Type = FMVT_NIL;
    const std::string first = fileMessage("RavelinEng.lng", 1);
    std::string plainFirst;
    for (char c : first)
        if (c != '&') plainFirst += c;
    struct Case {
        const char* label;
        std::vector<FarMacroValue> values;
        std::string result;  // "" : nothing converted, nothing delivered
        int delivered;       // 0 none, 1 clipboard, 2 command line
    };
    const std::vector<Case> cases = {
        {"number 1: the clipboard", {macroInteger(1)}, unc, 1},
        {"number 2 as Lua gives it, a double: the command line", {real(2)}, unc, 2},
        {"number 2 as an integer, the last profile", {macroInteger(2)}, unc, 2},
        {"the name as the menu shows it", {string(first)}, unc, 1},
        {"the name without its hot-key mark", {string(plainFirst)}, unc, 1},
        {"number 0", {macroInteger(0)}, "", 0},
        {"a number past the profiles", {macroInteger(3)}, "", 0},
        {"a fraction", {real(1.5)}, "", 0},
        {"an unknown name", {string("No such profile")}, "", 0},
        {"a boolean", {boolean(true)}, "", 0},
        {"nil", {nil}, "", 0},
        {"no value at all", {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        hostClipboardEmpty();
        h.clearRecords();
        h.commandLineWide.clear();
        h.setPanel(panelOf(u8"C:\\Проекты", {{u8"日本.txt", true}}, u8"日本.txt"));
        WideHostDouble::MacroAnswer answer = h.callFromMacro(c.values);
        ASSERT_TRUE(answer.answered);
        EXPECT_TRUE(answer.callbackCalled);
        EXPECT_TRUE(answer.aligned);
        ASSERT_EQ(answer.types, (std::vector<FARMACROVARTYPE>{FMVT_STRING, FMVT_INTEGER}));
        EXPECT_EQ(answer.strings[0], c.result);
        EXPECT_EQ(answer.integers[1], 0);  // no item failed
        EXPECT_TRUE(h.menus.empty());
        EXPECT_TRUE(h.messageBoxes.empty());
        std::u16string pasted;
        EXPECT_EQ(hostClipboardUnicode(&pasted) && !pasted.empty(), c.delivered == 1);
        if (c.delivered == 1) {
            EXPECT_EQ(wideToUtf8(pasted), unc);
        }
        EXPECT_EQ(wideToUtf8(h.commandLineWide), c.delivered == 2 ? unc : "");
    }
    EXPECT_EQ(h.wrongPluginIds, 0);
    h.exitFar();
}

// ---- the boxes' widths, the FAR 3 road's limits, the preview ----------------------------------

// No line of a box is wider than an 80-column console shows (69 characters), counted in
// characters: a surrogate pair is one.
TEST_F(WidePlugin, NoBoxLineIsWiderThanAnEightyColumnConsole) {
    const std::string longFolder =
        u8"C:\\Дела\\Квартальные отчёты для совета 2026 года и комиссии 𝄞 ревизоров";
    struct Case {
        const char* label;
        std::vector<standin::NetShare> shares;
        std::string folder;
        int opens;  // the message the reason begins with
        bool nearest;
    };
    const std::vector<Case> cases = {
        {"two shares, the drive alone in common",
         {{u"DATA", 0, u"C:\\data"}, {u"ARCHIVE", 0, u"C:\\data\\archive"}}, u8"C:\\private", 24, false},
        {"a long folder, a long share name and folder nearest",
         {{std::u16string(35, u'Ж') + u"𝄞" + std::u16string(35, u'Ж'), 0,
           u"C:\\Дела\\Архив квартальных отчётов для совета 2025 года и ранее 𝄞"}},
         longFolder, 24, true},
        {"hidden shares only", {{u"D$", 0, u"C:\\Дела"}}, longFolder, 26, false},
    };
    for (const char* language : {"English", "Russian"}) {
        const char* file = std::string(language) == "English" ? "RavelinEng.lng" : "RavelinRus.lng";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.label);
            standin::reset();
            standin::setComputerName("HOST");
            standin::setNetShares(c.shares);
            make();
            host->setLanguage(language);
            store("0000100");
            ASSERT_TRUE(host->load()) << host->rejection();
            WideHostDouble& h = *host;
            h.setPanel(panelOf(c.folder, {{"a.txt", true}, {u8"ω.txt", true}}, "a.txt"));
            h.queueAnswer(0);
            h.queueAnswer(0);
            EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
            ASSERT_EQ(h.messageBoxes.size(), 2u);
            std::vector<std::u16string> words;
            std::string language_;
            ASSERT_TRUE(readLanguageFileWide((dir / file).string(), &words, &language_));
            const std::string opens = wideToUtf8(words[c.opens].substr(0, words[c.opens].find(u'%')));
            const std::string near = wideToUtf8(words[25].substr(0, words[25].find(u'%')));
            for (const WideMessageCall& box : h.messageBoxes) {
                bool opened = false, named = false;
                for (const HostText& line : box.lines) {
                    const std::u16string units = utf8ToWide(line.text);
                    size_t characters = 0;
                    for (char16_t unit : units)
                        if (unit < 0xDC00 || unit > 0xDFFF) ++characters;
                    EXPECT_LE(characters, 69u) << line.text;
                    if (line.text.compare(0, opens.size(), opens) == 0) opened = true;
                    if (line.text.compare(0, near.size(), near) == 0) named = true;
                }
                EXPECT_TRUE(opened);
                EXPECT_EQ(named, c.nearest);
            }
            h.exitFar();
            host.reset();
        }
    }
}

// FAR 3 takes a box line whole: a long line of the language file is laid out in lines, cut at
// whole characters where a word is wider than a line, never in the middle of a surrogate pair,
// and none of it is lost.
TEST_F(WidePlugin, ALongBoxLineIsKeptWholeAtWholeCharacters) {
    standin::setComputerName("HOST");
    standin::setNetShares({{u"A", 0, u"C:\\WORK\\A.TXT"}});
    make();
    std::vector<std::string> messages;
    std::string name;
    ASSERT_TRUE(readLanguageFile((dir / "RavelinEng.lng").string(), &messages, &name));
    // FAR 1.x kept 255 units of it: there the cut fell between the two halves of the pair.
    const std::string word = std::string(254, 'x') + u8"𝄞" + std::string(20, 'y');
    messages[19] = word + " %d of %d";
    host->setMessages(messages);
    store("0000100");
    ASSERT_TRUE(host->load()) << host->rejection();
    WideHostDouble& h = *host;
    h.setPanel(panelOf("C:\\WORK", {{"A.TXT", true}, {"B.TXT", true}}, "A.TXT"));
    h.queueAnswer(0);
    EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
    ASSERT_EQ(h.messageBoxes.size(), 1u);
    const WideMessageCall& box = h.messageBoxes[0];
    std::string joined;
    for (size_t i = 1; i + 1 < box.lines.size(); ++i) {
        const std::u16string units = utf8ToWide(box.lines[i].text);
        ASSERT_FALSE(units.empty());
        EXPECT_FALSE(units.back() >= 0xD800 && units.back() <= 0xDBFF) << "a line ends in half a pair";
        EXPECT_FALSE(units.front() >= 0xDC00 && units.front() <= 0xDFFF) << "a line begins with half a pair";
        joined += box.lines[i].text;
    }
    // The reason follows the count; the count's line is the word and "1 of 2" (a line break
    // takes the place of a space).
    std::string words;
    for (char c : joined)
        if (c != ' ') words += c;
    EXPECT_EQ(words.substr(0, word.size() + 4), word + "1of2");
    h.exitFar();
}

// The preview: its bottom line without the hot-key mark, each result once whatever the letter
// case, and why nothing converts.
TEST_F(WidePlugin, ThePreviewListsEachResultOnceAndSaysWhyNothingConverts) {
    const std::string none = fileMessage("RavelinEng.lng", 20);
    std::string bottom = fileMessage("RavelinEng.lng", 1);
    bottom.erase(bottom.find('&'), 1);
    struct Case {
        const char* label;
        std::string folder;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {"two shares of one name and folder", u8"C:\\Данные\\архив",
         {u8"\\\\HOST\\ДАННЫЕ\\архив\\old report.txt"}},
        {"nothing converts: the reason with the nearest share", u8"C:\\Дела\\Личное",
         {none, fileMessage("RavelinEng.lng", 24).replace(18, 2, u8"C:\\Дела\\Личное"),
          u8"Nearest: ОБЩЕЕ -> C:\\Дела\\Общее"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setComputerName("HOST");
        standin::setNetShares({{u"ДАННЫЕ", 0, u"C:\\Данные"}, {u"данные", 0, u"C:\\ДАННЫЕ"},
                               {u"ОБЩЕЕ", 0, u"C:\\Дела\\Общее"}});
        WideHostDouble& h = start();
        h.setPanel(panelOf(c.folder, {{"old report.txt", true}}, "old report.txt"));
        h.queueAnswer(0, {0});
        h.queueAnswer(-1);
        h.queueAnswer(-1);
        EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
        ASSERT_EQ(h.menus.size(), 3u);
        EXPECT_EQ(h.menus[1].bottom.text, bottom);
        std::vector<std::string> items;
        for (const WideMenuItem& item : h.menus[1].items) items.push_back(item.text.text);
        EXPECT_EQ(items, c.items);
        h.exitFar();
        host.reset();
    }
}

// FAR 3 takes a dialog item's text whole: past the 510 characters FAR 1.x reads, the options
// dialog gives it all, and the frame is as wide as it needs.
TEST_F(WidePlugin, TheDialogGivesItsTextsWhole) {
    make();
    std::vector<std::string> messages;
    std::string name;
    ASSERT_TRUE(readLanguageFile((dir / "RavelinEng.lng").string(), &messages, &name));
    messages[9] = std::string(600, 'h');
    host->setMessages(messages);
    ASSERT_TRUE(host->load()) << host->rejection();
    host->queueAnswer(-1);
    EXPECT_EQ(host->configure(&kConfigMenuItemGuid), 0);
    ASSERT_EQ(host->dialogs.size(), 1u);
    const WideDialog& dialog = host->dialogs[0];
    EXPECT_EQ(dialog.items[dialogcases::kHidden].data.text, std::string(600, 'h'));
    EXPECT_GT(dialog.x2, 600);
    host->exitFar();
}
