// The host's side of the Unicode interface (FAR 3), beside the plug-in's farw_api.h: the
// constants, records and helpers the host double and the tests use and the plug-in does not.
#pragma once

#include "plugin/farw_api.h"

#include <stddef.h>
#include <stdint.h>

namespace farw {

// ---- constants ------------------------------------------------------------------------------

constexpr VERSION_STAGE VS_ALPHA = static_cast<VERSION_STAGE>(1);
constexpr VERSION_STAGE VS_BETA = static_cast<VERSION_STAGE>(2);
constexpr VERSION_STAGE VS_RC = static_cast<VERSION_STAGE>(3);
constexpr Flags64 PF_PRELOAD = 0x1;
constexpr Flags64 PF_DISABLEPANELS = 0x2;
constexpr Flags64 PF_FULLCMDLINE = 0x10;
constexpr Flags64 PF_DIALOG = 0x20;
constexpr OPENFROM OPEN_LEFTDISKMENU = static_cast<OPENFROM>(0);
constexpr OPENFROM OPEN_RIGHTDISKMENU = static_cast<OPENFROM>(10);
constexpr Flags64 FMSG_ERRORTYPE = 0x2;
constexpr Flags64 FMSG_KEEPBACKGROUND = 0x4;
constexpr Flags64 FMSG_LEFTALIGN = 0x8;
constexpr Flags64 FMSG_ALLINONE = 0x10;
constexpr Flags64 FMSG_MB_OK = 0x10000;
constexpr Flags64 FMSG_MB_OKCANCEL = 0x20000;
constexpr Flags64 FMSG_MB_ABORTRETRYIGNORE = 0x30000;
constexpr Flags64 FMSG_MB_YESNO = 0x40000;
constexpr Flags64 FMSG_MB_YESNOCANCEL = 0x50000;
constexpr Flags64 FMSG_MB_RETRYCANCEL = 0x60000;
constexpr Flags64 FMENU_SHOWAMPERSAND = 0x1;
constexpr Flags64 FMENU_AUTOHIGHLIGHT = 0x4;
constexpr Flags64 FMENU_REVERSEAUTOHIGHLIGHT = 0x8;
constexpr Flags64 FMENU_CHANGECONSOLETITLE = 0x10;
constexpr Flags64 MIF_GRAYED = 0x100000;
constexpr Flags64 MIF_HIDDEN = 0x200000;
constexpr Flags64 DIF_SEPARATOR2 = 0x20000;
constexpr Flags64 DIF_3STATE = 0x800000;
constexpr Flags64 FDLG_WARNING = 0x1;
constexpr Flags64 FDLG_SMALLDIALOG = 0x2;
constexpr Flags64 FDLG_NONMODAL = 0x20;
constexpr intptr_t DM_SETCHECK = 26;
constexpr intptr_t BSTATE_UNCHECKED = 0;
constexpr intptr_t BSTATE_3STATE = 2;
constexpr FILE_CONTROL_COMMANDS FCTL_GETCMDLINE = static_cast<FILE_CONTROL_COMMANDS>(4);
constexpr FILE_CONTROL_COMMANDS FCTL_SETCMDLINEPOS = static_cast<FILE_CONTROL_COMMANDS>(11);
constexpr FILE_CONTROL_COMMANDS FCTL_GETPANELITEM = static_cast<FILE_CONTROL_COMMANDS>(21);
constexpr FILE_CONTROL_COMMANDS FCTL_GETCURRENTPANELITEM = static_cast<FILE_CONTROL_COMMANDS>(23);
constexpr Flags64 PFLAGS_PANELLEFT = 0x80;
constexpr Flags64 PFLAGS_FOCUS = 0x2000;
constexpr PANELINFOTYPE PTYPE_TREEPANEL = static_cast<PANELINFOTYPE>(1);
constexpr PANELINFOTYPE PTYPE_QVIEWPANEL = static_cast<PANELINFOTYPE>(2);
constexpr PANELINFOTYPE PTYPE_INFOPANEL = static_cast<PANELINFOTYPE>(3);
using SettingsCommand = FAR_SETTINGS_CONTROL_COMMANDS;
constexpr SettingsCommand SCTL_ENUM = static_cast<SettingsCommand>(4);
constexpr SettingsCommand SCTL_CREATESUBKEY = static_cast<SettingsCommand>(6);
constexpr SettingsCommand SCTL_OPENSUBKEY = static_cast<SettingsCommand>(7);
constexpr FARSETTINGSTYPES FST_SUBKEY = static_cast<FARSETTINGSTYPES>(1);
constexpr FARSETTINGSTYPES FST_STRING = static_cast<FARSETTINGSTYPES>(3);
constexpr FARSETTINGSTYPES FST_DATA = static_cast<FARSETTINGSTYPES>(4);
constexpr intptr_t PSL_LOCAL = 1;
constexpr FARCLIPBOARD_TYPE FCT_ANY = static_cast<FARCLIPBOARD_TYPE>(0);
constexpr FARCLIPBOARD_TYPE FCT_COLUMN = static_cast<FARCLIPBOARD_TYPE>(2);
enum CONVERTPATHMODES : int {
    CPM_FULL = 0,
    CPM_REAL = 1,
    CPM_NATIVE = 2,
};

constexpr Flags64 FHELP_SELFHELP = 0;
inline HANDLE panelPassive() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }
constexpr FARMACROVARTYPE FMVT_UNKNOWN = static_cast<FARMACROVARTYPE>(0);
constexpr FARMACROVARTYPE FMVT_BOOLEAN = static_cast<FARMACROVARTYPE>(4);
constexpr FARMACROVARTYPE FMVT_BINARY = static_cast<FARMACROVARTYPE>(5);
constexpr FARMACROVARTYPE FMVT_POINTER = static_cast<FARMACROVARTYPE>(6);
constexpr FARMACROVARTYPE FMVT_NIL = static_cast<FARMACROVARTYPE>(7);
constexpr FARMACROVARTYPE FMVT_ARRAY = static_cast<FARMACROVARTYPE>(8);
constexpr FARMACROVARTYPE FMVT_PANEL = static_cast<FARMACROVARTYPE>(9);
constexpr FARMACROVARTYPE FMVT_ERROR = static_cast<FARMACROVARTYPE>(10);

