// Any answers of a FAR 3 host through the Unicode binding's six entry points: the panel's
// record, its folder and its selected items in blocks of any size the host names (sizes that
// disagree from one ask to the next or exceed the block, names of any UTF-16 units that lie in
// the block, outside it or run past its end; plug-ins' panels with and without real names, the
// temporary panel's full-path names), any menu, box and dialog answers (F3 in the
// profile menu and the preview's answer too), a settings store that answers every call any way
// and holds values of every type, a clipboard that may refuse, macro calls with values of every
// type, the editor's and the viewer's file names (none, or one that grows between the two asks)
// and the command line's text after the prefix, bad GUIDs, records of any size, a language
// switch, and memory that may run out at any allocation. The harness calls the entry points directly with a start-up record and standard
// functions of its own; every block it hands over is allocated at exactly the size it reports
// (ASan guards them), each text GetMsg gives is freed at the next call into the host, and the
// start-up record is freed once SetStartupInfoW returns, so every read past or after them is
// the binding's.
//
// Each input runs a whole life of the module twice: once as is, once with the kth allocation
// refused. In every entry point the refused run must show the host only a prefix of what the
// first run showed it (a delivered text then is the same one or none), answer a macro with the
// same text or none, and store the same values or none; both runs must close every dialog and
// settings handle they open and give back every block, key, buffer, library, file and COM
// start-up. The seeds come from make_wide_panel_seeds.py; RAVELIN_FUZZ_SHOW=1 prints what an
// input shows the host.
#include "core/version_record.h"
#include "farw_host_api.h"
#include "fuzz_support.h"
#include "plugin/wide_entry_points.h"
#include "plugin/wide_guids.h"
#include "plugin/wide_module.h"

#include <standin/control.h>

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace farw;

namespace {

typedef std::u16string Units;

const char kAnsiSettingsKey[] = "Software\\Far Manager\\Plugins\\Ravelin";
const char* const kOptionNames[8] = {"isHidden", "isSystem", "isFirstMatch",  "enumXML",
                                     "enumNet",  "enumReg",  "useAdminShare", "useDnsName"};
const Uuid kUnknownGuid = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

const std::string& moduleFolder() {
    static std::string folder = configFolder("wide-panel", kPanelConfigXml);
    return folder;
}

Units widen(const std::string& ascii) { return Units(ascii.begin(), ascii.end()); }

// ---- what the fuzzer chooses -----------------------------------------------------------------

// Folders, names and profile names the fuzzer would hardly find by itself.
const char16_t* const kFolders[] = {
    u"C:\\Data", u"S:\\", u"C:\\", u"C:\\Data\\", u"S:\\Reports\\", u"\\\\PC\\DATA", u"c:",
    u"C:\\Hid", u"\\\\?\\C:\\Data", u"\\\\?\\UNC\\PC\\DATA\\Reports", u"Z:\\Docs",
    u"C:\\Data\\\u041E\u0442\u0447\u0451\u0442\u044B", u"\\\\.\\C:\\Data", u"\\\\?\\S:\\"};
const char16_t* const kNames[] = {u"Reports", u"..", u"Annual Reports", u"Private", u"",
                                  u"a b", u"\u0416\u0443\u0440\u043D\u0430\u043B \xD83D\xDE00",
                                  u"x\xD800y", u"Reports\\Old"};
const char16_t* const kProfileNames[] = {u"&Clipboard", u"Clipboard", u"Command &line",
                                         u"Command line", u"Quoted", u"Own", u"Broken", u"",
                                         u"clipboard", u"&&Clipboard"};

// The command line's text after the prefix.
const char16_t* const kLineTexts[] = {u"", u"  ", u"a b", u"\"C:\\Data\\a b\" S:\\x",
                                      u"..\\..\\y", u"\\\\PC\\DATA\\z", u"\"unclosed",
                                      u" Reports ", u"\\\\?\\C:\\Data\\\u0416"};

template <size_t N>
Units readText(ByteReader& in, const char16_t* const (&templates)[N], bool folder) {
    const uint8_t choice = in.byte();
    if (choice < 0xC0) {
        Units text = templates[choice % N];
        if (choice & 0x20) text += unitsOf<char16_t>(in.text(16));
        return text;
    }
    if (choice < 0xE0) return unitsOf<char16_t>(in.text(64));
    if (choice < 0xF0) {  // any units, lone surrogates and zeros among them
        Units text;
        for (int n = in.byte() % 17; n > 0; --n) text += static_cast<char16_t>(in.byte() | in.byte() << 8);
        return text;
    }
    // Past the 520 units the binding first offers room for, up to past the longest path.
    static const size_t kLong[] = {521, 600, 1100, 4096, 32767, 32768, 40000, 259};
    Units text = folder ? Units(templates[in.byte() % N]) + u"\\" : Units();
    while (text.size() < kLong[choice % 8]) text += static_cast<char16_t>('a' + text.size() % 26);
    return text;
}

// Where the host's answer puts a name.
enum Place : uint8_t {
    kInBlock,      // after the record, terminated when there is room
    kUnterminated, // after the record, the block's last unit no terminator
    kNull,
    kOutside,      // a text of the host's own, terminated
    kAtRecord,     // the record's own first bytes
    kAtEnd,        // just past the block
    kLastUnit,     // the block's last unit, no terminator after it
    kPlaces
};

Place readPlace(ByteReader& in) {
    const uint8_t b = in.byte();
    return b < 0x80 ? kInBlock : static_cast<Place>(b % kPlaces);
}

struct DirectoryScript {
    uint8_t sizeAnswer = 0;  // the size the first ask is told
    uint8_t fillAnswer = 0;  // what the ask with the block does
    Place place = kInBlock;
    Units name;
};

struct ItemScript {
    Units name;
    Flags64 flags = 0;
    uintptr_t attributes = 0;
    uint8_t firstAnswer = 0, laterAnswer = 0;  // the item's first ask, and every later one
    Place place = kInBlock;
};

// A value of a macro's call; arrays hold values of their own.
struct MacroValueScript {
    int type = FMVT_NIL;
    long long integer = 0;
    double number = 0;
    bool nullString = false;
    Units text;
    std::string bytes;
    std::vector<MacroValueScript> values;
};

struct MacroScript {
    bool present = true;       // OpenInfo.Data names a record
    size_t structSize = sizeof(OpenMacroInfo);
    bool valuesMissing = false;
    size_t count = 0;          // what the record says; the array holds values.size()
    std::vector<MacroValueScript> values;
};

enum CallKind : uint8_t { kMenuCall, kMacroCall, kOddOpen, kPluginInfo, kCallKinds };

// Where a menu call comes from: the plug-ins menu, the editor, the viewer, the command line.
enum OpenPlace : uint8_t { kFromPanels, kFromEditor, kFromViewer, kFromCommandLine };

struct CallScript {
    CallKind kind = kMenuCall;
    OpenPlace place = kFromPanels;
    bool windowOpen = false;   // the editor's and the viewer's services name text
    bool nameGrows = false;    // the name is longer at the second ask than at the first
    bool lineMissing = false;  // OPEN_COMMANDLINE without its record
    Units text;                // the window's file, or the command line after the prefix
    uint8_t tapeStart = 0;  // where in the tape its answers begin
    bool switchLanguage = false;
    int openFrom = OPEN_PLUGINSMENU;
    int guid = 0;  // index into guidOf's table
    size_t structSize = sizeof(OpenInfo);
    MacroScript macro;
};

enum StoredType : uint8_t { kStoredNumber, kStoredString, kStoredData };

struct Stored {
    int type = FST_QWORD;
    unsigned long long number = 0;
    Units text;
    std::string data;
    bool operator==(const Stored& o) const {
        return type == o.type && number == o.number && text == o.text && data == o.data;
    }
    bool operator!=(const Stored& o) const { return !(*this == o); }
};
typedef std::map<Units, Stored> Store;

// One input, read once and replayed by both runs.
struct Script {
    long refusedAllocation = 0;
    bool refusedForGood = false;
    uint8_t startupSize = 0;  // the record's size, by startupSizeOf
    int nullService = 0;      // 1 to 10: the service left null (10 FSF), 11 the module name
    uint8_t fsfSize = 0;
    bool nullCopy = false;
    int fuzzedMessage = -1;
    bool fuzzedNull = false;
    Units fuzzedText;
    int ansiOptions = -1;  // seven bits in the ANSI plug-in's key; -1 none there
    Store store;           // the settings store before the start
    DWORD netResult = 0;
    bool win9x = false;
    bool configure = false;
    uint8_t configureTapeStart = 0;
    int configureGuid = 1;
    size_t configureSize = sizeof(ConfigureInfo);
    bool exitNull = false;

