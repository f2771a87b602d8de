// The host's ANSI plug-in interface as this module uses it: records, services, constants.
// The 32-bit host packs its records on 2-byte boundaries, the 64-bit host keeps natural
// alignment; the build passes that packing in RAVELIN_HOST_PACKING (2 for the 32-bit DLL, 8 for
// the 64-bit DLL and the native build). The layout checks below hold for each pointer size.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

enum : int {
    FMSG_WARNING = 1,
    FMENU_WRAPMODE = 2,
    FCTL_GETPANELINFO = 1,
    FCTL_SETCMDLINE = 9,
    FCTL_INSERTCMDLINE = 14,
    PTYPE_FILEPANEL = 0,
};

// PanelInfo.Flags: the host sets REALNAMES on every panel but a plug-in's that does not claim it.
enum : DWORD {
    PFLAGS_REALNAMES = 0x20,
};

// Where OpenPlugin was called from, and what its Item is then.
enum : int {
    OPEN_PLUGINSMENU = 1,  // the index of the plug-ins menu's item
    OPEN_COMMANDLINE = 4,  // char*: the command after the prefix, OEM, spaces at both ends kept
    OPEN_EDITOR = 5,       // the index of the item in the editor's F11 menu
    OPEN_VIEWER = 6,       // the same in the viewer's
};

// PluginInfo.Flags: the plug-in's item is offered in the editor's and the viewer's menus too.
enum : DWORD {
    PF_EDITOR = 4,
    PF_VIEWER = 8,
};

// The editor's and the viewer's record of their window.
enum : int {
    ECTL_GETINFO = 6,
    VCTL_GETINFO = 0,
};

enum : int {
    DI_TEXT = 0,
    DI_VTEXT = 1,
    DI_SINGLEBOX = 2,
    DI_DOUBLEBOX = 3,
    DI_BUTTON = 7,
    DI_CHECKBOX = 8,
};

enum : DWORD {
    DIF_CENTERGROUP = 0x4000,
    DIF_SEPARATOR = 0x10000,
    DIF_DISABLE = 0x80000000u,
};

// GCC expands no macro inside "#pragma pack" on this target; _Pragma gets the number itself.
#define RAVELIN_PRAGMA(text) _Pragma(#text)
#define RAVELIN_PACK_PUSH(packing) RAVELIN_PRAGMA(pack(push, packing))
RAVELIN_PACK_PUSH(RAVELIN_HOST_PACKING)

struct FarMenuItem {
    char Text[128];
    int Selected;
    int Checked;
    int Separator;
};

struct FarFindData {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};

struct PluginPanelItem {
    FarFindData FindData;
    DWORD PackSizeHigh;
    DWORD PackSize;
    DWORD Flags;
    DWORD NumberOfLinks;
    char* Description;
    char* Owner;
    char** CustomColumnData;
    int CustomColumnNumber;
    intptr_t UserData;
    DWORD CRC32;
    intptr_t Reserved[2];
};

struct FarRect {
    int left, top, right, bottom;
};

struct PanelInfo {
    int PanelType;
    int Plugin;
    FarRect PanelRect;
    PluginPanelItem* PanelItems;
    int ItemsNumber;
    PluginPanelItem* SelectedItems;
    int SelectedItemsNumber;
    int CurrentItem;
    int TopPanelItem;
    int Visible;
    int Focus;
    int ViewMode;
    char ColumnTypes[80];
    char ColumnWidths[80];
    char CurDir[MAX_PATH];
    int ShortNames;
    int SortMode;
    DWORD Flags;
    DWORD Reserved;
};

struct PluginInfo {
    int StructSize;
    DWORD Flags;
    const char* const* DiskMenuStrings;
    int* DiskMenuNumbers;
    int DiskMenuStringsNumber;
    const char* const* PluginMenuStrings;
    int PluginMenuStringsNumber;
    const char* const* PluginConfigStrings;
    int PluginConfigStringsNumber;
    const char* CommandPrefix;
    DWORD Reserved;
};

struct FarDialogItem {
    int Type;
    int X1, Y1, X2, Y2;
    int Focus;
    // Pointer-sized: the host's union also holds pointers and a reserved intptr_t.
    union {
        int Selected;
        const char* History;
        intptr_t Reserved;
    };
    DWORD Flags;
    int DefaultButton;
    char Data[512];
};

typedef int(WINAPI* FarMenuFn)(intptr_t moduleNumber, int x, int y, int maxHeight, DWORD flags,
                               const char* title, const char* bottom, const char* helpTopic,
                               const int* breakKeys, int* breakCode, const FarMenuItem* items,
                               int itemsNumber);
