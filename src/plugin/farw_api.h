// The host's Unicode plug-in interface (FAR 3) as a Unicode binding of this module uses it:
// records, services, constants. Both hosts keep natural alignment, so the records need no
// packing; 64-bit integers (every flag set) are 8-aligned on 32-bit too. Texts are UTF-16
// (WCHAR, two bytes in every build). Everything lives in namespace farw, beside the ANSI
// records of far_api.h. The layout checks below hold for each pointer size. Only what the binding
// uses is named here; the host double's further vocabulary is in host/farw_host_api.h.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

namespace farw {

// Sixty-four bits wide on both targets. The flag enums below fix it as their underlying type, so
// OR-ing two of their members gives a Flags64 without a cast. Storing such a set in a DWORD drops
// the upper half.
typedef unsigned long long Flags64;  // every flag set of the interface

// The layout of a GUID, declared here so the native build needs none of the platform's.
struct Uuid {
    // 4 + 2 + 2 + 8 bytes make 16 with no padding. The widest member is a DWORD, so the record is
    // 4-aligned and may start at offsets such as 44 or 12. A 64-bit member here would shift the
    // records that embed it.
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

// LONG stays 32 bits on 64-bit Windows, so this is 16 bytes on both targets, unlike a record of
// intptr_t coordinates.
struct Rect {
    LONG left, top, right, bottom;
};

// ---- constants ------------------------------------------------------------------------------

enum VERSION_STAGE : int { VS_RELEASE = 0 };

enum : Flags64 {
    PF_EDITOR = 0x4,
    PF_VIEWER = 0x8,
};

enum OPENFROM : int {
    OPEN_PLUGINSMENU = 1,
    OPEN_COMMANDLINE = 4,
    OPEN_EDITOR = 5,
    OPEN_VIEWER = 6,
    OPEN_FROMMACRO = 11,
};

enum : Flags64 {
    FMSG_WARNING = 0x1,
};

enum : Flags64 {
    FMENU_WRAPMODE = 0x2,
};

enum : Flags64 {
    MIF_SELECTED = 0x10000,
    MIF_CHECKED = 0x20000,
    MIF_SEPARATOR = 0x40000,
    MIF_DISABLE = 0x80000,
};

// A selection of the host's item types under the host's own numbers, hence the gaps. The type also
// decides which member of the union in FarDialogItem has a meaning.
enum FARDIALOGITEMTYPES : int {
    DI_TEXT = 0,
    DI_DOUBLEBOX = 3,
    DI_BUTTON = 7,
    DI_CHECKBOX = 8,
};

enum : Flags64 {
    DIF_CENTERGROUP = 0x4000,
    DIF_SEPARATOR = 0x10000,
    DIF_DISABLE = 0x80000000ull,
    DIF_DEFAULTBUTTON = 0x100000000ull,
    DIF_FOCUS = 0x200000000ull,
};

// Dialog messages and the check states DM_GETCHECK answers.
enum : intptr_t {
    DM_GETCHECK = 25,
};
enum : intptr_t {
    BSTATE_CHECKED = 1,
};

enum FILE_CONTROL_COMMANDS : int {
    FCTL_GETPANELINFO = 1,
    FCTL_SETCMDLINE = 5,
    FCTL_INSERTCMDLINE = 8,
    FCTL_GETSELECTEDPANELITEM = 22,
    FCTL_GETPANELDIRECTORY = 24,
};

// The hPanel of PanelControl (a null handle is the active panel too).
inline HANDLE panelActive() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

enum PANELINFOTYPE : int {
    PTYPE_FILEPANEL = 0,
};

// PanelInfo.Flags: REALNAMES on every panel but a plug-in's whose owner does not declare it.
enum : Flags64 {
    PFLAGS_REALNAMES = 0x20,
    PFLAGS_PLUGIN = 0x800,
};

// PPIF_PARENT is bit 63 and needs the unsigned 64-bit type; read as a signed number the set would
// be negative. Test it with & and not by comparing sizes.
enum : Flags64 {
    PPIF_SELECTED = 0x40000000,
    PPIF_PARENT = 0x8000000000000000ull,  // the host's private mark of ".."
};

enum FAR_SETTINGS_CONTROL_COMMANDS : int {
    SCTL_CREATE = 0,
    SCTL_FREE = 1,
    SCTL_SET = 2,
    SCTL_GET = 3,
    SCTL_DELETE = 5,
};

enum FARSETTINGSTYPES : int {
    FST_QWORD = 2,
};

enum : intptr_t {
    PSL_ROAMING = 0,
};

enum FARCLIPBOARD_TYPE : int {
    FCT_STREAM = 1,
};

// ---- records --------------------------------------------------------------------------------

struct VersionInfo {
    // Five 4-byte fields and no padding. The enum's fixed int type holds Stage at 4 bytes, which
    // GlobalInfo depends on: its second version starts exactly 20 bytes after the first.
    DWORD Major;
    DWORD Minor;
    DWORD Revision;
    DWORD Build;
    VERSION_STAGE Stage;
};

// Two version records and a GUID, each 4-aligned, follow StructSize without a gap. On 32-bit the
// texts start at 4 + 20 + 20 + 16 = 60, on 64-bit at 8 + 56 = 64, where the 8-byte pointers need
// no padding either.
struct GlobalInfo {
    size_t StructSize;
    VersionInfo MinFarVersion;
    VersionInfo Version;
    Uuid Guid;
    const WCHAR* Title;
    const WCHAR* Description;
    const WCHAR* Author;
    void* Instance;
};

// Two bytes of padding follow the WORD so that the DWORD lands at offset 4. Compare keys field by
// field, since the padding may hold anything.
struct FarKey {
    WORD VirtualKeyCode;
    DWORD ControlKeyState;
};

// The host steps through an array of these, so the size matters as much as the offsets: 8 + 4 + 8
// + 4 + 8 = 32 bytes on 32-bit and 8 + 8 + 8 + 8 + 16 = 48 on 64-bit.
struct FarMenuItem {
    Flags64 Flags;
    const WCHAR* Text;
    FarKey AccelKey;
    intptr_t UserData;
    intptr_t Reserved[2];
};

// The 64-bit Flags member sets the alignment to 8. On 32-bit the fields end at offset 60 and 4
// bytes of tail padding bring the size to 64; on 64-bit the padding sits after Type instead, which
// puts X1 at 8. Items are passed as an array, and an item's index in it is its dialog id.
struct FarDialogItem {
    FARDIALOGITEMTYPES Type;
    intptr_t X1, Y1, X2, Y2;
    // The host's union also holds the list and buffer pointers of other item types.
    union {
        // The state of a check box, as a BSTATE_ value. It is as wide as a pointer, so writing it
        // fills the whole slot and leaves no stale upper half of a pointer.
        intptr_t Selected;
        const void* ListItems;
        const void* VBuf;
    };
    const WCHAR* History;
    const WCHAR* Mask;
    Flags64 Flags;
    const WCHAR* Data;
    size_t MaxLength;
    intptr_t UserData;
    intptr_t Reserved[2];
};

// Two parallel arrays: Guids[i] identifies the entry whose text is Strings[i]. Both need Count
// elements in the same order. A Count of 0 means no entries, and then neither array is read.
struct PluginMenuItem {
    const Uuid* Guids;
    const WCHAR* const* Strings;
    size_t Count;
};

// On 32-bit 4 bytes of padding separate StructSize from Flags, and 4 more follow Instance: the
// fields end at 60, the record at 64. The host keeps reading the arrays and texts through these
// pointers after the plug-in has returned, so they must not live on its stack.
struct PluginInfo {
    size_t StructSize;
    Flags64 Flags;
    PluginMenuItem DiskMenu;
    PluginMenuItem PluginMenu;
    PluginMenuItem PluginConfig;
    const WCHAR* CommandPrefix;
    void* Instance;
};

// Read OpenFrom before Data: Data is an integer wide enough for a pointer, and whether it is to be
// cast, and to which type, depends on how the plug-in was opened.
struct OpenInfo {
    size_t StructSize;
    OPENFROM OpenFrom;
    const Uuid* Guid;
    intptr_t Data;
    void* Instance;
};

// OPEN_COMMANDLINE's Data: the text after the prefix and its colon, spaces at both ends kept.
struct OpenCommandLineInfo {
    size_t StructSize;
    const WCHAR* CommandLine;
};

// The file of the editor or the viewer: (size in units, buffer) answers the name's length with
// its zero, and copies it only into a buffer that holds it all; 0 when there is no such window.
enum EDITOR_CONTROL_COMMANDS : int { ECTL_GETFILENAME = 33 };
enum VIEWER_CONTROL_COMMANDS : int { VCTL_GETFILENAME = 7 };

// Macros: Plugin.Call(<the plug-in's GUID>, ...) opens it with OPEN_FROMMACRO and Data
// pointing to an OpenMacroInfo; the plug-in answers with a FarMacroCall as the HANDLE, which
// the host releases through its Callback when it has read the values.
enum FARMACROVARTYPE : int {
    FMVT_INTEGER = 1,
    FMVT_STRING = 2,
    FMVT_DOUBLE = 3,
};

// Type takes 4 bytes and is followed by 4 of padding on both targets. The union is 8 bytes on
// 32-bit, where a pointer and a size fit beside each other, and 16 on 64-bit, giving 16 and 24
// bytes in all.
struct FarMacroValue {
    FARMACROVARTYPE Type;
    union {
        long long Integer;
        // As wide as Integer, so assign a full 0 or 1 through this member. Writing a single byte
        // would leave the other seven undefined.
        long long Boolean;
        double Double;
        const WCHAR* String;
        void* Pointer;
        // Size counts bytes here, whereas Count in Array below counts elements.
        struct {
            void* Data;
            size_t Size;
        } Binary;
        struct {
            // The elements are full values with tags of their own, so arrays can nest; code that
            // releases a result has to descend into them.
            FarMacroValue* Values;
            size_t Count;
        } Array;
    } Value;
};

// The arguments of the call. Compare Count with the index before reading Values: a macro may pass
// fewer arguments than expected, or none.
struct OpenMacroInfo {
    size_t StructSize;
    size_t Count;
    FarMacroValue* Values;
};

// The convention is part of the type: on 32-bit, WINAPI makes the callee clear the stack, and a
// plain function cast to this type would corrupt it.
typedef void(WINAPI* FarMacroCallback)(void* CallbackData, FarMacroValue* Values, size_t Count);

// The answer outlives the function that returns it, so the record, its values and their texts
// belong on the heap or in static storage. CallbackData comes back as the callback's first
// argument and can carry whatever is needed to release them.
struct FarMacroCall {
    size_t StructSize;
    size_t Count;
    FarMacroValue* Values;
    FarMacroCallback Callback;
    void* CallbackData;
};

// The plug-in's answer to a macro in one block: the call, then its values, which need the
// values' 8-byte alignment also where the call is 20 bytes long; the texts follow the block.
struct MacroAnswerBlock {
    FarMacroCall Call;
    FarMacroValue Values[2];
};

struct ConfigureInfo {
    size_t StructSize;
    const Uuid* Guid;
    void* Instance;
};

struct ExitInfo {
    size_t StructSize;
    void* Instance;
};

// Set StructSize before asking for it. OwnerGuid is 16 bytes, which puts Flags at 24 or 32, both
// multiples of 8. The counts are unsigned: with an empty panel ItemsNumber - 1 wraps to the
// largest size_t, so test for 0 first.
struct PanelInfo {
    size_t StructSize;
    HANDLE PluginHandle;
    Uuid OwnerGuid;
    Flags64 Flags;
    size_t ItemsNumber;
    size_t SelectedItemsNumber;
    Rect PanelRect;
    size_t CurrentItem;
    size_t TopPanelItem;
    intptr_t ViewMode;
    PANELINFOTYPE PanelType;
    int SortMode;
};

typedef void(WINAPI* PanelItemFreeCallback)(void* userData, const void* info);

// The block of times is 32 bytes and the two sizes 16, so the pointers start at 48 on both targets
// and the layouts part only from there. On 32-bit the fields end at 108 and tail padding makes
// 112.
struct PluginPanelItem {
    // FILETIME is two DWORDs and only 4-aligned by type. Join its halves with a shift instead of
    // reading it through a pointer to a 64-bit integer.
    FILETIME CreationTime;
    FILETIME LastAccessTime;
    FILETIME LastWriteTime;
    FILETIME ChangeTime;
    unsigned long long FileSize;
    unsigned long long AllocationSize;
    const WCHAR* FileName;
    const WCHAR* AlternateFileName;
    const WCHAR* Description;
    const WCHAR* Owner;
    // An array of CustomColumnNumber texts; it has no terminating null entry to stop at.
    const WCHAR* const* CustomColumnData;
    size_t CustomColumnNumber;
    Flags64 Flags;
    struct {
        void* Data;
        PanelItemFreeCallback FreeData;
    } UserData;
    // Pointer-sized although file attributes fit a DWORD, and the same holds for CRC32. Narrow
    // them explicitly where a 32-bit value is wanted, since on 64-bit they are twice as wide.
    uintptr_t FileAttributes;
    uintptr_t NumberOfLinks;
    uintptr_t CRC32;
    intptr_t Reserved[2];
};

// FCTL_GET*PANELITEM: Item points at a block of Size bytes, the record with its texts after it.
struct FarGetPluginPanelItem {
    // Ask first with a null param2 to learn the size in bytes, then allocate, fill in these fields
    // and call again. The item's text pointers lead into the same block, so a copy of the record
    // alone dangles once the block is freed. The block must be 8-aligned.
    size_t StructSize;
    size_t Size;
    PluginPanelItem* Item;
};

// FCTL_GETPANELDIRECTORY fills a block that starts with this record; the texts follow it.
struct FarPanelDirectory {
    // The size of this record, not of the larger block that holds it. Name, Param and File point
    // into the block, which therefore has to stay alive while they are used.
    size_t StructSize;
    const WCHAR* Name;
    const WCHAR* Param;
    Uuid PluginId;
    const WCHAR* File;
};

// The plug-in fills in StructSize and its GUID; the host answers in Handle. The handle is valid
// only if the call succeeded, and ends with SCTL_FREE.
struct FarSettingsCreate {
    size_t StructSize;
    Uuid Guid;
    HANDLE Handle;
};

// SCTL_DELETE: a value (or subkey) by name under Root.
struct FarSettingsValue {
    size_t StructSize;
    size_t Root;
    const WCHAR* Value;
};

// Serves both SCTL_SET and SCTL_GET. Type is filled in for both: a read states the kind it
// expects, and only the matching union member may be used afterwards.
struct FarSettingsItem {
    size_t StructSize;
    size_t Root;
    const WCHAR* Name;
    FARSETTINGSTYPES Type;
    union {
        unsigned long long Number;
        const WCHAR* String;
        // Size stands before the pointer, the reverse of Binary in FarMacroValue. Code copied from
        // one to the other must assign by name, not by position.
        struct {
            size_t Size;
            const void* Data;
        } Data;
    };
};

// ---- services -------------------------------------------------------------------------------

typedef intptr_t(WINAPI* MenuFn)(const Uuid* pluginId, const Uuid* id, intptr_t x, intptr_t y,
                                 intptr_t maxHeight, Flags64 flags, const WCHAR* title,
                                 const WCHAR* bottom, const WCHAR* helpTopic,
                                 const FarKey* breakKeys, intptr_t* breakCode,
                                 const FarMenuItem* items, size_t itemsNumber);
typedef intptr_t(WINAPI* MessageFn)(const Uuid* pluginId, const Uuid* id, Flags64 flags,
                                    const WCHAR* helpTopic, const WCHAR* const* items,
                                    size_t itemsNumber, intptr_t buttonsNumber);
typedef const WCHAR*(WINAPI* GetMsgFn)(const Uuid* pluginId, intptr_t msgId);
typedef intptr_t(WINAPI* PanelControlFn)(HANDLE panel, FILE_CONTROL_COMMANDS command,
                                         intptr_t param1, void* param2);
// The ID -1 names the current editor or viewer.
typedef intptr_t(WINAPI* EditorControlFn)(intptr_t editorId, EDITOR_CONTROL_COMMANDS command,
                                          intptr_t param1, void* param2);
typedef intptr_t(WINAPI* ViewerControlFn)(intptr_t viewerId, VIEWER_CONTROL_COMMANDS command,
                                          intptr_t param1, void* param2);
typedef HANDLE(WINAPI* SaveScreenFn)(intptr_t x1, intptr_t y1, intptr_t x2, intptr_t y2);
typedef void(WINAPI* RestoreScreenFn)(HANDLE screen);
typedef void(WINAPI* FreeScreenFn)(HANDLE screen);
typedef BOOL(WINAPI* ShowHelpFn)(const WCHAR* moduleName, const WCHAR* topic, Flags64 flags);
typedef intptr_t(WINAPI* AdvControlFn)(const Uuid* pluginId, int command, intptr_t param1,
                                       void* param2);
typedef intptr_t(WINAPI* DialogProcFn)(HANDLE dialog, intptr_t message, intptr_t param1,
                                       void* param2);
typedef HANDLE(WINAPI* DialogInitFn)(const Uuid* pluginId, const Uuid* id, intptr_t x1,
                                     intptr_t y1, intptr_t x2, intptr_t y2,
                                     const WCHAR* helpTopic, const FarDialogItem* items,
                                     size_t itemsNumber, intptr_t reserved, Flags64 flags,
                                     DialogProcFn dialogProc, void* param);
typedef intptr_t(WINAPI* DialogRunFn)(HANDLE dialog);
typedef void(WINAPI* DialogFreeFn)(HANDLE dialog);
typedef intptr_t(WINAPI* SendDlgMessageFn)(HANDLE dialog, intptr_t message, intptr_t param1,
                                           void* param2);
typedef intptr_t(WINAPI* SettingsControlFn)(HANDLE settings, FAR_SETTINGS_CONTROL_COMMANDS command,
                                            intptr_t param1, void* param2);

typedef BOOL(WINAPI* CopyToClipboardFn)(FARCLIPBOARD_TYPE type, const WCHAR* text);

// The host's helper functions: Ravelin calls CopyToClipboard alone, the others are slots here.
struct FarStandardFunctions {
    size_t StructSize;
    const void* Unused1[31];
    CopyToClipboardFn CopyToClipboard;
    const void* Unused2[16];
};

struct PluginStartupInfo {
    size_t StructSize;
    const WCHAR* ModuleName;
    MenuFn Menu;
    MessageFn Message;
    GetMsgFn GetMsg;
    PanelControlFn PanelControl;
    SaveScreenFn SaveScreen;
    RestoreScreenFn RestoreScreen;
    const void* Unused1[7];
    EditorControlFn EditorControl;
    const FarStandardFunctions* FSF;
    ShowHelpFn ShowHelp;
    AdvControlFn AdvControl;
    const void* InputBox;
    const void* Unused2;
    DialogInitFn DialogInit;
    DialogRunFn DialogRun;
    DialogFreeFn DialogFree;
    SendDlgMessageFn SendDlgMessage;
    SendDlgMessageFn DefDlgProc;
    ViewerControlFn ViewerControl;
    const void* Unused3[4];
    SettingsControlFn SettingsControl;
    void* Private;
    void* Instance;
    // Stands at the very end, apart from the other two screen services. Moving it beside them
    // would shift the entries in between and make calls land in the wrong function.
    FreeScreenFn FreeScreen;
};

// ---- layouts --------------------------------------------------------------------------------

// Every record as the hosts read it: the 32-bit host (4-byte pointers) and the 64-bit host.
#define RAVELIN_FARW_LAYOUT(expression, on32, on64) \
    static_assert((expression) == (sizeof(void*) == 4 ? (on32) : (on64)), #expression)
static_assert(sizeof(WCHAR) == 2, "texts are UTF-16");
// The first number is for 4-byte pointers, the second for the rest; the macro picks one by
// sizeof(void*), and a mismatch stops the build with the expression as its message. One build
// checks one column, so a changed record needs a build for each target.
RAVELIN_FARW_LAYOUT(sizeof(Uuid),                                   16,  16);
RAVELIN_FARW_LAYOUT(alignof(Uuid),                                   4,   4);
RAVELIN_FARW_LAYOUT(sizeof(Rect),                                   16,  16);
// A platform type, checked because PluginPanelItem embeds four of them ahead of its 64-bit sizes.
RAVELIN_FARW_LAYOUT(sizeof(FILETIME),                                8,   8);

RAVELIN_FARW_LAYOUT(sizeof(VersionInfo),                            20,  20);
RAVELIN_FARW_LAYOUT(offsetof(VersionInfo, Major),                    0,   0);
RAVELIN_FARW_LAYOUT(offsetof(VersionInfo, Minor),                    4,   4);
RAVELIN_FARW_LAYOUT(offsetof(VersionInfo, Revision),                 8,   8);
RAVELIN_FARW_LAYOUT(offsetof(VersionInfo, Build),                   12,  12);
RAVELIN_FARW_LAYOUT(offsetof(VersionInfo, Stage),                   16,  16);

// The sizes are checked as well as the offsets, because padding after the last field shows up only
// in sizeof.
RAVELIN_FARW_LAYOUT(sizeof(GlobalInfo),                             76,  96);
RAVELIN_FARW_LAYOUT(offsetof(GlobalInfo, StructSize),                0,   0);
RAVELIN_FARW_LAYOUT(offsetof(GlobalInfo, MinFarVersion),             4,   8);
RAVELIN_FARW_LAYOUT(offsetof(GlobalInfo, Version),                  24,  28);
RAVELIN_FARW_LAYOUT(offsetof(GlobalInfo, Guid),                     44,  48);
RAVELIN_FARW_LAYOUT(offsetof(GlobalInfo, Title),                    60,  64);
RAVELIN_FARW_LAYOUT(offsetof(GlobalInfo, Description),              64,  72);
RAVELIN_FARW_LAYOUT(offsetof(GlobalInfo, Author),                   68,  80);
RAVELIN_FARW_LAYOUT(offsetof(GlobalInfo, Instance),                 72,  88);

RAVELIN_FARW_LAYOUT(sizeof(PluginStartupInfo),                     140, 280);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, StructSize),         0,   0);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, ModuleName),         4,   8);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, Menu),               8,  16);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, Message),           12,  24);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, GetMsg),            16,  32);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, PanelControl),      20,  40);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, SaveScreen),        24,  48);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, RestoreScreen),     28,  56);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, EditorControl),     60, 120);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, FSF),               64, 128);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, ShowHelp),          68, 136);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, AdvControl),        72, 144);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, InputBox),          76, 152);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, DialogInit),        84, 168);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, DialogRun),         88, 176);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, DialogFree),        92, 184);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, SendDlgMessage),    96, 192);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, DefDlgProc),       100, 200);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, ViewerControl),    104, 208);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, SettingsControl),  124, 248);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, Private),          128, 256);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, Instance),         132, 264);
RAVELIN_FARW_LAYOUT(offsetof(PluginStartupInfo, FreeScreen),       136, 272);

