// Control surface of the stand-in machine: tests set its state, inject faults and read counters.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace standin {

// Everything back to a fresh machine: NT 5.1, code pages 866/1251, computer "HOST",
// empty registry, no devices, C:\ the only fixed drive, empty clipboard, no shares, no
// network connections, no faults, counters at 0.
// Heap accounting is not reset: live blocks are the module's to give back.
void reset();

// Process heap
long liveHeapBlocks();
long heapAllocCalls();  // HeapAlloc and HeapReAlloc calls since the process began
long heapAllocations();  // HeapAlloc and HeapReAlloc calls, the refused ones included
SIZE_T largestHeapRequest();  // the most bytes one of those calls asked for
// The nth HeapAlloc or HeapReAlloc from now (1-based) gives no block (HeapReAlloc leaves the
// old one as it was); with andAfter every later one too, until the next call. 0: none.
void failHeapAllocation(long nth, bool andAfter = false);

// Code pages: the OEM/ANSI pair (866/1251, 437/1252, or 932/932, double-byte).
void setCodePages(UINT oem, UINT ansi);

// Version record and computer name
void setPlatform(DWORD platformId, DWORD major = 5, DWORD minor = 1);
void setComputerName(const char* ansiName);  // GetComputerNameW gives it in UTF-16
void failComputerName(bool fail);
int computerNameCalls();
// GetComputerNameExA/W, found in kernel32 by GetProcAddress: the fully qualified DNS name (in
// ANSI; "" for none), a failure, the calls; setKernelNameExPresent(false): kernel32 lacks them,
// as on Windows 9x.
void setDnsName(const char* ansiName);
void failDnsName(bool fail);
int dnsNameCalls();
void setKernelNameExPresent(bool present);
// The process's environment as GetEnvironmentVariableW reads it (names case-insensitive,
// ASCII); none is set after reset().
void setEnvironmentVariable(const char* name, const std::u16string& value);
// Sleep returns at once; the pauses asked for, in order.
std::vector<DWORD> sleeps();

// MultiByteToWideChar and WideCharToMultiByte calls (the XML and network texts pass them).
int wideConversionCalls();

// Thread locale: the text GetLocaleInfoA gives for LOCALE_IDEFAULTANSICODEPAGE ("" for none);
// CP_THREAD_ACP converts with that page when the stand-in knows it, else with the ANSI page.
void setLocaleAnsiCodePage(const char* text);

// Registry. Paths have no leading backslash; names are case-insensitive. The ANSI and the wide
// calls see the same keys and values; string data written through one is read through the other
// converted (ANSI code page), as Windows does. These controls take and give the ANSI view.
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
int regCalls();      // calls of every registry function
// A faulty registry: every RegQueryValueExA and RegEnumValueA given a data buffer answers
// ERROR_MORE_DATA and reports this size, whatever room it had (0: none).
void regReportDataSize(DWORD size);
// The nth RegEnumValueA call from now (1-based) answers error (0: none).
void regFailEnumValueCall(int nth, LONG error);

// Drives: the raw answer of QueryDosDeviceA (zero-separated strings; the terminating
// double zero is added), or an error for that device. QueryDosDeviceW and GetDriveTypeW
// answer the same, their texts in the ANSI code page here and in UTF-16 there.
void setDosDevice(const char* device, const std::string& targets);
void failDosDevice(const char* device, DWORD error);
int dosDeviceCalls();
std::vector<DWORD> dosDeviceBufferSizes();  // the size of every call, in order
// What GetDriveTypeA answers for a drive's root ("D:\\" or "D:"; DRIVE_FIXED, DRIVE_CDROM...).
// Unset roots, and texts that are no root, answer DRIVE_NO_ROOT_DIR.
void setDriveType(const char* root, UINT type);
std::vector<std::string> driveTypeQueries();  // the texts GetDriveTypeA was asked, in order