typedef int(WINAPI* FarDialogFn)(intptr_t moduleNumber, int x1, int y1, int x2, int y2,
                                 const char* helpTopic, FarDialogItem* items, int itemsNumber);
typedef int(WINAPI* FarMessageFn)(intptr_t moduleNumber, DWORD flags, const char* helpTopic,
                                  const char* const* items, int itemsNumber, int buttonsNumber);
typedef const char*(WINAPI* FarGetMsgFn)(intptr_t moduleNumber, int msgId);
typedef int(WINAPI* FarControlFn)(HANDLE plugin, int command, void* param);
typedef int(WINAPI* FarEditorControlFn)(int command, void* param);
typedef int(WINAPI* FarViewerControlFn)(int command, void* param);

// The host's whole record; the services the plug-in does not call are kept as slots.
struct PluginStartupInfo {
    int StructSize;
    char ModuleName[MAX_PATH];
    intptr_t ModuleNumber;
    const char* RootKey;
    FarMenuFn Menu;
    FarDialogFn Dialog;
    FarMessageFn Message;
    FarGetMsgFn GetMsg;
    FarControlFn Control;
    const void* Unused1[10];
    FarEditorControlFn EditorControl;
    const void* FSF;
    const void* Unused2[7];
    FarViewerControlFn ViewerControl;
};

// ECTL_GETINFO's record; the host zeroes it before filling it. FileName is OEM text in a
// buffer of the host's, valid until the next ask.
struct EditorInfo {
    int EditorID;
    const char* FileName;
    int WindowSizeX, WindowSizeY;
    int TotalLines, CurLine, CurPos, CurTabPos;
    int TopScreenLine, LeftPos, Overtype, BlockType;
    int BlockStartLine, AnsiMode, TableNum;
    DWORD Options;
    int TabSize, BookMarkCount;
    DWORD CurState;
    DWORD Reserved[6];
};

struct ViewerMode {
    int UseDecodeTable, TableNum, AnsiMode, Unicode, Wrap, WordWrap, Hex;
    DWORD Reserved[4];
};

// VCTL_GETINFO's record: StructSize must not be 0. FileName as in EditorInfo.
struct ViewerInfo {
    int StructSize;
    int ViewerID;
    const char* FileName;
    long long FileSize;
    long long FilePos;
    int WindowSizeX, WindowSizeY;
    DWORD Options;
    int TabSize;
    ViewerMode CurMode;
    int LeftPos;
    DWORD Reserved3;
};

#pragma pack(pop)

// Every record as the host reads it: the 32-bit host (2-byte packing, 4-byte pointers) and
// the 64-bit host (natural alignment, 8-byte pointers).
#define RAVELIN_LAYOUT(expression, on32, on64) \
    static_assert((expression) == (sizeof(void*) == 4 ? (on32) : (on64)), #expression)
RAVELIN_LAYOUT(alignof(PluginStartupInfo),                        2,   8);
RAVELIN_LAYOUT(sizeof(PluginStartupInfo),                       372, 480);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, StructSize),           0,   0);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, ModuleName),           4,   4);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, ModuleNumber),       264, 264);
RAVELIN_LAYOUT(sizeof(PluginStartupInfo::ModuleNumber),           4,   8);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, RootKey),            268, 272);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, Menu),               272, 280);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, Dialog),             276, 288);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, Message),            280, 296);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, GetMsg),             284, 304);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, Control),            288, 312);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, EditorControl),      332, 400);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, FSF),                336, 408);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, ViewerControl),      368, 472);

RAVELIN_LAYOUT(alignof(EditorInfo),                               2,   8);
RAVELIN_LAYOUT(sizeof(EditorInfo),                              100, 112);
RAVELIN_LAYOUT(offsetof(EditorInfo, EditorID),                    0,   0);
RAVELIN_LAYOUT(offsetof(EditorInfo, FileName),                    4,   8);
RAVELIN_LAYOUT(offsetof(EditorInfo, WindowSizeX),                 8,  16);
RAVELIN_LAYOUT(offsetof(EditorInfo, BlockStartLine),             48,  56);
RAVELIN_LAYOUT(offsetof(EditorInfo, Options),                    60,  68);
RAVELIN_LAYOUT(offsetof(EditorInfo, CurState),                   72,  80);
RAVELIN_LAYOUT(offsetof(EditorInfo, Reserved),                   76,  84);