RAVELIN_FARW_LAYOUT(sizeof(FarStandardFunctions),                  196, 392);
RAVELIN_FARW_LAYOUT(offsetof(FarStandardFunctions, CopyToClipboard), 128, 256);

RAVELIN_FARW_LAYOUT(sizeof(PluginMenuItem),                         12,  24);
RAVELIN_FARW_LAYOUT(offsetof(PluginMenuItem, Guids),                 0,   0);
RAVELIN_FARW_LAYOUT(offsetof(PluginMenuItem, Strings),               4,   8);
RAVELIN_FARW_LAYOUT(offsetof(PluginMenuItem, Count),                 8,  16);

// 16 + 3 * 12 + 2 * 4 = 60, rounded up to 64 for the 8-byte alignment; on 64-bit 16 + 3 * 24 + 2 *
// 8 = 104 fits exactly.
RAVELIN_FARW_LAYOUT(sizeof(PluginInfo),                             64, 104);
RAVELIN_FARW_LAYOUT(alignof(PluginInfo),                             8,   8);
RAVELIN_FARW_LAYOUT(offsetof(PluginInfo, StructSize),                0,   0);
RAVELIN_FARW_LAYOUT(offsetof(PluginInfo, Flags),                     8,   8);
RAVELIN_FARW_LAYOUT(offsetof(PluginInfo, DiskMenu),                 16,  16);
RAVELIN_FARW_LAYOUT(offsetof(PluginInfo, PluginMenu),               28,  40);
RAVELIN_FARW_LAYOUT(offsetof(PluginInfo, PluginConfig),             40,  64);
RAVELIN_FARW_LAYOUT(offsetof(PluginInfo, CommandPrefix),            52,  88);
RAVELIN_FARW_LAYOUT(offsetof(PluginInfo, Instance),                 56,  96);

