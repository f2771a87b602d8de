// Shares read straight from the server service's registry keys, one class per platform family:
// the NT key for both character types (its W calls on the UTF-16 road), the Win9x key for bytes.
#pragma once

#include "core/reg_key.h"
#include "enumerators/share_enumerator.h"

template <class C>
class BasicRegistryEnumerator : public BasicShareEnumerator<C> {
public:
    explicit BasicRegistryEnumerator(const char* keyPath);
    ~BasicRegistryEnumerator() override;

protected:
    Owned<BasicRegKey<C>> regKey;
};

typedef BasicRegistryEnumerator<char> RegistryEnumerator;

class Win9xRegistryEnumerator : public RegistryEnumerator {
public:
    Win9xRegistryEnumerator();
    ~Win9xRegistryEnumerator() override;
    bool next(uint32_t& type, SharedString& name, SharedString& path) override;

private:
    Owned<SubkeyIterator> subkeyIterator;
};

template <class C>
class BasicNtRegistryEnumerator : public BasicRegistryEnumerator<C> {
public:
    BasicNtRegistryEnumerator();
    ~BasicNtRegistryEnumerator() override;
    bool next(uint32_t& type, BasicSharedString<C>& name, BasicSharedString<C>& path) override;

private:
    Owned<BasicValueIterator<C>> valueIterator;
};

extern template class BasicRegistryEnumerator<char>;
extern template class BasicRegistryEnumerator<WCHAR>;
extern template class BasicNtRegistryEnumerator<char>;
extern template class BasicNtRegistryEnumerator<WCHAR>;

typedef BasicNtRegistryEnumerator<char> NtRegistryEnumerator;

// The Win9x key's shares in the character type: none on the UTF-16 road, which runs on the NT
// family alone.
inline Owned<BasicShareEnumerator<char>> win9xRegistryShares(char*) {
    return Owned<BasicShareEnumerator<char>>(new Win9xRegistryEnumerator());
}
inline Owned<BasicShareEnumerator<WCHAR>> win9xRegistryShares(WCHAR*) {
    return Owned<BasicShareEnumerator<WCHAR>>();
}
typedef BasicNtRegistryEnumerator<WCHAR> WideNtRegistryEnumerator;
typedef BasicRegistryEnumerator<WCHAR> WideRegistryEnumerator;

// The folder of an NT share value, a multi-string of lines keyword=value, each ended by a zero
// unit: the text after the first "=" of the first line whose keyword is Path in any letter
// case; without such a line, the text after the first "=" of the third line (all of that line
// when it has no "="; empty when there are fewer than three lines).
template <class C>
BasicSharedString<C> ntSharePath(const BasicSharedString<C>& data);

extern template SharedString ntSharePath<char>(const SharedString&);
extern template WideString ntSharePath<WCHAR>(const WideString&);