RAVELIN_LAYOUT(sizeof(ViewerMode),                               44,  44);
RAVELIN_LAYOUT(offsetof(ViewerMode, Hex),                        24,  24);
RAVELIN_LAYOUT(offsetof(ViewerMode, Reserved),                   28,  28);
RAVELIN_LAYOUT(alignof(ViewerInfo),                               2,   8);
RAVELIN_LAYOUT(sizeof(ViewerInfo),                               96, 104);
RAVELIN_LAYOUT(offsetof(ViewerInfo, StructSize),                  0,   0);
RAVELIN_LAYOUT(offsetof(ViewerInfo, ViewerID),                    4,   4);
RAVELIN_LAYOUT(offsetof(ViewerInfo, FileName),                    8,   8);
RAVELIN_LAYOUT(offsetof(ViewerInfo, FileSize),                   12,  16);
RAVELIN_LAYOUT(offsetof(ViewerInfo, FilePos),                    20,  24);
RAVELIN_LAYOUT(offsetof(ViewerInfo, WindowSizeX),                28,  32);
RAVELIN_LAYOUT(offsetof(ViewerInfo, Options),                    36,  40);
RAVELIN_LAYOUT(offsetof(ViewerInfo, TabSize),                    40,  44);
RAVELIN_LAYOUT(offsetof(ViewerInfo, CurMode),                    44,  48);
RAVELIN_LAYOUT(offsetof(ViewerInfo, LeftPos),                    88,  92);
RAVELIN_LAYOUT(offsetof(ViewerInfo, Reserved3),                  92,  96);

RAVELIN_LAYOUT(alignof(PluginInfo),                               2,   8);
RAVELIN_LAYOUT(sizeof(PluginInfo),                               44,  80);
RAVELIN_LAYOUT(offsetof(PluginInfo, StructSize),                  0,   0);
RAVELIN_LAYOUT(offsetof(PluginInfo, Flags),                       4,   4);
RAVELIN_LAYOUT(offsetof(PluginInfo, DiskMenuStrings),             8,   8);
RAVELIN_LAYOUT(offsetof(PluginInfo, DiskMenuNumbers),            12,  16);
RAVELIN_LAYOUT(offsetof(PluginInfo, DiskMenuStringsNumber),      16,  24);
RAVELIN_LAYOUT(offsetof(PluginInfo, PluginMenuStrings),          20,  32);
RAVELIN_LAYOUT(offsetof(PluginInfo, PluginMenuStringsNumber),    24,  40);
RAVELIN_LAYOUT(offsetof(PluginInfo, PluginConfigStrings),        28,  48);
RAVELIN_LAYOUT(offsetof(PluginInfo, PluginConfigStringsNumber),  32,  56);
RAVELIN_LAYOUT(offsetof(PluginInfo, CommandPrefix),              36,  64);
RAVELIN_LAYOUT(offsetof(PluginInfo, Reserved),                   40,  72);

RAVELIN_LAYOUT(alignof(PanelInfo),                                2,   8);
RAVELIN_LAYOUT(sizeof(PanelInfo),                               496, 512);
RAVELIN_LAYOUT(offsetof(PanelInfo, PanelType),                    0,   0);
RAVELIN_LAYOUT(offsetof(PanelInfo, Plugin),                       4,   4);
RAVELIN_LAYOUT(offsetof(PanelInfo, PanelRect),                    8,   8);
RAVELIN_LAYOUT(sizeof(FarRect),                                  16,  16);
RAVELIN_LAYOUT(offsetof(PanelInfo, PanelItems),                  24,  24);
RAVELIN_LAYOUT(offsetof(PanelInfo, ItemsNumber),                 28,  32);
RAVELIN_LAYOUT(offsetof(PanelInfo, SelectedItems),               32,  40);
RAVELIN_LAYOUT(offsetof(PanelInfo, SelectedItemsNumber),         36,  48);
RAVELIN_LAYOUT(offsetof(PanelInfo, CurrentItem),                 40,  52);
RAVELIN_LAYOUT(offsetof(PanelInfo, TopPanelItem),                44,  56);
RAVELIN_LAYOUT(offsetof(PanelInfo, Visible),                     48,  60);
RAVELIN_LAYOUT(offsetof(PanelInfo, Focus),                       52,  64);
RAVELIN_LAYOUT(offsetof(PanelInfo, ViewMode),                    56,  68);
RAVELIN_LAYOUT(offsetof(PanelInfo, ColumnTypes),                 60,  72);
RAVELIN_LAYOUT(offsetof(PanelInfo, ColumnWidths),               140, 152);
RAVELIN_LAYOUT(offsetof(PanelInfo, CurDir),                     220, 232);
RAVELIN_LAYOUT(offsetof(PanelInfo, ShortNames),                 480, 492);
RAVELIN_LAYOUT(offsetof(PanelInfo, SortMode),                   484, 496);
RAVELIN_LAYOUT(offsetof(PanelInfo, Flags),                      488, 500);
RAVELIN_LAYOUT(offsetof(PanelInfo, Reserved),                   492, 504);