    bool panelRefused = false;
    int panelType = PTYPE_FILEPANEL;
    Flags64 panelFlags = 0;
    size_t selectedNumber = 0, itemsNumber = 0, currentItem = 0;
    DirectoryScript directory;
    std::vector<ItemScript> items;

    std::vector<uint8_t> tape;  // the answers of menus, boxes, dialogs, settings, clipboard
    std::vector<CallScript> calls;
};

// The start-up record's size, in the order of the script's choice.
size_t startupSizeOf(uint8_t choice) {
    const size_t needed = offsetof(PluginStartupInfo, SettingsControl) + sizeof(SettingsControlFn);
    const size_t sizes[] = {sizeof(PluginStartupInfo), needed, needed - 1,
                            offsetof(PluginStartupInfo, SettingsControl), 2 * sizeof(void*),
                            sizeof(size_t), sizeof(PluginStartupInfo) + 16, 0};
    return sizes[choice % 8];
}
size_t fsfSizeOf(uint8_t choice) {
    const size_t needed = offsetof(FarStandardFunctions, CopyToClipboard) + sizeof(CopyToClipboardFn);
    const size_t sizes[] = {sizeof(FarStandardFunctions), needed, needed - 1, sizeof(size_t)};
    return sizes[choice % 4];
}

const Uuid* guidOf(int choice) {
    static const Uuid* const guids[] = {&kPluginMenuItemGuid, &kConfigMenuItemGuid, &kRavelinGuid,
                                        &kUnknownGuid, nullptr, &kProfileMenuGuid};
    return guids[choice % 6];
}

size_t countOf(uint8_t b) {
    if (b < 0xE0) return b % 12;
    static const size_t kHuge[] = {std::numeric_limits<size_t>::max(), size_t(1) << 31,
                                   0x7FFFFFFF, 0x80000001, (size_t(1) << 32) | 2, 100000,
                                   size_t(1) << 20, 0xFFFFFFFF};
    return kHuge[b % 8];
}

MacroValueScript readMacroValue(ByteReader& in, bool nested) {
    static const long long kIntegers[] = {1, 2, 3, 4, 5, 6, 0, -1, 7,
                                          std::numeric_limits<long long>::min(),
                                          std::numeric_limits<long long>::max(),
                                          (1ll << 32) + 1, 2147483648ll, -2147483647ll - 1};
    static const double kNumbers[] = {1, 2, 3, 4, 5, 6, 2.5, 0, -1, NAN, INFINITY, -INFINITY,
                                      1e300, -0.0, 2147483648.0, 9.3e18, 1e-300, 1.0000001};
    MacroValueScript v;
    const uint8_t t = in.byte();
    v.type = t % 12 == 11 ? (t & 0x80 ? -1 : 0x7FFF) : t % 12;
    switch (v.type) {
        case FMVT_INTEGER:
        case FMVT_BOOLEAN:
        case FMVT_POINTER: {
            uint8_t b = in.byte();
            if (b < 0xF0) {
                v.integer = kIntegers[b % (sizeof kIntegers / sizeof *kIntegers)];
            } else {
                unsigned long long bits = 0;
                for (int i = 0; i < 8; ++i) bits = bits << 8 | in.byte();
                v.integer = static_cast<long long>(bits);
            }
            break;
        }
        case FMVT_DOUBLE:
            v.number = kNumbers[in.byte() % (sizeof kNumbers / sizeof *kNumbers)];
            break;
        case FMVT_STRING:
            v.nullString = in.byte() >= 0xF0;
            if (!v.nullString) v.text = readText(in, kProfileNames, false);
            break;
        case FMVT_BINARY:
            v.bytes = in.text(24);
            break;
        case FMVT_ARRAY:
            if (!nested)
                for (int n = in.byte() % 3; n > 0; --n) v.values.push_back(readMacroValue(in, true));
            break;
        default:
            break;
    }
    return v;
}

MacroScript readMacro(ByteReader& in) {
    MacroScript m;
    const uint8_t b = in.byte();
    static const size_t kSizes[] = {sizeof(OpenMacroInfo), sizeof(OpenMacroInfo),
                                    sizeof(OpenMacroInfo), sizeof(OpenMacroInfo) - 1,
                                    offsetof(OpenMacroInfo, Values), sizeof(size_t), 0,
                                    sizeof(OpenMacroInfo) + 8};
    m.structSize = kSizes[b & 7];
    m.valuesMissing = (b & 0x18) == 0x18;
    m.present = (b & 0xE0) != 0xE0;
    const uint8_t count = in.byte();
    const size_t held = count % 5;
    for (size_t i = 0; i < held; ++i) m.values.push_back(readMacroValue(in, false));
    // A count past the array: the host's record says more than it holds.
    m.count = count >= 0xF8 && held > 0 ? std::numeric_limits<size_t>::max() : held;
    return m;
}

Script readScript(ByteReader& in) {
    Script s;
    const uint8_t flags = in.byte();
    if (flags & 0x01) {
        s.refusedAllocation = 1 + ((in.byte() | (in.byte() << 8)) & 0x7FF);
        s.refusedForGood = (flags & 0x02) != 0;
    }
    if (flags & 0x04) {
        const uint8_t r = in.byte();
        s.startupSize = r & 7;
        s.nullService = (r >> 3) & 15;
        if (r & 0x80) {
            const uint8_t f = in.byte();
            s.fsfSize = f & 3;
            s.nullCopy = (f & 4) != 0;
        }
    }
    if (flags & 0x08) {
        const uint8_t id = in.byte();
        s.fuzzedMessage = (id & 0x3F) % 40;
        s.fuzzedNull = (id & 0xC0) == 0xC0;
        s.fuzzedText = readText(in, kProfileNames, false);
    }
    if (flags & 0x10) s.ansiOptions = in.byte() & 0x7F;
    if (flags & 0x20) {
        const uint8_t mask = in.byte();
        for (int i = 0; i < 8; ++i) {
            if (!(mask >> i & 1)) continue;
            const uint8_t v = in.byte();
            Stored value;
            switch (v >> 6) {
                case 1: value.type = FST_STRING; value.text = unitsOf<char16_t>(std::string(v & 7, '1')); break;
                case 2: value.type = FST_DATA; value.data.assign(v & 7, '\1'); break;
                case 3: value.number = 0x100000000ull << (v & 31); break;
                default: value.number = v & 0x3F; break;
            }
            s.store[widen(kOptionNames[i])] = value;
        }
    }
    if (flags & 0x40) {
        const uint8_t m = in.byte();
        static const DWORD kCodes[] = {0, 5, 53, 2114};  // denied, no path, server not started
        s.netResult = kCodes[m & 3];
        s.win9x = (m & 4) != 0;
        s.exitNull = (m & 8) != 0;
    }
    if (flags & 0x80) {
        s.configure = true;
        s.configureTapeStart = in.byte();
        const uint8_t c = in.byte();
        s.configureGuid = c < 0xC0 ? 1 : c % 6;
        static const size_t kSizes[] = {sizeof(ConfigureInfo), offsetof(ConfigureInfo, Guid) + sizeof(void*),
                                        offsetof(ConfigureInfo, Guid) + sizeof(void*) - 1, sizeof(size_t)};
        s.configureSize = c < 0xF0 ? sizeof(ConfigureInfo) : kSizes[c & 3];
    }

    // The panel.
    const uint8_t type = in.byte();
    s.panelRefused = type == 0xFF;
    s.panelType = type < 0xF0 ? PTYPE_FILEPANEL : type & 3;
    static const Flags64 kPanelFlags[] = {0x3123, 0, PFLAGS_PLUGIN, PFLAGS_REALNAMES | PFLAGS_FOCUS,
                                          ~Flags64(0), PFLAGS_PANELLEFT};
    s.panelFlags = kPanelFlags[in.byte() % 6];
    s.selectedNumber = countOf(in.byte());
    s.itemsNumber = countOf(in.byte());
    s.currentItem = countOf(in.byte());
    s.directory.sizeAnswer = in.byte();
    s.directory.fillAnswer = in.byte();
    s.directory.place = readPlace(in);
    s.directory.name = readText(in, kFolders, true);
    for (int n = in.byte() % 9; n > 0; --n) {
        ItemScript item;
        item.name = readText(in, kNames, false);
        const uint8_t f = in.byte();
        item.flags = (f & 1 ? Flags64(PPIF_SELECTED) : 0) | (f & 2 ? Flags64(PPIF_PARENT) : 0);
        item.attributes = f & 4 ? 0x10 : 0x20;
        item.firstAnswer = in.byte();
        item.laterAnswer = in.byte();
        item.place = readPlace(in);
        s.items.push_back(item);
    }

    for (int n = in.byte() % 48; n > 0; --n) s.tape.push_back(in.byte());

    const uint8_t calls = in.byte();
    for (int n = calls % 4 + 1; n > 0; --n) {
        CallScript call;
        const uint8_t k = in.byte();
        call.kind = static_cast<CallKind>(k % kCallKinds);
        call.switchLanguage = (k & 0x10) != 0;
        call.tapeStart = in.byte();
        if (call.kind == kMenuCall && (k & 0x60)) {
            call.place = static_cast<OpenPlace>(k >> 5 & 3);
            const uint8_t w = in.byte();
            call.windowOpen = (w & 0x80) == 0;
            call.nameGrows = (w & 0x40) != 0;
            call.lineMissing = (w & 0x20) != 0;
            call.text = call.place == kFromCommandLine ? readText(in, kLineTexts, false)
                                                       : readText(in, kFolders, true);
        }
        if (call.kind == kMacroCall) {
            call.openFrom = OPEN_FROMMACRO;
            call.macro = readMacro(in);
        } else if (call.kind == kOddOpen) {
            static const int kFrom[] = {OPEN_PLUGINSMENU, OPEN_FROMMACRO, OPEN_LEFTDISKMENU,
                                        OPEN_COMMANDLINE, OPEN_RIGHTDISKMENU, 77, -1, 2};
            const uint8_t o = in.byte();
            call.openFrom = kFrom[o & 7];
            call.guid = (o >> 3) % 6;
            static const size_t kSizes[] = {sizeof(OpenInfo), offsetof(OpenInfo, Data),
                                            offsetof(OpenInfo, Guid) + sizeof(void*),
                                            offsetof(OpenInfo, Guid) + sizeof(void*) - 1,
                                            offsetof(OpenInfo, Data) + sizeof(intptr_t) - 1,
                                            sizeof(size_t), 0, sizeof(OpenInfo) + 8};
            call.structSize = kSizes[in.byte() & 7];
            call.macro = readMacro(in);
        }
        s.calls.push_back(call);
    }

    // Panels of other kinds: the temporary panel of the find results (a plug-in's, real names,
    // the folder "", each name a full path) and its safe mode without real names.
    const uint8_t kind = in.byte();
    if (kind & 1) {
        const Units& folder = s.directory.name;
        const Units joint = !folder.empty() && folder.back() == u'\\' ? u"" : u"\\";
        for (ItemScript& item : s.items)
            if (!(item.flags & PPIF_PARENT)) item.name = folder + joint + item.name;
        s.directory.name.clear();
    }
    if (kind & 2) s.panelFlags = 0x3923;  // FOCUS | VISIBLE | PLUGIN | ... | REALNAMES
    if (kind & 4) s.panelFlags = 0x3903;  // the same without REALNAMES
    return s;
}

// ---- the host's side of one run --------------------------------------------------------------

struct SettingsHandle {
    HANDLE handle;
    Store work;  // committed at SCTL_FREE
    std::vector<Units> sets;
    bool freed = false;
};

struct Run {
    Script* script = nullptr;
    bool switched = false;
    size_t answer = 0;
    std::vector<std::vector<Units>> phases;
    std::vector<std::vector<Units>> writes;  // per phase, the values committed
    Store store;
    std::vector<std::unique_ptr<SettingsHandle>> settings;
    int handlesMade = 0;
    // The dialog open now.
    HANDLE dialog = nullptr;
    bool dialogOpen = false, dialogRan = false;
    std::vector<int> dialogTypes;
    std::vector<intptr_t> dialogStates;
    // The panel as read since the last FCTL_GETPANELINFO.
    std::map<size_t, int> asks;
    std::vector<std::unique_ptr<char16_t[]>> outside;  // texts of the host's own, lent by answers
    std::unique_ptr<char16_t[]> message;               // GetMsg's answer, until the next call
    Units offered;  // the last text handed to the clipboard or the command line in this phase
    int menus = 0;  // shown in this phase
    bool ready = false;  // the start-up record lent every service
    const CallScript* call = nullptr;  // the entry point's call now
    int openFrom = 0;                  // where OpenW was called from now
};

Run* gRun = nullptr;

// The menus a phase answers before every further one is left by Esc.
constexpr int kMenusPerPhase = 16;

// Every service starts here: GetMsg's last text is gone from now on.
void enterHost() { gRun->message.reset(); }

void note(const Units& text) {
    if (!gRun->phases.empty()) gRun->phases.back().push_back(text);
}

// ECTL_GETFILENAME / VCTL_GETFILENAME: the name's length with its zero, copied only into a
// buffer that holds it; a name that grew between the asks is longer at the second.
intptr_t windowName(bool editor, intptr_t command, intptr_t size, void* buffer) {
    enterHost();
    const CallScript* call = gRun->call;
    note(editor ? u"editor name" : u"viewer name");
    if (command != (editor ? intptr_t(ECTL_GETFILENAME) : intptr_t(VCTL_GETFILENAME))) return 0;
    if (!call || !call->windowOpen) return 0;
    Units name = call->text;
    if (call->nameGrows && buffer) name += u"-longer";
    const intptr_t needed = static_cast<intptr_t>(name.size() + 1);
    if (buffer && size >= needed) {
        memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    } else if (buffer) {
        FUZZ_CHECK(size > 0);  // a buffer comes with its size
    }
    return needed;
}
intptr_t WINAPI editorControl(intptr_t id, EDITOR_CONTROL_COMMANDS command, intptr_t size,
                              void* buffer) {
    FUZZ_CHECK(id == -1);
    return windowName(true, command, size, buffer);
}
intptr_t WINAPI viewerControl(intptr_t id, VIEWER_CONTROL_COMMANDS command, intptr_t size,
                              void* buffer) {
    FUZZ_CHECK(id == -1);
    return windowName(false, command, size, buffer);
}

uint8_t nextAnswer() {
    const std::vector<uint8_t>& tape = gRun->script->tape;
    if (tape.empty()) return 0;
    return tape[gRun->answer++ % tape.size()];
}

int pick(int choices) { return static_cast<int>(nextAnswer() % (choices + 3)) - 1; }

// A text the binding hands over, at most max units and terminated.
Units lent(const WCHAR* text, size_t max) {
    FUZZ_CHECK(text);
    size_t n = 0;
    while (text[n]) {
        ++n;
        FUZZ_CHECK(n <= max);
    }
    return Units(text, n);
}

void checkOurs(const Uuid* pluginId) { FUZZ_CHECK(pluginId && sameGuid(*pluginId, kRavelinGuid)); }

Units number(unsigned long long value) { return widen(std::to_string(value)); }

char16_t* outsideText(const Units& text) {
    std::unique_ptr<char16_t[]> copy(new char16_t[text.size() + 1]);
    memcpy(copy.get(), text.data(), text.size() * 2);
    copy[text.size()] = 0;
    gRun->outside.push_back(std::move(copy));
    return gRun->outside.back().get();
}

const WCHAR* WINAPI getMsg(const Uuid* pluginId, intptr_t id) {
    enterHost();
    checkOurs(pluginId);
    static const char16_t* const kTexts[] = {
        u"Ravelin", u"&Clipboard", u"Command &line", u"OK", u"Cancel", u"Sources", u"Registry",
        u"Network", u"config.xml", u"Hidden", u"System", u"First match", u"Error", u"Go on?",
        u"Next", u"Stop", u"Listing failed", u"Turn it off", u"", u"%d of %d failed",
        u"All failed", u"Not local", u"Admin share", u"Clipboard busy", u"No share holds %1",
        u"nearest %1 at %2", u"Only hidden ones hold %1", u"Only special ones hold %1",
        u"%1 unread: %2", u"%1 is not local", u"F3 preview", u"... and %d more", u"DNS name",
        u"config.xml unreadable"};
    const Script& s = *gRun->script;
    Units text;
    if (id == s.fuzzedMessage) {
        if (s.fuzzedNull) return nullptr;
        text = s.fuzzedText;
    } else if (id == 0 && gRun->switched) {
        text = u"\u0420\u0430\u0432\u0435\u043B\u0438\u043D";
    } else if (id >= 0 && id < static_cast<intptr_t>(sizeof kTexts / sizeof *kTexts)) {
        text = kTexts[id];
    }
    gRun->message.reset(new char16_t[text.size() + 1]);
    memcpy(gRun->message.get(), text.data(), text.size() * 2);
    gRun->message[text.size()] = 0;
    return gRun->message.get();
}

// What GetMsg gives for the title now, up to its first zero.
Units titleNow() {
    const Script& s = *gRun->script;
    Units text = s.fuzzedMessage == 0 ? (s.fuzzedNull ? Units() : s.fuzzedText)
                 : gRun->switched     ? Units(u"\u0420\u0430\u0432\u0435\u043B\u0438\u043D")
                                      : Units(u"Ravelin");
    return text.substr(0, text.find(char16_t(0)));
}

intptr_t WINAPI menu(const Uuid* pluginId, const Uuid* id, intptr_t, intptr_t, intptr_t,
                     Flags64 flags, const WCHAR* title, const WCHAR* bottom, const WCHAR* help,
                     const FarKey* breakKeys, intptr_t* breakCode, const FarMenuItem* items,
                     size_t count) {
    enterHost();
    checkOurs(pluginId);
    FUZZ_CHECK(id && (sameGuid(*id, kProfileMenuGuid) || sameGuid(*id, kPreviewMenuGuid)));
    FUZZ_CHECK(count >= 1 && count < 64 && items);
    Units shown = Units(sameGuid(*id, kProfileMenuGuid) ? u"menu " : u"preview ") +
                  lent(title, 0x7FFF) + u"|" + lent(bottom, 0x7FFF) + u"|" + lent(help, 63) +
                  u"|" + number(flags);
    for (size_t i = 0; i < count; ++i)
        shown += u"|" + lent(items[i].Text, 1 << 20) + u"/" + number(items[i].Flags);  // whole
    int keys = 0;
    for (const FarKey* key = breakKeys; key && key->VirtualKeyCode; ++key) {
        FUZZ_CHECK(++keys < 8);
        shown += u"|key " + number(key->VirtualKeyCode);
    }
    note(shown);
    // A user who goes from the menu to the preview and back leaves by Esc in the end.
    if (++gRun->menus > kMenusPerPhase) {
        if (breakCode) *breakCode = -1;
        return -1;
    }
    const int chosen = pick(static_cast<int>(count));
    const uint8_t b = nextAnswer();
    if (breakCode) {
        static const intptr_t kOdd[] = {1, -2, 0x7FFFFFFF, static_cast<intptr_t>(1ll << 32)};
        *breakCode = b % 4 == 0 && keys ? 0 : b % 4 == 3 ? kOdd[(b >> 2) % 4] : -1;
    }
    return chosen;
}

intptr_t WINAPI message(const Uuid* pluginId, const Uuid* id, Flags64 flags, const WCHAR* help,
                        const WCHAR* const* lines, size_t count, intptr_t buttons) {
    enterHost();
    checkOurs(pluginId);
    FUZZ_CHECK(id);
    FUZZ_CHECK(lines && count >= 1 && count < 64 && buttons >= 0 &&
               static_cast<size_t>(buttons) <= count);
    Units shown = u"box " + number(buttons) + u"|" + lent(help, 63) + u"|" + number(flags);
    for (size_t i = 0; i < count; ++i) {
        const Units line = lent(lines[i], 0x7FFF);
        // Every line but the buttons fits the 69 characters of an 80-column console.
        if (i < count - static_cast<size_t>(buttons)) {
            size_t characters = 0;
            for (char16_t unit : line)
                if (unit < 0xDC00 || unit > 0xDFFF) ++characters;
            FUZZ_CHECK(characters <= 69);
        }
        shown += u"|" + line;
    }
    note(shown);
    return pick(static_cast<int>(buttons));
}

HANDLE WINAPI dialogInit(const Uuid* pluginId, const Uuid* id, intptr_t, intptr_t, intptr_t,
                         intptr_t, const WCHAR* help, const FarDialogItem* items, size_t count,
                         intptr_t, Flags64, DialogProcFn, void*) {
    enterHost();
    checkOurs(pluginId);
    FUZZ_CHECK(id && sameGuid(*id, kOptionsDialogGuid));
    FUZZ_CHECK(!gRun->dialogOpen);
    FUZZ_CHECK(items && count >= 1 && count < 64);
    Units shown = u"dialog|" + lent(help, 63);
    gRun->dialogTypes.clear();
    gRun->dialogStates.clear();
    for (size_t i = 0; i < count; ++i) {
        const FarDialogItem& item = items[i];
        FUZZ_CHECK(item.Type == DI_TEXT || item.Type == DI_DOUBLEBOX || item.Type == DI_BUTTON ||
                   item.Type == DI_CHECKBOX);
        shown += u"|" + number(item.Type) + u" " + lent(item.Data, 1 << 20) + u"/" + number(item.Flags);
        if (item.Type == DI_CHECKBOX) shown += u" " + number(item.Selected);
        gRun->dialogTypes.push_back(item.Type);
        gRun->dialogStates.push_back(item.Type == DI_CHECKBOX ? item.Selected : 0);
    }
    note(shown);
    const uint8_t b = nextAnswer();
    if (b % 8 == 6) return INVALID_HANDLE_VALUE;
    if (b % 8 == 7) return nullptr;
    gRun->dialog = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0xD1A10000 + ++gRun->handlesMade));
    gRun->dialogOpen = true;
    gRun->dialogRan = false;
    return gRun->dialog;
}

