// Run-time libraries: "netapi32" with the network share listing at level 2, "mpr", the
// network provider that knows which drive letters are connected to network resources, and
// COM's "ole32" (its start and end) and "oleaut32"; all of them in the system folder, found by
// a bare name, LoadLibraryEx's LOAD_LIBRARY_SEARCH_SYSTEM32 where kernel32 has AddDllDirectory,
// or the full path.
#include "internal.h"

#include <lm.h>
#include <standin/control.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace standin_internal;

namespace {

constexpr DWORD kErrorInvalidHandle = 6;
constexpr DWORD kErrorInvalidLevel = 124;

struct StandinModuleRecord {
    int references = 0;
    int loads = 0;
    int frees = 0;
    bool present = true;
    std::string missingExport;
};

// One drive letter as the provider knows it: connected (result 0) or answering an error.
struct MprDrive {
    std::string remote;  // ANSI, unless set wide
    std::u16string wideRemote;
    bool wide = false;
    DWORD result = 0;

    std::string ansi() const { return wide ? toAnsi(wideRemote.data(), wideRemote.size()) : remote; }
    std::u16string unicode() const { return wide ? wideRemote : fromAnsi(remote.data(), remote.size()); }
};

struct Libraries {
    std::vector<standin::NetShare> shares;
    DWORD result = 0;
    DWORD chunk = 0;
    DWORD totalExtra = 0;
    int listCalls = 0;
    std::set<void*> buffers;
    StandinModuleRecord netapi;

    std::map<std::string, MprDrive> mprDrives;  // by upper-case "X:"
    DWORD universalResult = 0;
    bool moreDataForever = false;
    DWORD wantedSize = 0;
    std::vector<DWORD> mprBufferSizes;
    std::vector<std::string> mprCalls;
    StandinModuleRecord mpr;