RAVELIN_FARW_LAYOUT(sizeof(OpenInfo),                               20,  40);
RAVELIN_FARW_LAYOUT(offsetof(OpenInfo, StructSize),                  0,   0);
RAVELIN_FARW_LAYOUT(offsetof(OpenInfo, OpenFrom),                    4,   8);
RAVELIN_FARW_LAYOUT(offsetof(OpenInfo, Guid),                        8,  16);
RAVELIN_FARW_LAYOUT(offsetof(OpenInfo, Data),                       12,  24);
RAVELIN_FARW_LAYOUT(offsetof(OpenInfo, Instance),                   16,  32);
RAVELIN_FARW_LAYOUT(sizeof(OpenCommandLineInfo),                     8,  16);
RAVELIN_FARW_LAYOUT(offsetof(OpenCommandLineInfo, CommandLine),      4,   8);

// A 64-bit member makes the value's union 8-aligned on both targets.
RAVELIN_FARW_LAYOUT(sizeof(FarMacroValue),                          16,  24);
RAVELIN_FARW_LAYOUT(alignof(FarMacroValue),                          8,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarMacroValue, Type),                   0,   0);
RAVELIN_FARW_LAYOUT(offsetof(FarMacroValue, Value),                  8,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarMacroValue, Value.Array.Count),     12,  16);
RAVELIN_FARW_LAYOUT(sizeof(OpenMacroInfo),                          12,  24);
RAVELIN_FARW_LAYOUT(offsetof(OpenMacroInfo, Count),                  4,   8);
RAVELIN_FARW_LAYOUT(offsetof(OpenMacroInfo, Values),                 8,  16);
RAVELIN_FARW_LAYOUT(sizeof(FarMacroCall),                           20,  40);
RAVELIN_FARW_LAYOUT(offsetof(FarMacroCall, Count),                   4,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarMacroCall, Values),                  8,  16);
RAVELIN_FARW_LAYOUT(offsetof(FarMacroCall, Callback),               12,  24);
RAVELIN_FARW_LAYOUT(offsetof(FarMacroCall, CallbackData),           16,  32);
RAVELIN_FARW_LAYOUT(sizeof(MacroAnswerBlock),                       56,  88);
RAVELIN_FARW_LAYOUT(alignof(MacroAnswerBlock),                        8,   8);
RAVELIN_FARW_LAYOUT(offsetof(MacroAnswerBlock, Values),              24,  40);
RAVELIN_FARW_LAYOUT(offsetof(MacroAnswerBlock, Values[1]),           40,  64);