intptr_t WINAPI dialogRun(HANDLE dialog) {
    enterHost();
    FUZZ_CHECK(gRun->dialogOpen && dialog == gRun->dialog && !gRun->dialogRan);
    gRun->dialogRan = true;
    note(u"run");
    return pick(static_cast<int>(gRun->dialogTypes.size()));
}

intptr_t WINAPI sendDlgMessage(HANDLE dialog, intptr_t message, intptr_t param1, void*) {
    enterHost();
    FUZZ_CHECK(gRun->dialogOpen && dialog == gRun->dialog && gRun->dialogRan);
    FUZZ_CHECK(message == DM_GETCHECK);
    FUZZ_CHECK(param1 >= 0 && static_cast<size_t>(param1) < gRun->dialogTypes.size() &&
               gRun->dialogTypes[param1] == DI_CHECKBOX);
    note(u"check " + number(param1));
    const uint8_t b = nextAnswer();
    if (b < 0xF0) return (gRun->dialogStates[param1] == BSTATE_CHECKED) != (b & 1) ? BSTATE_CHECKED
                                                                                 : BSTATE_UNCHECKED;
    static const intptr_t kOdd[] = {BSTATE_3STATE, -1, 77, static_cast<intptr_t>((1ll << 32) | 1)};
    return kOdd[b % 4];
}