    StandinModuleRecord ole32;
    StandinModuleRecord automation;
    std::vector<std::string> requests;
    bool systemFolderSearch = true;
};

Libraries& libs() {
    static Libraries* instance = new Libraries;  // lives as long as the process
    return *instance;
}

HMODULE netapiHandle() { return reinterpret_cast<HMODULE>(&libs().netapi); }
HMODULE mprHandle() { return reinterpret_cast<HMODULE>(&libs().mpr); }
HMODULE ole32Handle() { return reinterpret_cast<HMODULE>(&libs().ole32); }
HMODULE automationHandle() { return reinterpret_cast<HMODULE>(&libs().automation); }
const char kSystemFolder[] = "C:\\WINDOWS\\system32";
int gKernelSentinel = 0;
HMODULE kernelHandle() { return reinterpret_cast<HMODULE>(&gKernelSentinel); }
bool gKernelNameEx = true;  // GetComputerNameExA/W are kernel32's exports

// "netapi32", "NETAPI32.DLL", "netapi32.dll": the module name with or without its extension.
bool isModule(const char* name, const char* module) {
    std::string lower;
    for (const char* p = name; *p; ++p)
        lower += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    return lower == module || lower == std::string(module) + ".dll";
}

// The record behind a handle this stand-in gave out; null for any other handle.
StandinModuleRecord* recordOf(HMODULE module) {
    if (module == netapiHandle()) return &libs().netapi;
    if (module == mprHandle()) return &libs().mpr;
    if (module == ole32Handle()) return &libs().ole32;
    if (module == automationHandle()) return &libs().automation;
    return nullptr;
}

// The library a name or path means, with its handle; null for one the machine does not have.
StandinModuleRecord* libraryNamed(const char* name, HMODULE* handle) {
    struct Known {
        const char* name;
        HMODULE (*handle)();
    };
    static const Known known[] = {{"netapi32", netapiHandle},
                                  {"mpr", mprHandle},
                                  {"ole32", ole32Handle},
                                  {"oleaut32", automationHandle}};
    for (const Known& k : known) {
        if (!isModule(name, k.name)) continue;
        *handle = k.handle();
        return recordOf(*handle);
    }
    return nullptr;
}

// A load of the named library: counted whether present or not.
HMODULE loadLibrary(const char* name) {
    HMODULE handle = nullptr;
    StandinModuleRecord* record = name ? libraryNamed(name, &handle) : nullptr;
    if (record) ++record->loads;
    if (!record || !record->present) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++record->references;
    return handle;
}


void requireLoaded(const StandinModuleRecord& module, const char* name, const char* function) {
    if (module.references > 0) return;
    fprintf(stderr, "standin: %s called while %s is not loaded\n", function, name);
    fatal("call into an unloaded library");
}

void requireLoaded(const char* function) { requireLoaded(libs().netapi, "netapi32", function); }

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool sameText(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

// The provider's record of the drive that a local name or path begins with; null when the
// provider does not know the drive.
const MprDrive* mprDrive(const std::string& localName) {
    if (localName.size() < 2 || localName[1] != ':') return nullptr;
    auto it = libs().mprDrives.find(upper(localName.substr(0, 2)));
    return it == libs().mprDrives.end() ? nullptr : &it->second;
}

// The provider's calls on either road: the A calls' texts in the ANSI code page, the W calls'
// in UTF-16. Both hear the same knobs and are recorded the same way.
template <class Ch>
struct MprRoad;
template <>
struct MprRoad<char> {
    typedef UNIVERSAL_NAME_INFOA Info;
    static constexpr const char* universalName = "WNetGetUniversalNameA";
    static constexpr const char* connection = "WNetGetConnectionA";
    static std::string shown(const std::string& text) { return text; }
    static std::string remote(const MprDrive& drive) { return drive.ansi(); }
};
template <>
struct MprRoad<char16_t> {
    typedef UNIVERSAL_NAME_INFOW Info;
    static constexpr const char* universalName = "WNetGetUniversalNameW";
    static constexpr const char* connection = "WNetGetConnectionW";
    static std::string shown(const std::u16string& text) {
        return toAnsi(text.data(), text.size());
    }
    static std::u16string remote(const MprDrive& drive) { return drive.unicode(); }
};

// The universal name of a drive-based path: the remote name and the path after the drive; the
// provider's record of it is followed by its text in the same buffer, the size in bytes.
template <class Ch>
DWORD universalName(const Ch* localPath, DWORD infoLevel, LPVOID buffer, LPDWORD bufferSize) {
    typedef MprRoad<Ch> Road;
    Libraries& l = libs();
    requireLoaded(l.mpr, "mpr", Road::universalName);
    const std::basic_string<Ch> path = localPath ? localPath : std::basic_string<Ch>();
    l.mprCalls.push_back(std::string(Road::universalName) + "(" + Road::shown(path) + ")");
    if (!localPath || !bufferSize) return ERROR_INVALID_PARAMETER;
    l.mprBufferSizes.push_back(*bufferSize);
    if (infoLevel != UNIVERSAL_NAME_INFO_LEVEL) return kErrorInvalidLevel;
    if (l.universalResult) return l.universalResult;
    const MprDrive* drive = mprDrive(Road::shown(path.substr(0, 2)));
    if (!drive) return path.size() >= 2 && path[1] == ':' ? ERROR_NOT_CONNECTED : ERROR_BAD_DEVICE;
    if (drive->result) return drive->result;
    const std::basic_string<Ch> name = Road::remote(*drive) + path.substr(2);
    DWORD needed = static_cast<DWORD>(sizeof(typename Road::Info) + (name.size() + 1) * sizeof(Ch));
    if (l.wantedSize) needed = l.wantedSize;
    if (l.wantedSize || l.moreDataForever || !buffer || *bufferSize < needed) {
        *bufferSize = needed;
        return ERROR_MORE_DATA;
    }
    Ch* text = reinterpret_cast<Ch*>(static_cast<char*>(buffer) + sizeof(typename Road::Info));
    memcpy(text, name.c_str(), (name.size() + 1) * sizeof(Ch));
    static_cast<typename Road::Info*>(buffer)->lpUniversalName = text;
    *bufferSize = needed;
    return ERROR_SUCCESS;
}

// The remote name of a drive letter ("Z:"), counted in characters with its terminator.
template <class Ch>
DWORD connection(const Ch* localName, Ch* remoteName, LPDWORD length) {
    typedef MprRoad<Ch> Road;
    Libraries& l = libs();
    requireLoaded(l.mpr, "mpr", Road::connection);
    const std::basic_string<Ch> name = localName ? localName : std::basic_string<Ch>();
    l.mprCalls.push_back(std::string(Road::connection) + "(" + Road::shown(name) + ")");
    if (!localName || !length) return ERROR_INVALID_PARAMETER;
    l.mprBufferSizes.push_back(*length);
    const MprDrive* drive = name.size() == 2 ? mprDrive(Road::shown(name)) : nullptr;
    if (!drive) return name.size() == 2 && name[1] == ':' ? ERROR_NOT_CONNECTED : ERROR_BAD_DEVICE;
    if (drive->result) return drive->result;
    const std::basic_string<Ch> remote = Road::remote(*drive);
    DWORD needed = static_cast<DWORD>(remote.size() + 1);
    if (l.wantedSize) needed = l.wantedSize;
    if (l.wantedSize || l.moreDataForever || !remoteName || *length < needed) {
        *length = needed;
        return ERROR_MORE_DATA;
    }
    memcpy(remoteName, remote.c_str(), needed * sizeof(Ch));
    return ERROR_SUCCESS;
}

DWORD WINAPI wnetGetUniversalName(LPCSTR localPath, DWORD infoLevel, LPVOID buffer,
                                  LPDWORD bufferSize) {
    return universalName(localPath, infoLevel, buffer, bufferSize);
}

DWORD WINAPI wnetGetConnection(LPCSTR localName, LPSTR remoteName, LPDWORD length) {
    return connection(localName, remoteName, length);
}

DWORD WINAPI wnetGetUniversalNameW(LPCWSTR localPath, DWORD infoLevel, LPVOID buffer,
                                   LPDWORD bufferSize) {
    return universalName(localPath, infoLevel, buffer, bufferSize);
}

DWORD WINAPI wnetGetConnectionW(LPCWSTR localName, LPWSTR remoteName, LPDWORD length) {
    return connection(localName, remoteName, length);
}

DWORD WINAPI netShareEnum(WCHAR* serverName, DWORD level, BYTE** buffer, DWORD preferredLength,
                          DWORD* entriesRead, DWORD* totalEntries, DWORD* resumeHandle) {
    requireLoaded("NetShareEnum");
    Libraries& l = libs();
    ++l.listCalls;
    if (!buffer || !entriesRead || !totalEntries) return ERROR_INVALID_PARAMETER;
    *buffer = nullptr;
    *entriesRead = 0;
    *totalEntries = 0;
    if (level != 2) return kErrorInvalidLevel;
    if (l.result) return l.result;

    DWORD total = static_cast<DWORD>(l.shares.size());
    DWORD start = resumeHandle ? *resumeHandle : 0;
    if (start > total) start = total;
    DWORD count = total - start;
    if (l.chunk && count > l.chunk) count = l.chunk;
    *totalEntries = total + l.totalExtra;
    if (count == 0) return ERROR_SUCCESS;

    size_t bytes = count * sizeof(SHARE_INFO_2);
    std::u16string empty;
    for (DWORD i = start; i < start + count; ++i) {
        const standin::NetShare& share = l.shares[i];
        bytes += (share.name.size() + 1 + 1 + share.path.size() + 1) * sizeof(WCHAR);
    }
    BYTE* block = static_cast<BYTE*>(malloc(bytes));
    SHARE_INFO_2* records = reinterpret_cast<SHARE_INFO_2*>(block);
    WCHAR* text = reinterpret_cast<WCHAR*>(block + count * sizeof(SHARE_INFO_2));
    auto put = [&text](const std::u16string& value) {
        WCHAR* start = text;
        memcpy(text, value.c_str(), (value.size() + 1) * sizeof(WCHAR));
        text += value.size() + 1;
        return start;
    };
    for (DWORD i = 0; i < count; ++i) {
        const standin::NetShare& share = l.shares[start + i];
        SHARE_INFO_2& record = records[i];
        record.shi2_netname = put(share.name);
        record.shi2_type = share.type;
        record.shi2_remark = put(empty);
        record.shi2_permissions = 0;
        record.shi2_max_uses = 0xFFFFFFFFu;
        record.shi2_current_uses = 0;
        record.shi2_path = put(share.path);
        record.shi2_passwd = nullptr;
        if (share.nullName) record.shi2_netname = nullptr;
        if (share.nullPath) record.shi2_path = nullptr;
    }
    l.buffers.insert(block);
    *buffer = block;
    *entriesRead = count;
    if (resumeHandle) *resumeHandle = start + count;
    return start + count < total ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

DWORD WINAPI netApiBufferFree(void* buffer) {
    requireLoaded("NetApiBufferFree");
    if (!buffer) return ERROR_SUCCESS;
    if (!libs().buffers.erase(buffer)) fatal("NetApiBufferFree of a buffer it did not give out");
    free(buffer);
    return ERROR_SUCCESS;
}

}  // namespace

namespace standin_internal {

void resetLibraries() {
    Libraries& l = libs();
    for (void* buffer : l.buffers) free(buffer);
    l = Libraries();
    gKernelNameEx = true;
}

}  // namespace standin_internal

namespace standin {

void setNetShares(const std::vector<NetShare>& shares) { libs().shares = shares; }

void setNetResult(DWORD code) { libs().result = code; }

void setNetChunk(DWORD entries) { libs().chunk = entries; }

void setNetTotalExtra(DWORD extra) { libs().totalExtra = extra; }

void setNetLibraryPresent(bool present) { libs().netapi.present = present; }
void setKernelNameExPresent(bool present) { gKernelNameEx = present; }

void setNetExportMissing(const char* exportName) {
    libs().netapi.missingExport = exportName ? exportName : "";
}

int netListCalls() { return libs().listCalls; }

long netLiveBuffers() { return static_cast<long>(libs().buffers.size()); }

int libraryLoads() { return libs().netapi.loads; }

int libraryFrees() { return libs().netapi.frees; }

long liveLibraries() { return libs().netapi.references; }

void setMprConnection(const char* drive, const char* remoteAnsi) {
    MprDrive& entry = libs().mprDrives[upper(drive ? drive : "")];
    entry.remote = remoteAnsi ? remoteAnsi : "";
    entry.wide = false;
    entry.result = 0;
}

void setMprConnection(const char* drive, const std::u16string& remote) {
    MprDrive& entry = libs().mprDrives[upper(drive ? drive : "")];
    entry.wideRemote = remote;
    entry.wide = true;
    entry.result = 0;
}

void failMprDrive(const char* drive, DWORD error) {
    libs().mprDrives[upper(drive ? drive : "")].result = error;
}

void setMprUniversalResult(DWORD code) { libs().universalResult = code; }

void setMprMoreDataForever(bool on) { libs().moreDataForever = on; }

void setMprWantedSize(DWORD size) { libs().wantedSize = size; }

std::vector<DWORD> mprBufferSizes() { return libs().mprBufferSizes; }

void setMprLibraryPresent(bool present) { libs().mpr.present = present; }

void setMprExportMissing(const char* exportName) {
    libs().mpr.missingExport = exportName ? exportName : "";
}

std::vector<std::string> mprCalls() { return libs().mprCalls; }

void setSystemFolderSearchPresent(bool present) { libs().systemFolderSearch = present; }

std::string systemFolder() { return kSystemFolder; }

std::vector<std::string> libraryRequests() { return libs().requests; }

void setComLibraryPresent(const char* name, bool present) {
    HMODULE handle = nullptr;
    if (StandinModuleRecord* record = libraryNamed(name, &handle)) record->present = present;
}

int comLibraryLoads() { return libs().ole32.loads + libs().automation.loads; }

long liveComLibraries() { return libs().ole32.references + libs().automation.references; }

int mprLoads() { return libs().mpr.loads; }

int mprFrees() { return libs().mpr.frees; }

long liveMpr() { return libs().mpr.references; }

}  // namespace standin

extern "C" {
BOOL WINAPI GetComputerNameExA(int format, LPSTR buffer, LPDWORD size);
BOOL WINAPI GetComputerNameExW(int format, LPWSTR buffer, LPDWORD size);


// kernel32 is always there and never counted: the module only looks at it.
HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
    if (name && isModule(name, "kernel32")) return kernelHandle();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

// By a bare name the machine has no folder of the host's or current one with a copy: the
// system's library is found, as the search order would end.
HMODULE WINAPI LoadLibraryA(LPCSTR name) {
    libs().requests.push_back(std::string("LoadLibraryA(") + (name ? name : "") + ")");
    return loadLibrary(name);
}

HMODULE WINAPI LoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags) {
    char line[64];
    snprintf(line, sizeof line, ", 0x%lX)", static_cast<unsigned long>(flags));
    libs().requests.push_back(std::string("LoadLibraryExA(") + (name ? name : "") + line);
    constexpr DWORD kSearchSystem32 = 0x00000800;
    if (!name || file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Without AddDllDirectory the system knows none of the LOAD_LIBRARY_SEARCH flags.
    if ((flags & kSearchSystem32) && !libs().systemFolderSearch) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string path = name;
    size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos) {
        // A full path: only the system folder holds libraries on this machine.
        if (!sameText(path.substr(0, slash), kSystemFolder)) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        path = path.substr(slash + 1);
    }
    return loadLibrary(path.c_str());
}

UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) {
    const UINT length = static_cast<UINT>(strlen(kSystemFolder));
    if (!buffer || size <= length) return length + 1;
    memcpy(buffer, kSystemFolder, length + 1);
    return length;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
    if (module == kernelHandle()) {
        if (name && gKernelNameEx && strcmp(name, "GetComputerNameExA") == 0)
            return reinterpret_cast<FARPROC>(&GetComputerNameExA);
        if (name && gKernelNameEx && strcmp(name, "GetComputerNameExW") == 0)
            return reinterpret_cast<FARPROC>(&GetComputerNameExW);
        // Only looked for, never called: its presence says the search flags are known.
        if (name && libs().systemFolderSearch && strcmp(name, "AddDllDirectory") == 0)
            return reinterpret_cast<FARPROC>(&GetSystemDirectoryA);
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    StandinModuleRecord* record = recordOf(module);
    if (!record || record->references == 0) {
        SetLastError(kErrorInvalidHandle);
        return nullptr;
    }
    if (!name || reinterpret_cast<uintptr_t>(name) < 0x10000 || name == record->missingExport) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (record == &libs().ole32) {
        if (strcmp(name, "CoInitialize") == 0) return reinterpret_cast<FARPROC>(&CoInitialize);
        if (strcmp(name, "CoInitializeEx") == 0) return reinterpret_cast<FARPROC>(&CoInitializeEx);
        if (strcmp(name, "CoUninitialize") == 0) return reinterpret_cast<FARPROC>(&CoUninitialize);
    } else if (record == &libs().automation) {
        // Texts and values: the native build's reader uses none of them.
    } else if (record == &libs().netapi) {
        if (strcmp(name, "NetShareEnum") == 0) return reinterpret_cast<FARPROC>(&netShareEnum);
        if (strcmp(name, "NetApiBufferFree") == 0)
            return reinterpret_cast<FARPROC>(&netApiBufferFree);
    } else {
        if (strcmp(name, "WNetGetUniversalNameA") == 0)
            return reinterpret_cast<FARPROC>(&wnetGetUniversalName);
        if (strcmp(name, "WNetGetConnectionA") == 0)
            return reinterpret_cast<FARPROC>(&wnetGetConnection);
        if (strcmp(name, "WNetGetUniversalNameW") == 0)
            return reinterpret_cast<FARPROC>(&wnetGetUniversalNameW);
        if (strcmp(name, "WNetGetConnectionW") == 0)
            return reinterpret_cast<FARPROC>(&wnetGetConnectionW);
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    StandinModuleRecord* record = recordOf(module);
    if (!record || record->references == 0) {
        SetLastError(kErrorInvalidHandle);
        return FALSE;
    }
    --record->references;
    ++record->frees;
    return TRUE;
}

}  // extern "C"
