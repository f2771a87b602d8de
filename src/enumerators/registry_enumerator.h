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

// The path line of an NT share value: the text after the first "=" of its third line.
SharedString ntSharePathLine(const SharedString& data);