void WINAPI dialogFree(HANDLE dialog) {
    enterHost();
    FUZZ_CHECK(gRun->dialogOpen && dialog == gRun->dialog);
    gRun->dialogOpen = false;  // not shown, as a settings handle's free is not
}

// ---- the panel -------------------------------------------------------------------------------

// A block the binding lends, filled as the host would and then some: every byte of its size
// is written, so a block shorter than the binding says is ASan's to report.
WCHAR* placeName(unsigned char* block, size_t size, size_t recordSize, const Units& name,
                 Place place) {
    WCHAR* text = reinterpret_cast<WCHAR*>(block + recordSize);
    const size_t room = size > recordSize ? (size - recordSize) / 2 : 0;
    const size_t n = name.size() < room ? name.size() : room;
    if (place == kInBlock || place == kUnterminated) memcpy(text, name.data(), n * 2);
    if (place == kInBlock && n < room) text[n] = 0;
    switch (place) {
        case kInBlock:
        case kUnterminated: return room ? text : nullptr;
        case kNull: return nullptr;
        case kOutside: return outsideText(name);
        case kAtRecord: return reinterpret_cast<WCHAR*>(block);
        case kAtEnd: return reinterpret_cast<WCHAR*>(block + (size & ~size_t(1)));
        case kLastUnit:
        case kPlaces: break;
    }
    return size >= 2 ? reinterpret_cast<WCHAR*>(block + ((size - 2) & ~size_t(1))) : nullptr;
}

