// Shares read straight from the server service's registry keys, one class per platform family.
#pragma once

#include "core/reg_key.h"
#include "enumerators/share_enumerator.h"

class RegistryEnumerator : public ShareEnumerator {
public:
    explicit RegistryEnumerator(const char* keyPath);
    ~RegistryEnumerator() override;

protected:
    Owned<RegKey> regKey;
};

class Win9xRegistryEnumerator : public RegistryEnumerator {
public:
    Win9xRegistryEnumerator();
    ~Win9xRegistryEnumerator() override;
    bool next(uint32_t& type, SharedString& name, SharedString& path) override;

private:
    Owned<SubkeyIterator> subkeyIterator;
};

class NtRegistryEnumerator : public RegistryEnumerator {
public:
    NtRegistryEnumerator();
    ~NtRegistryEnumerator() override;
    bool next(uint32_t& type, SharedString& name, SharedString& path) override;

private:
    Owned<ValueIterator> valueIterator;
};

// The folder of an NT share value, a multi-string of lines keyword=value, each ended by a zero
// byte: the text after the first "=" of the first line whose keyword is Path in any letter
// case; without such a line, the text after the first "=" of the third line (all of that line
// when it has no "="; empty when there are fewer than three lines).
SharedString ntSharePath(const SharedString& data);
