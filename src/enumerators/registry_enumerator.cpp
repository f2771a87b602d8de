#include "enumerators/registry_enumerator.h"

namespace {
const char kWin9xShareKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\LanMan";
const char kNtShareKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";

// Everything after the first zero byte at or after start; all of it when there is none.
int afterZero(const SharedString& text, int start) {
    int zero = text.findChar('\0', start);
    return zero < 0 ? start : zero + 1;
}

// The keyword of the folder's line and its "=", compared without regard to letter case.
const char kPathKeyword[] = "path=";
const int kPathKeywordLength = static_cast<int>(sizeof(kPathKeyword)) - 1;

bool isPathLine(const char* line, int length) {
    if (length < kPathKeywordLength) return false;
    for (int i = 0; i < kPathKeywordLength; ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kPathKeyword[i]) return false;
    }
    return true;
}

// The text after the first "=" of the third line; all of the line without one.
SharedString thirdLineValue(const SharedString& data) {
    int start = afterZero(data, 0);
    start = afterZero(data, start);
    int end = data.findChar('\0', start);
    if (end < 0) return SharedString();
    SharedString line = data.mid(start, end - start);
    int equals = line.findChar('=', 0);
    return equals < 0 ? line : line.tail(equals + 1);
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
        path = ntSharePath(data);
        return true;
    }
    valueIterator.reset();
    return false;
}

// Windows XP and 7 write the folder's line third; Windows 8 and later put CATimeout first and
// so make it the fourth. The keyword tells; the third line is the fallback of old.
SharedString ntSharePath(const SharedString& data) {
    for (int start = 0;;) {
        int end = data.findChar('\0', start);
        if (end < 0) break;  // bytes after the last zero are no line
        if (isPathLine(data.data() + start, end - start)) {
            return data.mid(start + kPathKeywordLength, end - start - kPathKeywordLength);
        }
        start = end + 1;
    }
    return thirdLineValue(data);
}