intptr_t directoryAnswer(intptr_t param1, void* param2) {
    const DirectoryScript& d = gRun->script->directory;
    const size_t needed = sizeof(FarPanelDirectory) + (d.name.size() + 3) * 2;
    if (!param2) {
        static const intptr_t kOdd[] = {0, -1, sizeof(FarPanelDirectory) - 1,
                                        sizeof(FarPanelDirectory), intptr_t(1) << 31,
                                        std::numeric_limits<intptr_t>::max() / 2, 0x10000};
        const uint8_t b = d.sizeAnswer;
        if (b < 0x80) return static_cast<intptr_t>(needed);
        if (b < 0xA0) return static_cast<intptr_t>(needed) + (b & 0x1F);  // more than it writes
        if (b < 0xC0) return static_cast<intptr_t>(needed) - 2 * (b & 0x1F);  // less than it needs
        return kOdd[b % 7];
    }
    FUZZ_CHECK(param1 >= static_cast<intptr_t>(sizeof(FarPanelDirectory)));
    FarPanelDirectory* dir = static_cast<FarPanelDirectory*>(param2);
    FUZZ_CHECK(dir->StructSize == sizeof(FarPanelDirectory));
    const size_t size = static_cast<size_t>(param1);
    const uint8_t b = d.fillAnswer;
    const bool fits = size >= needed;
    // 0: as the host does (written when it fits); 1: written anyway, the block's size answered;
    // 2: written anyway; 3: 0, nothing written; 4: one past the block; 5: 1.
    const int mode = b < 0x80 ? 0 : b % 6;
    unsigned char* block = static_cast<unsigned char*>(param2);
    memset(block, 0x41, size);  // no zero unit but the ones written
    if (mode == 3 || (mode == 0 && !fits) || (mode == 4 && !fits)) {
        dir->StructSize = sizeof(FarPanelDirectory);
        return mode == 3 ? 0 : mode == 4 ? param1 + 1 : static_cast<intptr_t>(needed);
    }
    memset(block, 0, sizeof(FarPanelDirectory));
    dir->StructSize = sizeof(FarPanelDirectory);
    WCHAR* name = placeName(block, size, sizeof(FarPanelDirectory), d.name, d.place);
    dir->Name = name;
    // Param and File: empty texts after the name, where there is room.
    WCHAR* after = reinterpret_cast<WCHAR*>(block + sizeof(FarPanelDirectory)) + d.name.size() + 1;
    if (fits && d.place == kInBlock) {
        after[0] = after[1] = 0;
        dir->Param = after;
        dir->File = after + 1;
    }
    switch (mode) {
        case 1: return param1;
        case 4: return param1 + 1;
        case 5: return 1;
        default: return static_cast<intptr_t>(needed);
    }
}

// One answer of FCTL_GETSELECTEDPANELITEM. The answer's byte: its low three bits the kind, the
// rest a parameter.
intptr_t itemAnswer(size_t index, FarGetPluginPanelItem* get) {
    FUZZ_CHECK(get && get->StructSize == sizeof(FarGetPluginPanelItem));
    FUZZ_CHECK(get->Item && get->Size > 0);
    const std::vector<ItemScript>& items = gRun->script->items;
    if (index >= items.size()) return 0;
    const ItemScript& item = items[index];
    const int ask = gRun->asks[index]++;
    const uint8_t b = ask == 0 ? item.firstAnswer : item.laterAnswer;
    const size_t needed = sizeof(PluginPanelItem) + (item.name.size() + 1) * 2;
    const size_t size = get->Size;
    unsigned char* block = reinterpret_cast<unsigned char*>(get->Item);
    memset(block, 0x41, size);
    const bool fits = size >= needed;
    int mode = b & 7;
    if (mode <= 2) mode = 0;
    // 0: as the host does; 3: written anyway, the block's size answered; 4: less than a record;
    // 5: more than the block, whatever it is; 6: far more than any item; 7: about the size.
    const bool write = mode == 3 || ((mode == 0 || mode == 7) && fits);
    if (write && size >= sizeof(PluginPanelItem)) {
        PluginPanelItem* record = get->Item;
        memset(record, 0, sizeof *record);
        record->FileName = placeName(block, size, sizeof(PluginPanelItem), item.name, item.place);
        record->AlternateFileName = nullptr;
        record->Flags = item.flags;
        record->FileAttributes = item.attributes;
        record->NumberOfLinks = 1;
    }
    static const intptr_t kSmall[] = {0, -1, sizeof(PluginPanelItem) - 1, 1};
    static const intptr_t kHuge[] = {(intptr_t(1) << 20) + 1, intptr_t(1) << 30,
                                     std::numeric_limits<intptr_t>::max(), intptr_t(1) << 40};
    switch (mode) {
        case 3: return static_cast<intptr_t>(size);
        case 4: return kSmall[(b >> 3) % 4];
        case 5: return static_cast<intptr_t>(size) + 2 + (b >> 3);
        case 6: return kHuge[(b >> 3) % 4];
        case 7: return static_cast<intptr_t>(needed) + static_cast<int8_t>(b) / 8;
        default: return static_cast<intptr_t>(needed);
    }
}

