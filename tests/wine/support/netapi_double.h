// Control surface of our netapi32.dll test double (tools/netapi_double). A test in the same
// process reaches it through the loaded "netapi32" module; whole runs use the script file named
// by RAVELIN_NETAPI_SHARES (lines NAME|TYPE|PATH, see tools/netapi_double/netapi32.cpp).
#pragma once

#include <windows.h>

#include <stddef.h>

extern "C" {

// Counters since the last reset; the last* fields describe the most recent listing call.
struct NetDoubleCounts {
    DWORD listCalls;      // NetShareEnum calls, whatever their result
    DWORD freeCalls;      // NetApiBufferFree calls, null included
    LONG liveBuffers;     // buffers handed out and not yet freed
    DWORD badFrees;       // NetApiBufferFree of a pointer we never handed out (or twice)
    DWORD lastLevel;
    DWORD lastPrefMaxLen;
    DWORD lastResumeIn;   // *resume_handle on entry (0 when the pointer was null)
    DWORD lastServerNull; // 1 when the server name was null
    DWORD scriptLoaded;   // 1 once the RAVELIN_NETAPI_SHARES file was read
};

// Empty list, result 0, no chunking, counters 0; the script file is no longer read.
typedef void(WINAPI* NetDoubleResetFn)(void);
// Appends a share; a null name or path is handed out as a null pointer.
typedef void(WINAPI* NetDoubleAddShareFn)(const wchar_t* name, DWORD type, const wchar_t* path);
// Every later listing call fails with this code (0: success again).
typedef void(WINAPI* NetDoubleSetResultFn)(DWORD code);
// Listing calls return at most this many entries and ERROR_MORE_DATA while more remain (0: all).
typedef void(WINAPI* NetDoubleSetChunkFn)(DWORD entries);
typedef void(WINAPI* NetDoubleCountersFn)(NetDoubleCounts* counts);

typedef DWORD(WINAPI* NetShareEnumFn)(wchar_t* server, DWORD level, BYTE** buffer,
                                      DWORD prefMaxLen, DWORD* entriesRead, DWORD* totalEntries,
                                      DWORD* resumeHandle);
typedef DWORD(WINAPI* NetApiBufferFreeFn)(void* buffer);

}  // extern "C"

// The level-2 share record as NetShareEnum hands it out (32 bytes in the 32-bit build, 56 in
// the 64-bit one).
struct NetDoubleShareInfo2 {
    wchar_t* netname;
    DWORD type;
    wchar_t* remark;
    DWORD permissions;
    DWORD maxUses;
    DWORD currentUses;
    wchar_t* path;
    wchar_t* passwd;
};
static_assert(sizeof(NetDoubleShareInfo2) == (sizeof(void*) == 4 ? 32 : 56), "share record");
static_assert(offsetof(NetDoubleShareInfo2, remark) == (sizeof(void*) == 4 ? 8 : 16), "remark");
static_assert(offsetof(NetDoubleShareInfo2, path) == (sizeof(void*) == 4 ? 24 : 40), "path");

// The control functions of the double loaded in this process; all null when the module named
// "netapi32" is not our double (or is not loaded: call LoadLibraryA("netapi32") first).
struct NetDouble {
    NetDoubleResetFn reset = nullptr;
    NetDoubleAddShareFn addShare = nullptr;
    NetDoubleSetResultFn setResult = nullptr;
    NetDoubleSetChunkFn setChunk = nullptr;
    NetDoubleCountersFn countersFn = nullptr;

    explicit operator bool() const {
        return reset && addShare && setResult && setChunk && countersFn;
    }
    NetDoubleCounts counters() const {
        NetDoubleCounts counts = {};
        if (countersFn) countersFn(&counts);
        return counts;
    }
};

// GetProcAddress's result as the export's own type, by way of a plain function pointer.
template <typename Function>
Function netDoubleFunction(HMODULE module, const char* name) {
    typedef void (*AnyFunction)();
    return reinterpret_cast<Function>(reinterpret_cast<AnyFunction>(GetProcAddress(module, name)));
}

inline NetDouble netDouble() {
    NetDouble api;
    HMODULE module = GetModuleHandleA("netapi32");
    if (!module) return api;
    api.reset = netDoubleFunction<NetDoubleResetFn>(module, "NetDoubleReset");
    api.addShare = netDoubleFunction<NetDoubleAddShareFn>(module, "NetDoubleAddShare");
    api.setResult = netDoubleFunction<NetDoubleSetResultFn>(module, "NetDoubleSetResult");
    api.setChunk = netDoubleFunction<NetDoubleSetChunkFn>(module, "NetDoubleSetChunk");
    api.countersFn = netDoubleFunction<NetDoubleCountersFn>(module, "NetDoubleCounters");
    if (!api) api = NetDouble();
    return api;
}