// Files: GetFileAttributesA answers from the real file system, for the path as given;
// GetFileAttributesW for the path in UTF-8.
int fileAttributeCalls();
// CreateFileA, ReadFile and CloseHandle on the real file system: the paths opened (in order,
// whether the open succeeded or not), the bytes read, the handles not yet closed. Faults: the
// nth ReadFile from now (1-based) fails with ERROR_ACCESS_DENIED (0: none); each ReadFile gives
// at most chunk bytes (0: as many as asked).
std::vector<std::string> fileOpens();
long fileBytesRead();
int liveFiles();
void failReadFile(int nth);
void setReadChunk(DWORD chunk);
std::vector<std::string> fileAttributePaths();  // the paths GetFileAttributesA was given, in order
int fileApisQueries();  // AreFileApisANSI calls; SetFileApisToOEM/ToANSI switch its answer
// GetFileAttributesExA/W: the calls (also counted by fileAttributeCalls), answered from the file
// system's modification time and size.
int fileStampCalls();
// CreateFileA/W of this path (as given; nullptr: none) fails with ERROR_SHARING_VIOLATION, as a
// file another program holds open without sharing does.
void lockFile(const char* path);

// Clipboard and global memory
void failOpenClipboard(bool fail);  // as holdClipboard(-1), or holdClipboard(0)
// Another program holds the clipboard open: the next tries OpenClipboard calls fail with
// ERROR_ACCESS_DENIED (-1: every call until the next holdClipboard; 0: it lets go).
void holdClipboard(int tries);
int openClipboardCalls();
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
int libraryLoads();    // loads of netapi32 (LoadLibraryA or LoadLibraryExA), whether present or not
int libraryFrees();    // FreeLibrary calls for netapi32
long liveLibraries();  // netapi32's references not yet freed

// The network provider "mpr": WNetGetUniversalNameA/W (universal-name level) and
// WNetGetConnectionA/W over drive letters connected to remote names. A universal name is the
// remote name followed by the path after the drive letter, both as they stand. A letter it
// does not know answers ERROR_NOT_CONNECTED; a name that is no drive letter ERROR_BAD_DEVICE.
void setMprConnection(const char* drive, const char* remoteAnsi);  // "Z:", "\\SRV\\SHARE"
// A remote name in UTF-16: the wide calls give it whole, the ANSI calls in the ANSI code page.
void setMprConnection(const char* drive, const std::u16string& remote);
void failMprDrive(const char* drive, DWORD error);  // both calls answer error for that drive
void setMprUniversalResult(DWORD code);  // every WNetGetUniversalNameA answers this (0: none)
void setMprMoreDataForever(bool on);     // a faulty provider: always ERROR_MORE_DATA
// A faulty provider: always ERROR_MORE_DATA, asking for this size (0: none), as each call counts
// it: the universal name's buffer in bytes, the connection's length in characters, on both roads.
void setMprWantedSize(DWORD size);
std::vector<DWORD> mprBufferSizes();  // the buffer size of every call, A or W, counted so, in order
void setMprLibraryPresent(bool present);
void setMprExportMissing(const char* exportName);  // nullptr: all present
// Every call, in order: "WNetGetUniversalNameA(Z:\\)", "WNetGetConnectionA(Z:)"; the wide
// calls likewise, their texts in the ANSI code page: "WNetGetConnectionW(Z:)".
std::vector<std::string> mprCalls();
int mprLoads();
int mprFrees();
long liveMpr();

// How libraries are asked for. Every library of the machine lives in its system folder,
// systemFolder() ("C:\\WINDOWS\\system32", what GetSystemDirectoryA gives); a full path elsewhere
// finds none. LoadLibraryExA knows LOAD_LIBRARY_SEARCH_SYSTEM32 only while kernel32 has
// AddDllDirectory; setSystemFolderSearchPresent(false): it lacks it, as on Windows 9x and XP,
// and the flag is refused (ERROR_INVALID_PARAMETER).
void setSystemFolderSearchPresent(bool present);
std::string systemFolder();
// Every load, in order: "LoadLibraryA(mpr)", "LoadLibraryExA(mpr.dll, 0x800)",
// "LoadLibraryExA(C:\\WINDOWS\\system32\\mpr.dll, 0x8)".
std::vector<std::string> libraryRequests();
// COM's "ole32" (CoInitialize, CoInitializeEx, CoUninitialize) and "oleaut32" (no export the
// native build calls): present unless told otherwise, their loads and references counted.
void setComLibraryPresent(const char* name, bool present);
int comLibraryLoads();
long liveComLibraries();

// COM
void failCoInitialize(bool fail);
int coInitializeCalls();
int coUninitializeCalls();
bool comStarted();  // a start not yet undone

}  // namespace standin