intptr_t WINAPI panelControl(HANDLE panel, FILE_CONTROL_COMMANDS command, intptr_t param1,
                             void* param2) {
    enterHost();
    FUZZ_CHECK(panel == panelActive());
    const Script& s = *gRun->script;
    switch (command) {
        case FCTL_GETPANELINFO: {
            note(u"panel info");
            gRun->asks.clear();
            PanelInfo* info = static_cast<PanelInfo*>(param2);
            FUZZ_CHECK(info && info->StructSize == sizeof(PanelInfo));
            if (s.panelRefused) return 0;
            memset(info, 0x5A, sizeof *info);
            info->StructSize = sizeof(PanelInfo);
            info->PluginHandle = nullptr;
            info->OwnerGuid = Uuid();
            info->Flags = s.panelFlags;
            info->ItemsNumber = s.itemsNumber;
            info->SelectedItemsNumber = s.selectedNumber;
            info->CurrentItem = s.currentItem;
            info->TopPanelItem = 0;
            info->ViewMode = 2;
            info->PanelType = static_cast<PANELINFOTYPE>(s.panelType);
            info->SortMode = 1;
            return 1;
        }
        case FCTL_GETPANELDIRECTORY:
            note(u"directory " + number(static_cast<unsigned long long>(param1)) +
                 (param2 ? u"" : u" size"));
            return directoryAnswer(param1, param2);
        case FCTL_GETSELECTEDPANELITEM: {
            FarGetPluginPanelItem* get = static_cast<FarGetPluginPanelItem*>(param2);
            note(u"item " + number(static_cast<unsigned long long>(param1)) + u" " +
                 number(get ? get->Size : 0));
            return itemAnswer(static_cast<size_t>(param1), get);
        }
        case FCTL_INSERTCMDLINE:
        case FCTL_SETCMDLINE: {
            const Units text = lent(static_cast<const WCHAR*>(param2), 1 << 24);
            FUZZ_CHECK(!text.empty());  // nothing to put there asks nothing
            // Only unc: replaces the line, the one the host emptied; elsewhere what the user
            // typed stays.
            FUZZ_CHECK((command == FCTL_SETCMDLINE) == (gRun->openFrom == OPEN_COMMANDLINE));
            note(u"command line " + text);
            gRun->offered = text;
            return 1;
        }
        default:
            note(u"control " + number(command));
            return 0;
    }
}

BOOL WINAPI copyToClipboard(FARCLIPBOARD_TYPE type, const WCHAR* text) {
    enterHost();
    FUZZ_CHECK(type == FCT_STREAM);
    const Units copied = lent(text, 1 << 24);
    FUZZ_CHECK(!copied.empty());
    const bool taken = nextAnswer() % 4 != 3;
    note(u"clipboard " + copied + (taken ? u"" : u" (busy)"));
    gRun->offered = copied;
    return taken;
}

// ---- the settings store ----------------------------------------------------------------------

SettingsHandle* openHandle(HANDLE handle) {
    for (auto& h : gRun->settings)
        if (h->handle == handle && !h->freed) return h.get();
    return nullptr;
}

intptr_t WINAPI settingsControl(HANDLE handle, FAR_SETTINGS_CONTROL_COMMANDS command,
                                intptr_t param1, void* param2) {
    enterHost();
    const uint8_t b = nextAnswer();
    if (command == SCTL_CREATE) {
        FUZZ_CHECK(handle == INVALID_HANDLE_VALUE && param1 == PSL_ROAMING);
        FarSettingsCreate* create = static_cast<FarSettingsCreate*>(param2);
        FUZZ_CHECK(create && create->StructSize == sizeof(FarSettingsCreate));
        FUZZ_CHECK(sameGuid(create->Guid, kRavelinGuid));
        note(u"settings create");
        // 0 to 3: a handle; 4: refused; 5: "done" with no handle; 6: a null handle; 7: refused
        // with a handle written all the same.
        const int mode = b % 8;
        if (mode == 4) return 0;
        if (mode == 5) return 1;
        HANDLE made = mode == 6 ? nullptr
                                : reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x5E770000 + ++gRun->handlesMade));
        create->Handle = made;
        if (mode == 7) return 0;
        std::unique_ptr<SettingsHandle> open(new SettingsHandle);
        open->handle = made;
        open->work = gRun->store;
        gRun->settings.push_back(std::move(open));
        return 1;
    }
    SettingsHandle* open = openHandle(handle);
    FUZZ_CHECK(open);  // every other call names a handle the host gave and has not freed
    // A free is not shown: a call abandoned for want of memory frees what it opened too.
    if (command == SCTL_FREE) {
        open->freed = true;
        if (b % 4 == 3) return 0;  // refused: nothing committed
        gRun->store = open->work;
        if (!gRun->writes.empty())
            for (const Units& set : open->sets) gRun->writes.back().push_back(set);
        return 1;
    }
    if (command == SCTL_DELETE) {
        // Values a refused import had stored are taken back.
        const FarSettingsValue* value = static_cast<const FarSettingsValue*>(param2);
        FUZZ_CHECK(value && value->StructSize == sizeof(FarSettingsValue) && value->Root == 0);
        const Units name = lent(value->Value, 63);
        bool known = false;
        for (const char* option : kOptionNames) known = known || name == widen(option);
        FUZZ_CHECK(known);
        note(u"settings delete " + name);
        if (b % 4 == 3) return 0;
        if (!open->work.erase(name)) return 0;
        std::vector<Units> kept;
        for (const Units& set : open->sets)
            if (set.compare(0, name.size() + 1, name + u"=") != 0) kept.push_back(set);
        open->sets = kept;
        return 1;
    }
    FUZZ_CHECK(command == SCTL_GET || command == SCTL_SET);
    FarSettingsItem* item = static_cast<FarSettingsItem*>(param2);
    FUZZ_CHECK(item && item->StructSize == sizeof(FarSettingsItem) && item->Root == 0);
    FUZZ_CHECK(item->Type == FST_QWORD);
    const Units name = lent(item->Name, 63);
    bool known = false;
    for (const char* option : kOptionNames) known = known || name == widen(option);
    FUZZ_CHECK(known);
    if (command == SCTL_SET) {
        FUZZ_CHECK(item->Number == 0 || item->Number == 1);
        const Units set = name + u"=" + number(item->Number);
        note(u"settings set " + set);
        if (b % 4 == 3) return 0;
        Stored value;
        value.number = item->Number;
        open->work[name] = value;
        open->sets.push_back(set);
        return 1;
    }
    note(u"settings get " + name);
    // 0 to 3: as the store holds it; 4: refused; 5: "done", nothing written; 6: a number of
    // the host's; 7: "done" with a text of another type written.
    switch (b % 8) {
        case 4: return 0;
        case 5: return 1;
        case 6: item->Number = b; return 1;
        case 7:
            item->Type = FST_STRING;
            item->String = outsideText(u"1");
            return 1;
        default: break;
    }
    auto found = open->work.find(name);
    if (found == open->work.end() || found->second.type != FST_QWORD) return 0;
    item->Number = found->second.number;
    return 1;
}

// ---- one life ----------------------------------------------------------------------------------

struct Outcome {
    std::vector<std::vector<Units>> phases;
    std::vector<std::vector<Units>> writes;
    std::vector<int> macroAnswered;  // per phase: 0 none asked, 1 null, 2 a text
    std::vector<Units> macroTexts;
};

void setUpMachine(const Script& s) {
    if (freshShareMachineNowAndThen()) {
        standin::setMprConnection("Z:", u"\\\\SRV\\SHARE");
        standin::setNetShares({{u"DATA", 0, u"C:\\Data"}, {u"HID$", 0, u"C:\\Hid"},
                               {u"IPC$", 3, u""}, {u"ADMIN$", 0x80000000u, u"C:\\"},
                               {u"\u041E\u0442\u0447\u0451\u0442\u044B", 0,
                                u"C:\\Data\\\u041E\u0442\u0447\u0451\u0442\u044B"}});
    }
    standin::setPlatform(s.win9x ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT,
                         s.win9x ? 4 : 5, s.win9x ? 10 : 1);
    standin::regDeleteTree(HKEY_CURRENT_USER, kAnsiSettingsKey);
    if (s.ansiOptions >= 0)
        for (int i = 0; i < 7; ++i)
            standin::regSetDword(HKEY_CURRENT_USER, kAnsiSettingsKey, kOptionNames[i],
                                 s.ansiOptions >> i & 1);
    standin::setNetResult(s.netResult);
}

