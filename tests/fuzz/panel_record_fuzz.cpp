// Any panel record through the convert command, as a host might lend it, from the plug-ins
// menu, the editor, the viewer (a file name or none) or the command line (any text after the
// prefix): names and a folder
// that fill their fields without a terminator, counts that disagree with one another and with
// the cursor, missing arrays, panels of plug-ins with and without real names and the temporary
// panel's full-path names, any menu, box and dialog answers, any options, a start-up record
// of any size, a language switch, and memory that may run out at any allocation. The machine
// has shares in every source (a listing that may fail, a profile whose share list breaks
// off), a SUBST drive, a clipboard that may refuse a format, and a config.xml. The harness's arrays are exactly as long as the counts it reports (ASan guards
// them), so every read past them is the plug-in's.
//
// Each input runs a whole life of the module twice: once as is, once with the kth allocation
// refused. The refused run must show the host only a prefix of what the first run showed it,
// deliver either what the first run delivered or nothing, store either the same options or
// none, and both runs must give back every block, key, buffer, library and COM start-up.
#include "core/version_record.h"
#include "fuzz_support.h"
#include "plugin/far_api.h"
#include "plugin/module.h"

#include <standin/control.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\Far Manager\\Plugins";
const char kSettingsKey[] = "Software\\Far Manager\\Plugins\\Ravelin";
const char* const kOptionNames[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                                     "enumNet",  "enumReg",  "useAdminShare"};

// The plug-in's folder with its config.xml.
const std::string& moduleName() {
    static std::string name = configFolder("panel", kPanelConfigXml) + "/Ravelin.dll";
    return name;
}

// Folders and names the fuzzer would hardly find by itself, or its own bytes.
const char* const kFolders[] = {"C:\\", "S:\\", "C:\\Data", "C:\\Data\\", "S:\\Reports\\",
                                "\\\\PC\\DATA", "c:", "C:\\Hid"};
const char* const kNames[] = {"..", "Reports", "Annual Reports", "Private", "", "a b"};
// The editor's or the viewer's file, and the command line's text after the prefix.
const char* const kWindowFiles[] = {"C:\\Data\\a.txt", "S:\\Reports\\b c.txt", "",
                                    "\\\\PC\\DATA\\x.txt", "C:\\Private\\p.txt", "d.txt"};
const char* const kCommandTexts[] = {"", "  ", "a b", "\"C:\\Data\\a b\" S:\\x", "..\\..\\y",
                                     "\\\\PC\\DATA\\z", "\"unclosed", " Reports "};

// Where the host opens the plug-in from.
enum class Entry { pluginsMenu, editor, viewer, commandLine };

// A field of the record: a template or the fuzzer's bytes, up to the whole field unterminated.
void fillField(ByteReader& in, char* field, size_t size, const char* const* templates,
               size_t templateCount) {
    memset(field, 0, size);
    uint8_t choice = in.byte();
    std::string text;
    if (choice < 0xC0) {
        text = templates[choice % templateCount];
        if (choice & 0x20) text += in.text(16);
    } else if (choice < 0xF0) {
        text = in.text(64);
    } else {
        text.assign(size, static_cast<char>('A' + choice % 26));  // no room for a terminator
    }
    memcpy(field, text.data(), text.size() < size ? text.size() : size);
}

// One input, read once and replayed by both runs.
struct Script {
    DWORD platform = VER_PLATFORM_WIN32_NT;
    int options = -1;  // six bits, stored before the start; -1 none stored
    PanelInfo panel;
    std::vector<PluginPanelItem> items, selected;
    bool itemsMissing = false, selectedMissing = false;
    std::vector<uint8_t> answers;  // Menu and Message answers, in call order
    uint32_t dialogToggles = 0;    // bit i flips item i
    uint8_t dialogAnswer = 0;
    int commands = 1;
    bool configure = false;
    int fuzzedMessage = -1;  // a message the fuzzer writes, format included
    std::string fuzzedText;
    long refusedAllocation = 0;
    bool refusedForGood = false;
    UINT refusedFormat = 0;  // SetClipboardData refuses it
    DWORD netResult = 0;     // every listing call fails with it
    int structSize = 372;    // what the start-up record says of its size
    bool switchLanguage = false;  // the menu texts change between two announcements
    bool adminShare = false;      // stored before the start: C$ serves what no share holds
    Entry entry = Entry::pluginsMenu;
    bool windowOpen = false;  // the editor's or viewer's service names a file
    std::string entryText;    // that file, or the command line's text
    // Panels of other kinds: a plug-in's (PanelInfo.Plugin), without real names (Flags), and
    // the temporary panel's full-path names (the folder in front of each name, the folder "").
    bool plugin = false, realNames = true, fullPaths = false;
};