RAVELIN_FARW_LAYOUT(sizeof(ConfigureInfo),                          12,  24);
RAVELIN_FARW_LAYOUT(offsetof(ConfigureInfo, Guid),                   4,   8);
RAVELIN_FARW_LAYOUT(offsetof(ConfigureInfo, Instance),               8,  16);
RAVELIN_FARW_LAYOUT(sizeof(ExitInfo),                                8,  16);
RAVELIN_FARW_LAYOUT(offsetof(ExitInfo, Instance),                    4,   8);

RAVELIN_FARW_LAYOUT(sizeof(FarKey),                                  8,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarKey, VirtualKeyCode),                0,   0);
RAVELIN_FARW_LAYOUT(offsetof(FarKey, ControlKeyState),               4,   4);

RAVELIN_FARW_LAYOUT(sizeof(FarMenuItem),                            32,  48);
RAVELIN_FARW_LAYOUT(offsetof(FarMenuItem, Flags),                    0,   0);
RAVELIN_FARW_LAYOUT(offsetof(FarMenuItem, Text),                     8,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarMenuItem, AccelKey),                12,  16);
RAVELIN_FARW_LAYOUT(offsetof(FarMenuItem, UserData),                20,  24);
RAVELIN_FARW_LAYOUT(offsetof(FarMenuItem, Reserved),                24,  32);

