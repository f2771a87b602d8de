#include "enumerators/registry_enumerator.h"

namespace {
const char kWin9xShareKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\LanMan";
const char kNtShareKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";

// Everything after the first zero byte at or after start; all of it when there is none.
int afterZero(const SharedString& text, int start) {
    int zero = text.findChar('\0', start);
    return zero < 0 ? start : zero + 1;
}
}  // namespace

RegistryEnumerator::RegistryEnumerator(const char* keyPath) : regKey(new RegKey(keyPath)) {}

RegistryEnumerator::~RegistryEnumerator() = default;

Win9xRegistryEnumerator::Win9xRegistryEnumerator() : RegistryEnumerator(kWin9xShareKey) {}

Win9xRegistryEnumerator::~Win9xRegistryEnumerator() = default;

bool Win9xRegistryEnumerator::next(uint32_t& type, SharedString& name, SharedString& path) {
    if (!subkeyIterator) subkeyIterator.reset(regKey->subkeys("", HKEY_LOCAL_MACHINE));
    SharedString subkey;
    if (subkeyIterator->nextSubkey(subkey)) {
        type = 0;
        name = subkey;
        path = regKey->readString(subkey.data(), "Path", "", HKEY_LOCAL_MACHINE);
        return true;
    }
    subkeyIterator.reset();
    return false;
}

NtRegistryEnumerator::NtRegistryEnumerator() : RegistryEnumerator(kNtShareKey) {}

NtRegistryEnumerator::~NtRegistryEnumerator() = default;

bool NtRegistryEnumerator::next(uint32_t& type, SharedString& name, SharedString& path) {
    if (!valueIterator) valueIterator.reset(regKey->values("", HKEY_LOCAL_MACHINE));
    SharedString valueName;
    SharedString data;  // whole, read through the walk's open key
    if (valueIterator->nextValueText(valueName, data)) {
        type = 0;
        name = valueName;
        path = ntSharePathLine(data);
        return true;
    }
    valueIterator.reset();
    return false;
}

SharedString ntSharePathLine(const SharedString& data) {
    int start = afterZero(data, 0);
    start = afterZero(data, start);
    int end = data.findChar('\0', start);
    if (end < 0) return SharedString();
    SharedString line = data.mid(start, end - start);
    int equals = line.findChar('=', 0);
    return equals < 0 ? line : line.tail(equals + 1);
}