RAVELIN_LAYOUT(alignof(FarFindData),                              2,   4);
RAVELIN_LAYOUT(sizeof(FarFindData),                             318, 320);
RAVELIN_LAYOUT(offsetof(FarFindData, dwFileAttributes),           0,   0);
RAVELIN_LAYOUT(offsetof(FarFindData, ftCreationTime),             4,   4);
RAVELIN_LAYOUT(offsetof(FarFindData, ftLastAccessTime),          12,  12);
RAVELIN_LAYOUT(offsetof(FarFindData, ftLastWriteTime),           20,  20);
RAVELIN_LAYOUT(offsetof(FarFindData, nFileSizeHigh),             28,  28);
RAVELIN_LAYOUT(offsetof(FarFindData, nFileSizeLow),              32,  32);
RAVELIN_LAYOUT(offsetof(FarFindData, dwReserved0),               36,  36);
RAVELIN_LAYOUT(offsetof(FarFindData, dwReserved1),               40,  40);
RAVELIN_LAYOUT(offsetof(FarFindData, cFileName),                 44,  44);
RAVELIN_LAYOUT(offsetof(FarFindData, cAlternateFileName),       304, 304);

RAVELIN_LAYOUT(alignof(PluginPanelItem),                          2,   8);
RAVELIN_LAYOUT(sizeof(PluginPanelItem),                         366, 400);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, FindData),               0,   0);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, FindData.cFileName),    44,  44);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, PackSizeHigh),         318, 320);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, PackSize),             322, 324);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, Flags),                326, 328);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, NumberOfLinks),        330, 332);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, Description),          334, 336);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, Owner),                338, 344);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, CustomColumnData),     342, 352);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, CustomColumnNumber),   346, 360);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, UserData),             350, 368);
RAVELIN_LAYOUT(sizeof(PluginPanelItem::UserData),                 4,   8);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, CRC32),                354, 376);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, Reserved),             358, 384);
RAVELIN_LAYOUT(sizeof(PluginPanelItem::Reserved),                 8,  16);

RAVELIN_LAYOUT(alignof(FarMenuItem),                              2,   4);
RAVELIN_LAYOUT(sizeof(FarMenuItem),                             140, 140);
RAVELIN_LAYOUT(offsetof(FarMenuItem, Text),                       0,   0);
RAVELIN_LAYOUT(offsetof(FarMenuItem, Selected),                 128, 128);
RAVELIN_LAYOUT(offsetof(FarMenuItem, Checked),                  132, 132);
RAVELIN_LAYOUT(offsetof(FarMenuItem, Separator),                136, 136);

RAVELIN_LAYOUT(alignof(FarDialogItem),                            2,   8);
RAVELIN_LAYOUT(sizeof(FarDialogItem),                           548, 552);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Type),                     0,   0);
RAVELIN_LAYOUT(offsetof(FarDialogItem, X1),                       4,   4);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Y1),                       8,   8);
RAVELIN_LAYOUT(offsetof(FarDialogItem, X2),                      12,  12);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Y2),                      16,  16);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Focus),                   20,  20);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Selected),                24,  24);
RAVELIN_LAYOUT(offsetof(FarDialogItem, History),                 24,  24);
RAVELIN_LAYOUT(sizeof(FarDialogItem::Reserved),                   4,   8);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Flags),                   28,  32);
RAVELIN_LAYOUT(offsetof(FarDialogItem, DefaultButton),           32,  36);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Data),                    36,  40);
#undef RAVELIN_LAYOUT

// The five entry points, exported by their plain names.
extern "C" {
void WINAPI SetStartupInfo(const PluginStartupInfo* info);
void WINAPI GetPluginInfo(PluginInfo* info);
// Item is pointer-sized: from the plug-ins menu the menu index, from other places a pointer.
HANDLE WINAPI OpenPlugin(int openFrom, intptr_t item);
int WINAPI Configure(int itemNumber);
void WINAPI ExitFAR(void);
}

// The command line's text comes as a pointer in Item: an int would cut it on 64-bit hosts.
typedef HANDLE(WINAPI* OpenPluginFn)(int openFrom, intptr_t item);
static_assert(std::is_same<decltype(&OpenPlugin), OpenPluginFn>::value,
              "OpenPlugin's Item is pointer-sized");
static_assert(sizeof(intptr_t) == sizeof(const char*), "Item holds a pointer");