void beginPhase(Run& run, uint8_t tapeStart) {
    run.phases.emplace_back();
    run.writes.emplace_back();
    run.answer = tapeStart;  // each phase its own answers, so that a shorter phase shifts none
    run.offered.clear();
    run.menus = 0;
}

// After each entry point: no text of GetMsg outlives it, no dialog or settings handle stays.
void endPhase(Run& run, int comStarts) {
    run.message.reset();
    FUZZ_CHECK(!run.dialogOpen);
    for (auto& h : run.settings) FUZZ_CHECK(h->freed);
    checkNothingHeld(comStarts);
}

// A block of exactly size bytes (at least the StructSize field), holding record's first bytes.
std::unique_ptr<unsigned char[]> recordBlock(const void* record, size_t recordSize, size_t size) {
    const size_t bytes = size < sizeof(size_t) ? sizeof(size_t) : size;
    std::unique_ptr<unsigned char[]> block(new unsigned char[bytes]);
    memset(block.get(), 0, bytes);
    memcpy(block.get(), record, bytes < recordSize ? bytes : recordSize);
    memcpy(block.get(), &size, sizeof size);
    return block;
}

// The host's values of a macro's call, every array exactly as long as it says.
struct MacroValues {
    std::vector<std::unique_ptr<FarMacroValue[]>> arrays;
    std::vector<std::unique_ptr<char16_t[]>> strings;
    std::vector<std::unique_ptr<char[]>> bytes;
    std::unique_ptr<unsigned char[]> record;

    FarMacroValue* make(const std::vector<MacroValueScript>& values) {
        if (values.empty()) return nullptr;
        std::unique_ptr<FarMacroValue[]> array(new FarMacroValue[values.size()]);
        for (size_t i = 0; i < values.size(); ++i) {
            const MacroValueScript& v = values[i];
            FarMacroValue& out = array[i];
            memset(&out, 0, sizeof out);
            out.Type = static_cast<FARMACROVARTYPE>(v.type);
            switch (v.type) {
                case FMVT_INTEGER: out.Value.Integer = v.integer; break;
                case FMVT_BOOLEAN: out.Value.Boolean = v.integer; break;
                case FMVT_POINTER: out.Value.Pointer = reinterpret_cast<void*>(static_cast<intptr_t>(v.integer)); break;
                case FMVT_DOUBLE: out.Value.Double = v.number; break;
                case FMVT_STRING: {
                    if (v.nullString) break;
                    std::unique_ptr<char16_t[]> text(new char16_t[v.text.size() + 1]);
                    memcpy(text.get(), v.text.data(), v.text.size() * 2);
                    text[v.text.size()] = 0;
                    out.Value.String = text.get();
                    strings.push_back(std::move(text));
                    break;
                }
                case FMVT_BINARY: {
                    std::unique_ptr<char[]> data(new char[v.bytes.size() + 1]);
                    memcpy(data.get(), v.bytes.data(), v.bytes.size());
                    out.Value.Binary.Data = data.get();
                    out.Value.Binary.Size = v.bytes.size();
                    bytes.push_back(std::move(data));
                    break;
                }
                case FMVT_ARRAY:
                    out.Value.Array.Values = make(v.values);
                    out.Value.Array.Count = v.values.size();
                    break;
                default: break;
            }
        }
        arrays.push_back(std::move(array));
        return arrays.back().get();
    }

    const OpenMacroInfo* info(const MacroScript& m) {
        if (!m.present) return nullptr;
        OpenMacroInfo full;
        full.StructSize = m.structSize;
        full.Count = m.count;
        full.Values = m.valuesMissing ? nullptr : make(m.values);
        record = recordBlock(&full, sizeof full, m.structSize);
        return reinterpret_cast<const OpenMacroInfo*>(record.get());
    }
};

// The macro's answer, read and given back through its callback: 2 a text, 1 none. Its values:
// the text and the number of items not converted, 8-aligned.
int takeMacroAnswer(HANDLE answer, Units& text) {
    if (!answer) return 1;
    FUZZ_CHECK(answer != INVALID_HANDLE_VALUE);
    FarMacroCall* call = static_cast<FarMacroCall*>(answer);
    FUZZ_CHECK(call->StructSize == sizeof(FarMacroCall));
    FUZZ_CHECK(call->Count == 2 && call->Values);
    FUZZ_CHECK(reinterpret_cast<uintptr_t>(call->Values) % alignof(FarMacroValue) == 0);
    FUZZ_CHECK(call->Values[0].Type == FMVT_STRING);
    FUZZ_CHECK(call->Values[1].Type == FMVT_INTEGER && call->Values[1].Value.Integer >= 0);
    text = lent(call->Values[0].Value.String, 1 << 24);
    FUZZ_CHECK(call->Callback);
    call->Callback(call->CallbackData, call->Values, call->Count);
    return 2;
}