// ---- records --------------------------------------------------------------------------------

// SCTL_ENUM: the names (values and subkeys) under Root, valid until SCTL_FREE.
struct FarSettingsName {
    const WCHAR* Name;
    FARSETTINGSTYPES Type;
};

struct FarSettingsEnum {
    size_t StructSize;
    size_t Root;
    size_t Count;
    const FarSettingsName* Items;
};

// ---- helpers --------------------------------------------------------------------------------

typedef WCHAR*(WINAPI* QuoteSpaceOnlyFn)(WCHAR* text);
typedef const WCHAR*(WINAPI* PointToNameFn)(const WCHAR* path);
typedef size_t(WINAPI* GetPathRootFn)(const WCHAR* path, WCHAR* root, size_t size);
typedef BOOL(WINAPI* AddEndSlashFn)(WCHAR* path);
typedef size_t(WINAPI* PasteFromClipboardFn)(FARCLIPBOARD_TYPE type, WCHAR* text, size_t size);
typedef size_t(WINAPI* ConvertPathFn)(CONVERTPATHMODES mode, const WCHAR* source, WCHAR* target,
                                      size_t size);
typedef size_t(WINAPI* GetReparsePointInfoFn)(const WCHAR* source, WCHAR* target, size_t size);
typedef size_t(WINAPI* GetCurrentDirectoryFn)(size_t size, WCHAR* buffer);

// The helper functions as the host fills them, every helper it lends by name; the plug-in sees
// the same record as FarStandardFunctions.
struct HostStandardFunctions {
    size_t StructSize;
    const void* Unused1[27];
    QuoteSpaceOnlyFn QuoteSpaceOnly;
    PointToNameFn PointToName;
    GetPathRootFn GetPathRoot;
    AddEndSlashFn AddEndSlash;
    CopyToClipboardFn CopyToClipboard;
    PasteFromClipboardFn PasteFromClipboard;
    const void* Unused2[9];
    ConvertPathFn ConvertPath;
    GetReparsePointInfoFn GetReparsePointInfo;
    GetCurrentDirectoryFn GetCurrentDirectory;
    const void* Unused3[3];
};

// ---- layouts --------------------------------------------------------------------------------

#define RAVELIN_FARW_LAYOUT(expression, on32, on64) \
    static_assert((expression) == (sizeof(void*) == 4 ? (on32) : (on64)), #expression)
RAVELIN_FARW_LAYOUT(sizeof(HostStandardFunctions),                  196, 392);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, StructSize),      0,   0);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, QuoteSpaceOnly), 112, 224);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, PointToName),   116, 232);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, GetPathRoot),   120, 240);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, AddEndSlash),   124, 248);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, CopyToClipboard), 128, 256);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, PasteFromClipboard), 132, 264);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, ConvertPath),   172, 344);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, GetReparsePointInfo), 176, 352);
RAVELIN_FARW_LAYOUT(offsetof(HostStandardFunctions, GetCurrentDirectory), 180, 360);
static_assert(sizeof(HostStandardFunctions) == sizeof(FarStandardFunctions),
              "the host's helpers are the plug-in's record");
static_assert(offsetof(HostStandardFunctions, CopyToClipboard) ==
                  offsetof(FarStandardFunctions, CopyToClipboard),
              "the one helper the plug-in calls");


RAVELIN_FARW_LAYOUT(sizeof(FarSettingsName),                         8,  16);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsName, Type),                 4,   8);
RAVELIN_FARW_LAYOUT(sizeof(FarSettingsEnum),                        16,  32);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsEnum, Root),                 4,   8);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsEnum, Count),                8,  16);
RAVELIN_FARW_LAYOUT(offsetof(FarSettingsEnum, Items),               12,  24);
#undef RAVELIN_FARW_LAYOUT

}  // namespace farw
