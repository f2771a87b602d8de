// Control surface of the stand-in machine: tests set its state, inject faults and read counters.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace standin {

// Everything back to a fresh machine: NT 5.1, code pages 866/1251, computer "HOST",
// empty registry, no devices, empty clipboard, no shares, no faults, counters at 0.
// Heap accounting is not reset: live blocks are the module's to give back.
void reset();

// Process heap
long liveHeapBlocks();
long heapAllocations();  // HeapAlloc and HeapReAlloc calls, the refused ones included
// The nth HeapAlloc or HeapReAlloc from now (1-based) gives no block (HeapReAlloc leaves the
// old one as it was); with andAfter every later one too, until the next call. 0: none.
void failHeapAllocation(long nth, bool andAfter = false);

// Code pages: the OEM/ANSI pair (866/1251 or 437/1252).
void setCodePages(UINT oem, UINT ansi);

// Version record and computer name
void setPlatform(DWORD platformId, DWORD major = 5, DWORD minor = 1);
void setComputerName(const char* ansiName);
void failComputerName(bool fail);
int computerNameCalls();

// Thread locale: the text GetLocaleInfoA gives for LOCALE_IDEFAULTANSICODEPAGE ("" for none).
void setLocaleAnsiCodePage(const char* text);

// Registry. Paths have no leading backslash; names are case-insensitive.
void regCreateKey(HKEY root, const char* path);
void regDeleteTree(HKEY root, const char* path);
void regSetValue(HKEY root, const char* path, const char* name, DWORD type, const void* data,
                 DWORD size);
void regSetString(HKEY root, const char* path, const char* name, const char* text);
void regSetMultiString(HKEY root, const char* path, const char* name,
                       const std::vector<std::string>& lines);
void regSetDword(HKEY root, const char* path, const char* name, DWORD value);
bool regKeyExists(HKEY root, const char* path);
bool regGetValue(HKEY root, const char* path, const char* name, DWORD* type, std::string* data);
void regDenyAccess(HKEY root, const char* path, bool deny);  // opening it answers 5
int regOpenKeys();   // handles not yet closed
int regOpenCalls();  // RegOpenKeyExA and RegCreateKeyExA calls

// Drives: the raw answer of QueryDosDeviceA (zero-separated strings; the terminating
// double zero is added), or an error for that device.
void setDosDevice(const char* device, const std::string& targets);
void failDosDevice(const char* device, DWORD error);
int dosDeviceCalls();
std::vector<DWORD> dosDeviceBufferSizes();  // the size of every call, in order

// Clipboard and global memory
void failOpenClipboard(bool fail);
void failGlobalAlloc(int nth);  // the nth GlobalAlloc from now (1-based) fails; 0 none
void failGlobalLock(int nth);   // the nth GlobalLock from now fails; 0 none
bool clipboardHas(UINT format);
std::string clipboardData(UINT format);  // bytes of the block, up to the block's size
std::vector<UINT> clipboardFormats();     // formats in the order they were set
void setClipboardText(UINT format, const std::string& bytes);  // as another program would
bool clipboardOpen();
long liveGlobalBlocks();   // blocks not handed to the clipboard and not freed
long lockedGlobalBlocks();
long clipboardGlobalBlocks();  // blocks the clipboard holds
// SetClipboardData refuses (answers null; the block stays the caller's): every call for the
// format (0: none), or the nth call from now (1-based; 0: none). Calls are counted either way.
void failClipboardFormat(UINT format);
void failSetClipboardData(int nth);
int setClipboardDataCalls();

// Run-time libraries and the network share listing of "netapi32"
struct NetShare {
    std::u16string name;
    DWORD type = 0;
    std::u16string path;
    bool nullName = false;
    bool nullPath = false;
};
void setNetShares(const std::vector<NetShare>& shares);
void setNetResult(DWORD code);   // every listing call fails with this (0: none)
void setNetChunk(DWORD entries); // answer ERROR_MORE_DATA with this many at a time (0: all)
void setNetTotalExtra(DWORD extra); // a faulty server: totalEntries overstated by this many
void setNetLibraryPresent(bool present);
void setNetExportMissing(const char* exportName);  // nullptr: all present
int netListCalls();
long netLiveBuffers();
int libraryLoads();
int libraryFrees();
long liveLibraries();

// COM
void failCoInitialize(bool fail);
int coInitializeCalls();
int coUninitializeCalls();

}  // namespace standin