// A build with packed records would give 60 instead of 64 on 32-bit, so this line also catches a
// packing setting that leaked in from another header.
RAVELIN_FARW_LAYOUT(sizeof(FarDialogItem),                          64, 112);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, Type),                   0,   0);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, X1),                     4,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, Y1),                     8,  16);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, X2),                    12,  24);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, Y2),                    16,  32);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, Selected),              20,  40);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, ListItems),             20,  40);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, History),               24,  48);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, Mask),                  28,  56);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, Flags),                 32,  64);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, Data),                  40,  72);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, MaxLength),             44,  80);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, UserData),              48,  88);
RAVELIN_FARW_LAYOUT(offsetof(FarDialogItem, Reserved),              52,  96);

RAVELIN_FARW_LAYOUT(sizeof(PanelInfo),                              80, 104);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, StructSize),                 0,   0);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, PluginHandle),               4,   8);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, OwnerGuid),                  8,  16);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, Flags),                     24,  32);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, ItemsNumber),               32,  40);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, SelectedItemsNumber),       36,  48);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, PanelRect),                 40,  56);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, CurrentItem),               56,  72);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, TopPanelItem),              60,  80);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, ViewMode),                  64,  88);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, PanelType),                 68,  96);
RAVELIN_FARW_LAYOUT(offsetof(PanelInfo, SortMode),                  72, 100);

