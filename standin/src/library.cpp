// Run-time libraries: only "netapi32" exists, with the network share listing at level 2.
#include "internal.h"

#include <lm.h>
#include <standin/control.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

using namespace standin_internal;

namespace {

constexpr DWORD kErrorInvalidHandle = 6;
constexpr DWORD kErrorInvalidLevel = 124;

struct StandinModuleRecord {
    int references = 0;
};

struct Libraries {
    std::vector<standin::NetShare> shares;
    DWORD result = 0;
    DWORD chunk = 0;
    DWORD totalExtra = 0;
    bool present = true;
    std::string missingExport;
    int listCalls = 0;
    std::set<void*> buffers;
    int loads = 0;
    int frees = 0;
    StandinModuleRecord netapi;
};

Libraries& libs() {
    static Libraries* instance = new Libraries;  // lives as long as the process
    return *instance;
}

HMODULE netapiHandle() { return reinterpret_cast<HMODULE>(&libs().netapi); }

// "netapi32", "NETAPI32.DLL", "netapi32.dll": the module name without its extension.
bool isNetapi(const char* name) {
    std::string lower;
    for (const char* p = name; *p; ++p)
        lower += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    return lower == "netapi32" || lower == "netapi32.dll";
}

void requireLoaded(const char* function) {
    if (libs().netapi.references > 0) return;
    fprintf(stderr, "standin: %s called while netapi32 is not loaded\n", function);
    fatal("call into an unloaded library");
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
}

}  // namespace standin_internal

namespace standin {

void setNetShares(const std::vector<NetShare>& shares) { libs().shares = shares; }

void setNetResult(DWORD code) { libs().result = code; }

void setNetChunk(DWORD entries) { libs().chunk = entries; }

void setNetTotalExtra(DWORD extra) { libs().totalExtra = extra; }

void setNetLibraryPresent(bool present) { libs().present = present; }

void setNetExportMissing(const char* exportName) {
    libs().missingExport = exportName ? exportName : "";
}

int netListCalls() { return libs().listCalls; }

long netLiveBuffers() { return static_cast<long>(libs().buffers.size()); }

int libraryLoads() { return libs().loads; }

int libraryFrees() { return libs().frees; }

long liveLibraries() { return libs().netapi.references; }

}  // namespace standin

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR name) {
    Libraries& l = libs();
    ++l.loads;
    if (!name || !isNetapi(name) || !l.present) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++l.netapi.references;
    return netapiHandle();
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
    Libraries& l = libs();
    if (module != netapiHandle() || l.netapi.references == 0) {
        SetLastError(kErrorInvalidHandle);
        return nullptr;
    }
    if (!name || reinterpret_cast<uintptr_t>(name) < 0x10000 || name == l.missingExport) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (strcmp(name, "NetShareEnum") == 0) return reinterpret_cast<FARPROC>(&netShareEnum);
    if (strcmp(name, "NetApiBufferFree") == 0)
        return reinterpret_cast<FARPROC>(&netApiBufferFree);
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    Libraries& l = libs();
    if (module != netapiHandle() || l.netapi.references == 0) {
        SetLastError(kErrorInvalidHandle);
        return FALSE;
    }
    --l.netapi.references;
    ++l.frees;
    return TRUE;
}

}  // extern "C"