// A name a temporary panel gives: the folder, a backslash, the name; filling the field to its
// end without a terminator when that is longer, as the host writes it.
void makeFullPath(char* field, const char* folder) {
    std::string path(folder, strnlen(folder, MAX_PATH));
    if (!path.empty() && path.back() != '\\') path += '\\';
    path.append(field, strnlen(field, MAX_PATH));
    memset(field, 0, MAX_PATH);
    memcpy(field, path.data(), path.size() < MAX_PATH ? path.size() : MAX_PATH);
}

bool isFullPathName(const char* field) {
    size_t length = strnlen(field, MAX_PATH);
    return length >= 3 && ((field[1] == ':' && field[2] == '\\') ||
                           (field[0] == '\\' && field[1] == '\\'));
}

void readItems(ByteReader& in, std::vector<PluginPanelItem>& items, int count) {
    items.assign(static_cast<size_t>(count > 0 ? count : 0), PluginPanelItem());
    for (PluginPanelItem& item : items) {
        memset(&item, 0, sizeof item);
        fillField(in, item.FindData.cFileName, MAX_PATH, kNames, sizeof kNames / sizeof *kNames);
        item.FindData.dwFileAttributes = in.byte() & 1 ? 0x10 : 0x20;
    }
}

Script readScript(ByteReader& in) {
    Script s;
    uint8_t flags = in.byte();
    s.platform = flags & 1 ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT;
    s.options = flags & 2 ? in.byte() & 0x3F : -1;
    s.commands = flags & 4 ? 2 : 1;
    s.configure = (flags & 8) != 0;
    if (flags & 0x10) {
        s.fuzzedMessage = in.byte() % 24;
        s.fuzzedText = in.text(40);
    }
    if (flags & 0x20) {
        s.refusedAllocation = 1 + ((in.byte() | (in.byte() << 8)) & 0x7FF);
        s.refusedForGood = (flags & 0x40) != 0;
    }
    if (flags & 0x80) {
        static const UINT kFormats[] = {CF_OEMTEXT, CF_TEXT, CF_UNICODETEXT};
        s.refusedFormat = kFormats[in.byte() % 3];
    }

    memset(&s.panel, 0, sizeof s.panel);
    uint8_t type = in.byte();
    s.panel.PanelType = type < 0xF0 ? PTYPE_FILEPANEL : type & 3;
    fillField(in, s.panel.CurDir, MAX_PATH, kFolders, sizeof kFolders / sizeof *kFolders);
    // Counts from -4 to 27; the cursor anywhere, also far outside the items.
    int itemsNumber = static_cast<int>(in.byte() % 32) - 4;
    int selectedNumber = static_cast<int>(in.byte() % 32) - 4;
    s.panel.CurrentItem = static_cast<int16_t>(in.byte() | (in.byte() << 8));
    uint8_t missing = in.byte();
    s.itemsMissing = (missing & 0x0F) == 1;
    s.selectedMissing = (missing & 0xF0) == 0x10;
    readItems(in, s.items, itemsNumber);
    readItems(in, s.selected, selectedNumber);
    s.panel.ItemsNumber = itemsNumber;
    s.panel.SelectedItemsNumber = selectedNumber;

    for (int i = 0; i < 12; ++i) s.answers.push_back(in.byte());
    s.dialogToggles = in.byte() | (in.byte() << 8);
    s.dialogAnswer = in.byte();

    uint8_t more = in.byte();
    if (more & 1) {
        static const DWORD kCodes[] = {5, 53, 2114};  // denied, no path, server not started
        s.netResult = kCodes[in.byte() % 3];
    }
    if (more & 2) s.structSize = in.byte() * 2;  // 0 to 510, about the host's 372 (480)
    s.switchLanguage = (more & 4) != 0;
    s.adminShare = (more & 8) != 0;
    if (more & 0x10) {
        uint8_t entry = in.byte();
        s.entry = static_cast<Entry>(entry % 4);
        s.windowOpen = (entry & 0x80) == 0;
        uint8_t choice = in.byte();
        const bool line = s.entry == Entry::commandLine;
        if (choice < 0xC0)
            s.entryText = line ? kCommandTexts[choice % (sizeof kCommandTexts / sizeof *kCommandTexts)]
                               : kWindowFiles[choice % (sizeof kWindowFiles / sizeof *kWindowFiles)];
        else
            s.entryText = in.text(choice < 0xF0 ? 64 : 1200);
    }

    uint8_t kind = in.byte();
    s.plugin = (kind & 1) != 0;
    s.realNames = (kind & 2) == 0;
    s.fullPaths = (kind & 4) != 0;
    s.panel.Plugin = s.plugin ? 1 : 0;
    s.panel.Flags = s.realNames ? 0x23 : 0x03;  // REALNAMES 0x20 as the host sets it
    if (s.fullPaths) {
        for (PluginPanelItem& item : s.items) makeFullPath(item.FindData.cFileName, s.panel.CurDir);
        for (PluginPanelItem& item : s.selected) makeFullPath(item.FindData.cFileName, s.panel.CurDir);
        memset(s.panel.CurDir, 0, MAX_PATH);
    }
    return s;
}

