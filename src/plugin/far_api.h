// The host's ANSI plug-in interface as this module uses it: records, services, constants.
// The 32-bit host packs its records on 2-byte boundaries; the build passes that packing in
// RAVELIN_HOST_PACKING (the native build keeps natural alignment), and the layout checks
// hold in the 32-bit build.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

enum : int {
    FMSG_WARNING = 1,
    FMENU_WRAPMODE = 2,
    FCTL_GETPANELINFO = 1,
    FCTL_SETCMDLINE = 9,
    PTYPE_FILEPANEL = 0,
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
    union {
        int Selected;
        const char* History;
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

// The fields up to Control are ours; the host's record is longer (372 bytes) and the rest is
// not read.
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
};

#pragma pack(pop)

// Layout as the 32-bit host reads it.
#define RAVELIN_LAYOUT(cond) static_assert(sizeof(void*) != 4 || (cond), #cond)
RAVELIN_LAYOUT(sizeof(FarMenuItem) == 140);
RAVELIN_LAYOUT(offsetof(FarMenuItem, Selected) == 128);
RAVELIN_LAYOUT(offsetof(FarMenuItem, Checked) == 132);
RAVELIN_LAYOUT(offsetof(FarMenuItem, Separator) == 136);
RAVELIN_LAYOUT(sizeof(FarFindData) == 318);
RAVELIN_LAYOUT(sizeof(PluginPanelItem) == 366);
RAVELIN_LAYOUT(offsetof(PluginPanelItem, FindData.cFileName) == 44);
RAVELIN_LAYOUT(sizeof(PanelInfo) == 496);
RAVELIN_LAYOUT(offsetof(PanelInfo, PanelType) == 0);
RAVELIN_LAYOUT(offsetof(PanelInfo, PanelItems) == 24);
RAVELIN_LAYOUT(offsetof(PanelInfo, SelectedItems) == 32);
RAVELIN_LAYOUT(offsetof(PanelInfo, SelectedItemsNumber) == 36);
RAVELIN_LAYOUT(offsetof(PanelInfo, CurrentItem) == 40);
RAVELIN_LAYOUT(offsetof(PanelInfo, CurDir) == 220);
RAVELIN_LAYOUT(sizeof(PluginInfo) == 44);
RAVELIN_LAYOUT(offsetof(PluginInfo, Flags) == 4);
RAVELIN_LAYOUT(offsetof(PluginInfo, DiskMenuStrings) == 8);
RAVELIN_LAYOUT(offsetof(PluginInfo, DiskMenuNumbers) == 12);
RAVELIN_LAYOUT(offsetof(PluginInfo, DiskMenuStringsNumber) == 16);
RAVELIN_LAYOUT(offsetof(PluginInfo, PluginMenuStrings) == 20);
RAVELIN_LAYOUT(offsetof(PluginInfo, PluginMenuStringsNumber) == 24);
RAVELIN_LAYOUT(offsetof(PluginInfo, PluginConfigStrings) == 28);
RAVELIN_LAYOUT(offsetof(PluginInfo, PluginConfigStringsNumber) == 32);
RAVELIN_LAYOUT(offsetof(PluginInfo, CommandPrefix) == 36);
RAVELIN_LAYOUT(sizeof(FarDialogItem) == 548);
RAVELIN_LAYOUT(offsetof(FarDialogItem, X1) == 4);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Y1) == 8);
RAVELIN_LAYOUT(offsetof(FarDialogItem, X2) == 12);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Y2) == 16);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Focus) == 20);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Selected) == 24);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Flags) == 28);
RAVELIN_LAYOUT(offsetof(FarDialogItem, DefaultButton) == 32);
RAVELIN_LAYOUT(offsetof(FarDialogItem, Data) == 36);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, ModuleName) == 4);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, ModuleNumber) == 264);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, RootKey) == 268);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, Menu) == 272);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, Dialog) == 276);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, Message) == 280);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, GetMsg) == 284);
RAVELIN_LAYOUT(offsetof(PluginStartupInfo, Control) == 288);
#undef RAVELIN_LAYOUT

// The five entry points, exported by their plain names.
extern "C" {
void WINAPI SetStartupInfo(const PluginStartupInfo* info);
void WINAPI GetPluginInfo(PluginInfo* info);
HANDLE WINAPI OpenPlugin(int openFrom, intptr_t item);
int WINAPI Configure(int itemNumber);
void WINAPI ExitFAR(void);
}
