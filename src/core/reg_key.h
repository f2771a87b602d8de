// A registry key named by its path below a root; each operation opens and closes the key.
#pragma once

#include "core/module_heap.h"
#include "core/owners.h"
#include "core/shared_string.h"

#include <windows.h>

class RegKeyIterator : public ModuleObject {
public:
    explicit RegKeyIterator(UniqueRegKey key) : key(static_cast<UniqueRegKey&&>(key)) {}
    virtual ~RegKeyIterator() = default;

protected:
    UniqueRegKey key;
    DWORD index = 0;
};

class SubkeyIterator : public RegKeyIterator {
public:
    using RegKeyIterator::RegKeyIterator;
    bool nextSubkey(SharedString& name);
};

class ValueIterator : public RegKeyIterator {
public:
    using RegKeyIterator::RegKeyIterator;
    // The next value's name and its whole data as readString gives it, through the key the
    // walk holds open.
    bool nextValueText(SharedString& name, SharedString& text);

private:
    enum Reading { kRead, kUnreadable, kEnd };
    Reading readValueAt(DWORD taken, SharedString& name, SharedString& text);

    SharedString dataBuffer;  // reused from value to value
};

class RegKey : public ModuleObject {
public:
    explicit RegKey(const char* path) : keyPath(path) {}
    RegKey(const char* path, const char* suffix) : keyPath(SharedString::concat(path, suffix)) {}

    // Both hold no key when the system refuses it.
    UniqueRegKey open(HKEY root, const char* subkey) const;
    UniqueRegKey create(HKEY root, const char* subkey) const;
    SharedString readString(const char* subkey, const char* valueName, const char* defaultText,
                            HKEY root) const;
    DWORD readDword(const char* subkey, const char* valueName, DWORD defaultValue,
                    HKEY root) const;
    bool writeDword(const char* subkey, const char* valueName, DWORD value, HKEY root) const;
    // The same on a key already open; allocates nothing.
    static bool writeDword(HKEY key, const char* valueName, DWORD value);
    SubkeyIterator* subkeys(const char* subkey, HKEY root) const;
    ValueIterator* values(const char* subkey, HKEY root) const;

    const SharedString& path() const { return keyPath; }

private:
    SharedString fullPath(const char* subkey) const;

    SharedString keyPath;
};