// ---- the host's side of one run --------------------------------------------------------------

struct Run {
    Script* script = nullptr;
    bool switched = false;  // the host's language changed
    size_t answer = 0;
    // What the host was shown, per phase: one text per service call.
    std::vector<std::vector<std::string>> phases;
    std::vector<std::string> commandLines;  // FCTL_INSERTCMDLINE and FCTL_SETCMDLINE, in order
};

Run* gRun = nullptr;

void note(const std::string& text) {
    if (!gRun->phases.empty()) gRun->phases.back().push_back(text);
}

int nextAnswer(int choices) {
    const std::vector<uint8_t>& answers = gRun->script->answers;
    uint8_t value = answers[gRun->answer++ % answers.size()];
    return static_cast<int>(value % (choices + 3)) - 1;  // Esc, every entry, and beyond
}

const char* WINAPI getMsg(intptr_t, int id) {
    static const char* const kTexts[] = {
        "Ravelin", "Clipboard", "Command line", "OK", "Cancel", "Sources", "Registry",
        "Network", "config.xml", "Hidden", "System", "First match", "Error", "Go on?",
        "Next", "Stop", "Listing failed", "Turn it off", "", "%d of %d failed", "All failed",
        "Not local"};
    if (id < 0 || id >= 32) return "";
    const Script& s = *gRun->script;
    if (id == s.fuzzedMessage) return s.fuzzedText.c_str();
    if (id == 0 && gRun->switched) return "Ravelin (2)";
    return id < static_cast<int>(sizeof kTexts / sizeof *kTexts) ? kTexts[id] : "";
}

int WINAPI menu(intptr_t, int, int, int, DWORD flags, const char* title, const char* bottom,
                const char* help, const int*, int*, const FarMenuItem* items, int count) {
    std::string shown = std::string("menu ") + title + "|" + bottom + "|" + help;
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(memchr(items[i].Text, 0, sizeof items[i].Text));  // every text terminated
        shown += std::string("|") + items[i].Text + (items[i].Separator ? "-" : "");
    }
    note(shown);
    return nextAnswer(count);
}

int WINAPI message(intptr_t, DWORD flags, const char* help, const char* const* lines, int count,
                   int buttons) {
    FUZZ_CHECK(buttons >= 0 && buttons <= count);
    std::string shown = "box " + std::to_string(buttons);
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(strlen(lines[i]) < 1024);
        shown += std::string("|") + lines[i];
    }
    note(shown);
    return nextAnswer(buttons);
}

int WINAPI dialog(intptr_t, int, int, int, int, const char* help, FarDialogItem* items,
                  int count) {
    std::string shown = "dialog";
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(memchr(items[i].Data, 0, sizeof items[i].Data));
        shown += std::string("|") + items[i].Data;
        bool flips = items[i].Type == DI_CHECKBOX && !(items[i].Flags & DIF_DISABLE) &&
                     (gRun->script->dialogToggles >> (i % 16) & 1);
        if (flips) items[i].Selected = !items[i].Selected;
    }
    note(shown);
    return static_cast<int>(gRun->script->dialogAnswer % (count + 2)) - 1;
}

int WINAPI control(HANDLE plugin, int command, void* param) {
    FUZZ_CHECK(plugin == INVALID_HANDLE_VALUE);
    Script& s = *gRun->script;
    if (command == FCTL_GETPANELINFO) {
        PanelInfo* info = static_cast<PanelInfo*>(param);
        *info = s.panel;
        // Arrays exactly as long as the counts say: a read past them is the plug-in's.
        info->PanelItems = s.itemsMissing || s.items.empty() ? nullptr : s.items.data();
        info->SelectedItems = s.selectedMissing || s.selected.empty() ? nullptr : s.selected.data();
        note("panel");
        return 1;
    }
    if (command == FCTL_INSERTCMDLINE || command == FCTL_SETCMDLINE) {
        const char* text = static_cast<const char*>(param);
        FUZZ_CHECK(text && *text);  // nothing to put there asks nothing
        // Only unc: replaces the line, the one the host emptied; elsewhere what the user typed
        // stays.
        FUZZ_CHECK((command == FCTL_SETCMDLINE) == (gRun->script->entry == Entry::commandLine));
        gRun->commandLines.push_back(text);
        note(std::string("command line ") + text);
        return 1;
    }
    return 0;
}

