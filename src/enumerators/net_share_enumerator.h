// The operating system's share listing, from netapi32 loaded at run time.
#pragma once

#include "core/owners.h"
#include "enumerators/share_enumerator.h"

#include <windows.h>

class NetShareEnumerator : public ShareEnumerator {
public:
    NetShareEnumerator();
    ~NetShareEnumerator() override;
    bool next(uint32_t& type, SharedString& name, SharedString& path) override;

    typedef DWORD(WINAPI* NetShareEnumFn)(WCHAR* serverName, DWORD level, BYTE** buffer,
                                          DWORD preferredLength, DWORD* entriesRead,
                                          DWORD* totalEntries, DWORD* resumeHandle);
    typedef DWORD(WINAPI* NetApiBufferFreeFn)(void* buffer);

private:
    DynamicLibrary library;
    NetShareEnumFn netShareEnum = nullptr;
    // Declared after the library, so it is given back before the library goes.
    LibraryBuffer<NetApiBufferFreeFn> buffer;
    DWORD entriesRead = 0;
    DWORD totalEntries = 0;
    DWORD resumeHandle = 0;
    int32_t handedOut = 0;
    const BYTE* current = nullptr;
};