Outcome live(Script& s, bool refuse) {
    setUpMachine(s);
    Run run;
    run.script = &s;
    run.store = s.store;
    gRun = &run;
    Outcome outcome;

    versionRecord() = OSVERSIONINFOA();  // read anew for this machine
    const long blocks = standin::liveHeapBlocks();
    const int comStarts = standin::coInitializeCalls() - standin::coUninitializeCalls();
    if (refuse) standin::failHeapAllocation(s.refusedAllocation, s.refusedForGood);

    wideModuleLoad();
    GlobalInfo global;
    memset(&global, 0xCC, sizeof global);
    GetGlobalInfoW(&global);
    FUZZ_CHECK(global.StructSize == sizeof(GlobalInfo) && sameGuid(global.Guid, kRavelinGuid));
    FUZZ_CHECK(lent(global.Title, 64) == u"Ravelin");

    // The start-up: the record and its functions are the host's only during the call.
    {
        beginPhase(run, 0);
        FarStandardFunctions fsf;
        memset(&fsf, 0, sizeof fsf);
        const size_t fsfSize = fsfSizeOf(s.fsfSize);
        fsf.CopyToClipboard = s.nullCopy ? nullptr : &copyToClipboard;
        std::unique_ptr<unsigned char[]> fsfBlock = recordBlock(&fsf, sizeof fsf, fsfSize);
        const Units name = widen(moduleFolder()) + u"/Ravelin3.dll";
        std::unique_ptr<char16_t[]> moduleName(new char16_t[name.size() + 1]);
        memcpy(moduleName.get(), name.c_str(), (name.size() + 1) * 2);

        PluginStartupInfo info;
        memset(&info, 0, sizeof info);
        info.ModuleName = s.nullService == 11 ? nullptr : moduleName.get();
        info.Menu = &menu;
        info.Message = &message;
        info.GetMsg = &getMsg;
        info.PanelControl = &panelControl;
        info.EditorControl = &editorControl;
        info.ViewerControl = &viewerControl;
        info.DialogInit = &dialogInit;
        info.DialogRun = &dialogRun;
        info.DialogFree = &dialogFree;
        info.SendDlgMessage = &sendDlgMessage;
        info.SettingsControl = &settingsControl;
        info.FSF = reinterpret_cast<const FarStandardFunctions*>(fsfBlock.get());
        switch (s.nullService) {
            case 1: info.Menu = nullptr; break;
            case 2: info.Message = nullptr; break;
            case 3: info.GetMsg = nullptr; break;
            case 4: info.PanelControl = nullptr; break;
            case 5: info.DialogInit = nullptr; break;
            case 6: info.DialogRun = nullptr; break;
            case 7: info.DialogFree = nullptr; break;
            case 8: info.SendDlgMessage = nullptr; break;
            case 9: info.SettingsControl = nullptr; break;
            case 10: info.FSF = nullptr; break;
            default: break;
        }
        const size_t size = startupSizeOf(s.startupSize);
        const size_t needed = offsetof(PluginStartupInfo, SettingsControl) + sizeof(SettingsControlFn);
        const size_t fsfNeeded = offsetof(FarStandardFunctions, CopyToClipboard) + sizeof(CopyToClipboardFn);
        const bool everyService = s.nullService < 1 || s.nullService > 10;  // 11: no module name
        run.ready = size >= needed && everyService &&
                    fsfSize >= fsfNeeded && !s.nullCopy;
        std::unique_ptr<unsigned char[]> record = recordBlock(&info, sizeof info, size);
        SetStartupInfoW(s.startupSize % 8 == 7 ? nullptr
                                               : reinterpret_cast<const PluginStartupInfo*>(record.get()));
        if (s.startupSize % 8 == 7) run.ready = false;
        endPhase(run, comStarts);
    }

    std::vector<std::pair<const WCHAR* const*, Units>> announced;  // readable until ExitFARW
    for (const CallScript& call : s.calls) {
        beginPhase(run, call.tapeStart);
        int macroAnswered = 0;
        Units macroText;
        if (call.kind == kPluginInfo) {
            if (call.switchLanguage) run.switched = !run.switched;
            PluginInfo info;
            memset(&info, 0xCC, sizeof info);
            GetPluginInfoW(&info);
            FUZZ_CHECK(info.StructSize == sizeof(PluginInfo));
            FUZZ_CHECK(info.PluginMenu.Count == info.PluginConfig.Count && info.PluginMenu.Count <= 1);
            // Offered in the editor and the viewer and on the command line with the menu alone.
            const bool offered = info.PluginMenu.Count == 1;
            FUZZ_CHECK(info.Flags == (offered ? Flags64(PF_EDITOR | PF_VIEWER) : 0));
            FUZZ_CHECK(info.DiskMenu.Count == 0 && !info.CommandPrefix == !offered);
            if (offered) FUZZ_CHECK(lent(info.CommandPrefix, 8) == u"unc");
            if (!refuse) FUZZ_CHECK(info.PluginMenu.Count == (run.ready ? 1u : 0u));
            if (info.PluginMenu.Count == 1) {
                FUZZ_CHECK(sameGuid(info.PluginMenu.Guids[0], kPluginMenuItemGuid));
                FUZZ_CHECK(sameGuid(info.PluginConfig.Guids[0], kConfigMenuItemGuid));
                const Units title = titleNow();
                FUZZ_CHECK(lent(info.PluginMenu.Strings[0], 1 << 20) == title);
                FUZZ_CHECK(lent(info.PluginConfig.Strings[0], 1 << 20) == title);
                announced.push_back({info.PluginMenu.Strings, title});
                announced.push_back({info.PluginConfig.Strings, title});
                note(u"announced " + title);
            }
        } else {
            MacroValues values;
            const OpenMacroInfo* macro = values.info(call.macro);
            OpenInfo full;
            memset(&full, 0, sizeof full);
            full.OpenFrom = static_cast<OPENFROM>(call.openFrom);
            full.Guid = guidOf(call.guid);
            full.Data = call.openFrom == OPEN_FROMMACRO ? reinterpret_cast<intptr_t>(macro) : 0;
            // The editor, the viewer and the command line: their OpenFrom, and the line's text
            // in a record of the host's, gone when the call returns.
            static const Uuid kFarGuid = {};
            static const OPENFROM kPlaces[] = {OPEN_PLUGINSMENU, OPEN_EDITOR, OPEN_VIEWER,
                                               OPEN_COMMANDLINE};
            std::unique_ptr<char16_t[]> line(new char16_t[call.text.size() + 1]);
            memcpy(line.get(), call.text.c_str(), (call.text.size() + 1) * sizeof(char16_t));
            OpenCommandLineInfo lineInfo = {sizeof lineInfo, reinterpret_cast<const WCHAR*>(line.get())};
            if (call.kind == kMenuCall && call.place != kFromPanels) {
                full.OpenFrom = kPlaces[call.place];
                if (call.place == kFromCommandLine) {
                    full.Guid = &kFarGuid;
                    full.Data = call.lineMissing ? 0 : reinterpret_cast<intptr_t>(&lineInfo);
                }
            }
            gRun->call = &call;
            gRun->openFrom = full.OpenFrom;
            const size_t size = call.kind == kOddOpen ? call.structSize : sizeof(OpenInfo);
            std::unique_ptr<unsigned char[]> record = recordBlock(&full, sizeof full, size);
            HANDLE answer = OpenW(reinterpret_cast<const OpenInfo*>(record.get()));
            const bool reachesData = size >= offsetof(OpenInfo, Data) + sizeof(intptr_t);
            if (call.openFrom == OPEN_FROMMACRO) {
                macroAnswered = takeMacroAnswer(answer, macroText);
                // A call that names values is always answered while memory lasts.
                if (!refuse && run.ready && reachesData && macro)
                    FUZZ_CHECK(macroAnswered == 2);
                if (macroAnswered == 2) FUZZ_CHECK(macroText == run.offered);
            } else {
                FUZZ_CHECK(answer == nullptr);  // never a panel, from the command line too
            }
            gRun->call = nullptr;
        }
        outcome.macroAnswered.push_back(macroAnswered);
        outcome.macroTexts.push_back(macroText);
        endPhase(run, comStarts);
    }

    if (s.configure) {
        beginPhase(run, s.configureTapeStart);
        ConfigureInfo full;
        full.StructSize = s.configureSize;
        full.Guid = guidOf(s.configureGuid);
        full.Instance = nullptr;
        std::unique_ptr<unsigned char[]> record = recordBlock(&full, sizeof full, s.configureSize);
        const intptr_t result = ConfigureW(reinterpret_cast<const ConfigureInfo*>(record.get()));
        FUZZ_CHECK(result == 0 || result == 1);
        if (result == 1) FUZZ_CHECK(run.writes.back().size() == 8);  // all eight, in one handle
        endPhase(run, comStarts);
    }

    for (const auto& texts : announced) FUZZ_CHECK(lent(texts.first[0], 1 << 20) == texts.second);
    ExitInfo exit;
    exit.StructSize = sizeof exit;
    exit.Instance = nullptr;
    ExitFARW(s.exitNull ? nullptr : &exit);
    checkNothingHeld(comStarts);
    wideModuleUnload();
    standin::failHeapAllocation(0);

    FUZZ_CHECK(standin::liveHeapBlocks() == blocks);
    outcome.phases = run.phases;
    outcome.writes = run.writes;
    gRun = nullptr;
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    Script script = readScript(in);

    const Outcome normal = live(script, false);
    // RAVELIN_FUZZ_SHOW=1: what the host was shown, for writing seeds and reading a finding.
    if (getenv("RAVELIN_FUZZ_SHOW"))
        for (size_t i = 0; i < normal.phases.size(); ++i)
            showPhase(("phase " + std::to_string(i)).c_str(), normal.phases[i]);
    if (script.refusedAllocation == 0) return 0;
    const Outcome refused = live(script, true);

    FUZZ_CHECK(refused.phases.size() == normal.phases.size());
    for (size_t i = 0; i < normal.phases.size(); ++i) {
        if (!isPrefix(refused.phases[i], normal.phases[i])) {
            fprintf(stderr, "phase %zu\n", i);
            showPhase("with memory to spare", normal.phases[i]);
            showPhase("with the refusal", refused.phases[i]);
        }
        FUZZ_CHECK(isPrefix(refused.phases[i], normal.phases[i]));
        // A phase stores all it stores in the first run or nothing.
        FUZZ_CHECK(refused.writes[i].empty() || refused.writes[i] == normal.writes[i]);
    }
    for (size_t i = 0; i < normal.macroAnswered.size(); ++i) {
        FUZZ_CHECK(refused.macroAnswered[i] <= normal.macroAnswered[i]);
        if (refused.macroAnswered[i] == 2) FUZZ_CHECK(refused.macroTexts[i] == normal.macroTexts[i]);
    }
    return 0;
}
