// The operating system's share listing, from netapi32 loaded at run time. The listing is
// UTF-16: the byte road converts its texts to ANSI, the UTF-16 road takes them as they are.
#pragma once

#include "core/owners.h"
#include "enumerators/share_enumerator.h"

#include <windows.h>

// The listing's records one by one, whatever the character type of their reader.
class NetShareListing {
public:
    NetShareListing();
    ~NetShareListing();
    NetShareListing(const NetShareListing&) = delete;
    NetShareListing& operator=(const NetShareListing&) = delete;
    // The next record's type, name and folder (UTF-16, possibly null); false at the pass's end.
    bool next(uint32_t& type, const WCHAR*& name, const WCHAR*& path);
    // The listing's error when the system refused the last pass, else 0.
    DWORD refusal() const { return refused; }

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
    DWORD refused = 0;
};

// A listing's text in the character type: ANSI (CP_ACP) for bytes, itself for UTF-16.
SharedString listingText(const WCHAR* text, char*);
WideString listingText(const WCHAR* text, WCHAR*);

template <class C>
class BasicNetShareEnumerator : public BasicShareEnumerator<C> {
public:
    typedef NetShareListing::NetShareEnumFn NetShareEnumFn;
    typedef NetShareListing::NetApiBufferFreeFn NetApiBufferFreeFn;

    bool next(uint32_t& type, BasicSharedString<C>& name, BasicSharedString<C>& path) override {
        const WCHAR* netName = nullptr;
        const WCHAR* netPath = nullptr;
        if (!listing.next(type, netName, netPath)) return false;
        name = listingText(netName, static_cast<C*>(nullptr));
        path = listingText(netPath, static_cast<C*>(nullptr));
        return true;
    }
    uint32_t refusal() const override { return listing.refusal(); }

private:
    NetShareListing listing;
};

typedef BasicNetShareEnumerator<char> NetShareEnumerator;
typedef BasicNetShareEnumerator<WCHAR> WideNetShareEnumerator;
