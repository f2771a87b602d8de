#include "core/reg_key.h"

#include "core/reg_key_impl.h"

bool SubkeyIterator::nextSubkey(SharedString& name) {
    using namespace reg_key_impl;
    DWORD taken = index++;
    char buffer[kQueryBuffer] = {};
    DWORD size = kNameChars;
    FILETIME lastWrite;
    if (!key) return false;
    if (RegEnumKeyExA(key.get(), taken, buffer, &size, nullptr, nullptr, nullptr, &lastWrite) != 0)
        return false;
    buffer[kQueryBuffer - 1] = 0;
    name = buffer;
    return true;
}

template <class C>
template <class D, class E>
SubkeyIterator* BasicRegKey<C>::subkeys(const char* subkey, HKEY root) const {
    return new SubkeyIterator(open(root, subkey));
}

template SubkeyIterator* RegKey::subkeys<char, void>(const char*, HKEY) const;
