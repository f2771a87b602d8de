// A registry key named by its path below a root; each operation opens and closes the key.
// Of byte texts (the A calls) or of UTF-16 texts (the W calls).
#pragma once

#include "core/module_heap.h"
#include "core/owners.h"
#include "core/shared_string.h"

#include <windows.h>

#include <type_traits>

class RegKeyIterator : public ModuleObject {
public:
    explicit RegKeyIterator(UniqueRegKey key) : key(static_cast<UniqueRegKey&&>(key)) {}
    virtual ~RegKeyIterator() = default;

protected:
    UniqueRegKey key;
    DWORD index = 0;
};

// Subkeys are walked on the byte road alone (the Win9x share key).
class SubkeyIterator : public RegKeyIterator {
public:
    using RegKeyIterator::RegKeyIterator;
    bool nextSubkey(SharedString& name);
};

template <class C>
class BasicValueIterator : public RegKeyIterator {
public:
    using RegKeyIterator::RegKeyIterator;
    // The next value's name and its whole data as readString gives it, through the key the
    // walk holds open.
    bool nextValueText(BasicSharedString<C>& name, BasicSharedString<C>& text);

private:
    enum Reading { kRead, kUnreadable, kEnd };
    Reading readValueAt(DWORD taken, BasicSharedString<C>& name, BasicSharedString<C>& text);

    BasicSharedString<C> dataBuffer;  // reused from value to value
};

template <class C>
class BasicRegKey : public ModuleObject {
public:
    typedef BasicSharedString<C> Text;

    explicit BasicRegKey(const C* path) : keyPath(path) {}
    explicit BasicRegKey(const Text& path) : keyPath(path) {}  // shares it: allocates nothing
    BasicRegKey(const C* path, const C* suffix) : keyPath(Text::concat(path, suffix)) {}

    // Both hold no key when the system refuses it.
    UniqueRegKey open(HKEY root, const C* subkey) const;
    UniqueRegKey create(HKEY root, const C* subkey) const;
    Text readString(const C* subkey, const C* valueName, const C* defaultText, HKEY root) const;
    DWORD readDword(const C* subkey, const C* valueName, DWORD defaultValue, HKEY root) const;
    bool writeDword(const C* subkey, const C* valueName, DWORD value, HKEY root) const;
    // The same on a key already open; allocate nothing.
    static DWORD readDword(HKEY key, const C* valueName, DWORD defaultValue);
    static bool writeDword(HKEY key, const C* valueName, DWORD value);
    template <class D = C, class = typename std::enable_if<std::is_same<D, char>::value>::type>
    SubkeyIterator* subkeys(const char* subkey, HKEY root) const;
    BasicValueIterator<C>* values(const C* subkey, HKEY root) const;

    const Text& path() const { return keyPath; }

private:
    Text fullPath(const C* subkey) const;

    Text keyPath;
};

extern template class BasicValueIterator<char>;
extern template class BasicValueIterator<WCHAR>;
extern template class BasicRegKey<char>;
extern template class BasicRegKey<WCHAR>;

typedef BasicValueIterator<char> ValueIterator;
typedef BasicValueIterator<WCHAR> WideValueIterator;
typedef BasicRegKey<char> RegKey;
typedef BasicRegKey<WCHAR> WideRegKey;