RAVELIN_FARW_LAYOUT(sizeof(PluginPanelItem),                       112, 160);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, CreationTime),         0,   0);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, LastAccessTime),       8,   8);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, LastWriteTime),       16,  16);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, ChangeTime),          24,  24);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, FileSize),            32,  32);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, AllocationSize),      40,  40);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, FileName),            48,  48);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, AlternateFileName),   52,  56);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, Description),         56,  64);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, Owner),               60,  72);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, CustomColumnData),    64,  80);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, CustomColumnNumber),  68,  88);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, Flags),               72,  96);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, UserData),            80, 104);
// Naming a member without an object is allowed here because sizeof does not evaluate its operand;
// the struct has no type name that could be used instead.
RAVELIN_FARW_LAYOUT(sizeof(PluginPanelItem::UserData),               8,  16);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, FileAttributes),      88, 120);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, NumberOfLinks),       92, 128);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, CRC32),               96, 136);
RAVELIN_FARW_LAYOUT(offsetof(PluginPanelItem, Reserved),           100, 144);

RAVELIN_FARW_LAYOUT(sizeof(FarGetPluginPanelItem),                  12,  24);
RAVELIN_FARW_LAYOUT(offsetof(FarGetPluginPanelItem, Size),           4,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarGetPluginPanelItem, Item),           8,  16);

RAVELIN_FARW_LAYOUT(sizeof(FarPanelDirectory),                      32,  48);
RAVELIN_FARW_LAYOUT(offsetof(FarPanelDirectory, Name),               4,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarPanelDirectory, Param),              8,  16);
RAVELIN_FARW_LAYOUT(offsetof(FarPanelDirectory, PluginId),          12,  24);
RAVELIN_FARW_LAYOUT(offsetof(FarPanelDirectory, File),              28,  40);

RAVELIN_FARW_LAYOUT(sizeof(FarSettingsCreate),                      24,  32);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsCreate, Guid),               4,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsCreate, Handle),            20,  24);

RAVELIN_FARW_LAYOUT(sizeof(FarSettingsValue),                       12,  24);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsValue, Root),                4,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsValue, Value),               8,  16);
RAVELIN_FARW_LAYOUT(sizeof(FarSettingsItem),                        24,  48);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsItem, Root),                 4,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsItem, Name),                 8,  16);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsItem, Type),                12,  24);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsItem, Number),              16,  32);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsItem, String),              16,  32);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsItem, Data),                16,  32);

#undef RAVELIN_FARW_LAYOUT

}  // namespace farw