// ECTL_GETINFO and VCTL_GETINFO: the whole record zeroed, then the name from one buffer that
// lasts until the next ask, as the host gives it.
std::string gWindowName;
int windowInfo(Entry window, int command, void* param) {
    const Script& s = *gRun->script;
    note(window == Entry::editor ? "editor info" : "viewer info");
    if (!param || command != (window == Entry::editor ? ECTL_GETINFO : VCTL_GETINFO)) return 0;
    if (window == Entry::viewer) {
        ViewerInfo* info = static_cast<ViewerInfo*>(param);
        FUZZ_CHECK(info->StructSize != 0);
        memset(info, 0, sizeof *info);
    } else {
        memset(param, 0, sizeof(EditorInfo));
    }
    // The fuzzer's window is the one its entry names; the other kind answers from nowhere.
    if (!s.windowOpen || s.entry != window) return 0;
    gWindowName = s.entryText;
    if (window == Entry::viewer)
        static_cast<ViewerInfo*>(param)->FileName = gWindowName.c_str();
    else
        static_cast<EditorInfo*>(param)->FileName = gWindowName.c_str();
    return 1;
}
int WINAPI editorControl(int command, void* param) { return windowInfo(Entry::editor, command, param); }
int WINAPI viewerControl(int command, void* param) { return windowInfo(Entry::viewer, command, param); }

// The clipboard's OEM text, "-" when there is none.
std::string clipboardText() {
    return standin::clipboardHas(CF_OEMTEXT) ? standin::clipboardData(CF_OEMTEXT) : "-";
}

std::string storedOptions() {
    std::string text;
    for (const char* name : kOptionNames) {
        DWORD type = 0;
        std::string data;
        text += standin::regGetValue(HKEY_CURRENT_USER, kSettingsKey, name, &type, &data)
                    ? data
                    : std::string("-");
    }
    return text;
}

struct Outcome {
    std::vector<std::vector<std::string>> phases;
    std::vector<std::string> clipboards;  // after each command
    std::string initialOptions;           // stored before the start
    std::string options;                  // stored at the end
};

// The machine: made afresh now and then (the stand-in's call logs grow), otherwise only what
// a life of the module may change is put back.
void setUpMachine(const Script& s) {
    freshShareMachineNowAndThen();
    standin::setPlatform(s.platform, s.platform == VER_PLATFORM_WIN32_NT ? 5 : 4,
                         s.platform == VER_PLATFORM_WIN32_NT ? 1 : 10);
    standin::regDeleteTree(HKEY_CURRENT_USER, kSettingsKey);
    if (s.options >= 0) {
        for (int i = 0; i < 6; ++i)
            standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, kOptionNames[i],
                                 s.options >> i & 1);
    }
    if (s.adminShare) standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, "useAdminShare", 1);
    FUZZ_CHECK(OpenClipboard(nullptr) && EmptyClipboard() && CloseClipboard());
    standin::setClipboardText(CF_TEXT, std::string("before", 7));
    standin::failClipboardFormat(s.refusedFormat);
    standin::setNetResult(s.netResult);
}

