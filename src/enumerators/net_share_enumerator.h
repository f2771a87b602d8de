// The operating system's share listing, from netapi32 loaded at run time.
#pragma once

#include "enumerators/share_enumerator.h"

#include <windows.h>

class DynamicLibrary : public ShareEnumerator {
public:
    explicit DynamicLibrary(const char* libraryName);
    ~DynamicLibrary() override;

protected:
    HMODULE module;
    void* buffer = nullptr;
    DWORD entriesRead = 0;
    DWORD totalEntries = 0;
    DWORD resumeHandle = 0;
};

class NetShareEnumerator : public DynamicLibrary {
public:
    NetShareEnumerator();
    ~NetShareEnumerator() override;
    bool next(uint32_t& type, SharedString& name, SharedString& path) override;

    typedef DWORD(WINAPI* NetShareEnumFn)(WCHAR* serverName, DWORD level, BYTE** buffer,
                                          DWORD preferredLength, DWORD* entriesRead,
                                          DWORD* totalEntries, DWORD* resumeHandle);
    typedef DWORD(WINAPI* NetApiBufferFreeFn)(void* buffer);

private:
    int32_t handedOut = 0;
    const BYTE* current = nullptr;
    NetShareEnumFn netShareEnum = nullptr;
    NetApiBufferFreeFn netApiBufferFree = nullptr;
};