// One life of the module: load, start-up, the plug-in menu, the commands, the dialog, exit.
Outcome live(Script& s, bool refuse) {
    setUpMachine(s);
    Run run;
    run.script = &s;
    gRun = &run;

    alignas(8) unsigned char record[512] = {};  // room for a StructSize past the host's
    PluginStartupInfo info;
    memset(&info, 0, sizeof info);
    info.StructSize = s.structSize;
    strncpy(info.ModuleName, moduleName().c_str(), MAX_PATH - 1);
    info.ModuleNumber = 7;
    info.RootKey = kRoot;
    info.Menu = menu;
    info.Dialog = dialog;
    info.Message = message;
    info.GetMsg = getMsg;
    info.Control = control;
    info.EditorControl = editorControl;
    info.ViewerControl = viewerControl;
    memcpy(record, &info, sizeof info);

    Outcome outcome;
    if (s.refusedAllocation) outcome.initialOptions = storedOptions();  // compared only then
    versionRecord() = OSVERSIONINFOA();  // read anew for this machine
    long blocks = standin::liveHeapBlocks();
    int comStarts = standin::coInitializeCalls() - standin::coUninitializeCalls();
    if (refuse) standin::failHeapAllocation(s.refusedAllocation, s.refusedForGood);

    moduleLoad();
    SetStartupInfo(reinterpret_cast<PluginStartupInfo*>(record));
    checkNothingHeld(comStarts);
    for (int round = 0; round < (s.switchLanguage ? 2 : 1); ++round) {
        run.switched = round == 1;
        PluginInfo announced;
        memset(&announced, 0, sizeof announced);
        GetPluginInfo(&announced);
        for (int i = 0; i < announced.PluginMenuStringsNumber; ++i)
            FUZZ_CHECK(strlen(announced.PluginMenuStrings[i]) < 1024);
    }
    // A plug-in's panel without real names and without a full-path name among the items it
    // hands over shows no files: nothing of it is delivered.
    bool noFiles = s.plugin && !s.realNames && s.entry == Entry::pluginsMenu;
    for (int i = 0; noFiles && !s.selectedMissing && i < s.panel.SelectedItemsNumber &&
                    i < static_cast<int>(s.selected.size());
         ++i)
        if (isFullPathName(s.selected[i].FindData.cFileName)) noFiles = false;
    for (int c = 0; c < s.commands; ++c) {
        run.phases.emplace_back();
        run.answer = 0;  // each phase its own answers, so that a shorter phase shifts none
        const std::string before = clipboardText();
        const size_t insertions = run.commandLines.size();
        // The command line's text lives in a buffer of the host's, gone when the call returns.
        std::vector<char> line(s.entryText.begin(), s.entryText.end());
        line.push_back(0);
        static const int kOpenFrom[] = {OPEN_PLUGINSMENU, OPEN_EDITOR, OPEN_VIEWER,
                                        OPEN_COMMANDLINE};
        const int from = kOpenFrom[static_cast<int>(s.entry)];
        const intptr_t item =
            s.entry == Entry::commandLine ? reinterpret_cast<intptr_t>(line.data()) : 0;
        FUZZ_CHECK(OpenPlugin(from, item) == INVALID_HANDLE_VALUE);
        outcome.clipboards.push_back(clipboardText());
        if (noFiles) FUZZ_CHECK(outcome.clipboards.back() == before && run.commandLines.size() == insertions);
        checkNothingHeld(comStarts);
    }
    if (s.configure) {
        run.phases.emplace_back();
        run.answer = 0;
        int result = Configure(0);
        FUZZ_CHECK(result == 0 || result == 1);
        checkNothingHeld(comStarts);
    }
    ExitFAR();
    checkNothingHeld(comStarts);
    moduleUnload();
    standin::failHeapAllocation(0);

    FUZZ_CHECK(standin::liveHeapBlocks() == blocks);
    FUZZ_CHECK(standin::regOpenKeys() == 0);
    FUZZ_CHECK(standin::netLiveBuffers() == 0);
    FUZZ_CHECK(standin::liveLibraries() == 0);
    FUZZ_CHECK(standin::lockedGlobalBlocks() == 0);
    FUZZ_CHECK(standin::coInitializeCalls() - standin::coUninitializeCalls() == comStarts);
    outcome.phases = run.phases;
    if (s.refusedAllocation) outcome.options = storedOptions();
    gRun = nullptr;
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    Script script = readScript(in);

    Outcome normal = live(script, false);
    if (script.refusedAllocation == 0) return 0;
    Outcome refused = live(script, true);

    FUZZ_CHECK(refused.phases.size() == normal.phases.size());
    for (size_t i = 0; i < normal.phases.size(); ++i) {
        if (!isPrefix(refused.phases[i], normal.phases[i])) {
            showPhase("with memory to spare", normal.phases[i]);
            showPhase("with the refusal", refused.phases[i]);
        }
        FUZZ_CHECK(isPrefix(refused.phases[i], normal.phases[i]));
    }
    // A command delivers all of its text or none of it: the clipboard then keeps what was
    // there before the command.
    std::string previous = "-";
    for (size_t c = 0; c < normal.clipboards.size(); ++c) {
        const std::string& got = refused.clipboards[c];
        if (got != normal.clipboards[c] && got != previous)
            fprintf(stderr, "clipboard %zu: \"%s\", with memory to spare \"%s\"\n", c, got.c_str(),
                    normal.clipboards[c].c_str());
        FUZZ_CHECK(got == normal.clipboards[c] || got == previous);
        previous = got;
    }
    // The dialog stores all seven options or none.
    FUZZ_CHECK(refused.options == normal.options || refused.options == refused.initialOptions);
    return 0;
}
