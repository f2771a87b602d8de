#include "core/reg_key.h"

#include <string.h>

namespace {
constexpr DWORD kQueryBuffer = 256;
constexpr DWORD kNameChars = 255;
constexpr int kValueBuffer = 1024;  // holds a share's value; a longer one grows it
// No value this module reads comes near a megabyte: a larger size the system reports is wrong.
constexpr size_t kMaxValueBytes = 1024 * 1024;

// A value's data as readString gives it: a REG_SZ up to its first zero, anything else whole.
SharedString valueText(DWORD type, const char* data, DWORD size) {
    if (type == REG_SZ) return SharedString(data, static_cast<int>(strnlen(data, size)));
    return SharedString(data, static_cast<int>(size));
}

// The value's text from an open key; false when it cannot be read.
bool queryValue(HKEY key, const char* valueName, SharedString& text) {
    char buffer[kQueryBuffer] = {};
    DWORD size = kQueryBuffer;
    DWORD type = 0;
    SharedString grown;
    LONG result = RegQueryValueExA(key, valueName, nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer), &size);
    const char* data = buffer;
    size_t room = kQueryBuffer;
    if (result == ERROR_MORE_DATA) {
        if (size <= kQueryBuffer || size > kMaxValueBytes) return false;
        grown.setLength(static_cast<int>(size));
        grown.makeUnique();
        room = size;
        DWORD answered = size;
        result = RegQueryValueExA(key, valueName, nullptr, &type,
                                  reinterpret_cast<BYTE*>(grown.buffer()), &answered);
        size = answered;
        data = grown.data();
    }
    if (result != ERROR_SUCCESS) return false;
    if (size > room) size = static_cast<DWORD>(room);
    text = valueText(type, data, size);
    return true;
}

// The value's text from an open key; defaultText when it cannot be read.
SharedString queryText(HKEY key, const char* valueName, const char* defaultText) {
    SharedString text;
    if (!queryValue(key, valueName, text)) return SharedString(defaultText);
    return text;
}

// The name of the value at index alone, as the walk asks for it when the data did not fit.
bool valueNameAt(HKEY key, DWORD index, char (&nameBuffer)[kQueryBuffer]) {
    DWORD nameSize = kNameChars;
    DWORD type = 0;
    if (RegEnumValueA(key, index, nameBuffer, &nameSize, nullptr, &type, nullptr, nullptr) !=
        ERROR_SUCCESS)
        return false;
    nameBuffer[kQueryBuffer - 1] = 0;
    return true;
}
}  // namespace

bool SubkeyIterator::nextSubkey(SharedString& name) {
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

bool ValueIterator::nextValueText(SharedString& name, SharedString& text) {
    if (!key) return false;
    for (;;) {
        DWORD taken = index++;
        switch (readValueAt(taken, name, text)) {
            case kRead:
                return true;
            case kUnreadable:
                continue;  // this value is passed over; the walk goes on
            case kEnd:
                return false;
        }
    }
}

ValueIterator::Reading ValueIterator::readValueAt(DWORD taken, SharedString& name,
                                                  SharedString& text) {
    char nameBuffer[kQueryBuffer] = {};
    if (dataBuffer.length() < kValueBuffer) dataBuffer.setLength(kValueBuffer);
    dataBuffer.makeUnique();
    // The data comes with the name; a value that outgrew the buffer is asked again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD nameSize = kNameChars;
        DWORD type = 0;
        DWORD room = static_cast<DWORD>(dataBuffer.length());
        DWORD dataSize = room;
        LONG result = RegEnumValueA(key.get(), taken, nameBuffer, &nameSize, nullptr, &type,
                                    reinterpret_cast<BYTE*>(dataBuffer.buffer()), &dataSize);
        if (result == ERROR_SUCCESS) {
            nameBuffer[kQueryBuffer - 1] = 0;
            name = nameBuffer;
            text = valueText(type, dataBuffer.data(), dataSize < room ? dataSize : room);
            return kRead;
        }
        // The first ask ends the walk; a later one that fails leaves this value unread.
        if (result != ERROR_MORE_DATA) return attempt == 0 ? kEnd : kUnreadable;
        if (dataSize <= room) break;  // it is the name that does not fit
        if (dataSize > kMaxValueBytes) return kUnreadable;
        size_t grown = static_cast<size_t>(room) * 2 > dataSize ? static_cast<size_t>(room) * 2
                                                                 : static_cast<size_t>(dataSize);
        if (grown > kMaxValueBytes) grown = kMaxValueBytes;
        dataBuffer.setLength(static_cast<int>(grown));
        dataBuffer.makeUnique();
    }
    // As the walk and a read by name would have it: the name alone, then its value. Either
    // ask failing leaves the value unread rather than read as another.
    if (!valueNameAt(key.get(), taken, nameBuffer)) return kUnreadable;
    SharedString valueName(nameBuffer);
    if (!queryValue(key.get(), valueName.data(), text)) return kUnreadable;
    name = valueName;
    return kRead;
}

SharedString RegKey::fullPath(const char* subkey) const {
    SharedString path(keyPath);
    if (subkey) {
        path.append("\\", 1);
        path.append(subkey, -1);
    }
    return path;
}

UniqueRegKey RegKey::open(HKEY root, const char* subkey) const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, fullPath(subkey).data(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return UniqueRegKey();
    return UniqueRegKey(key);
}

UniqueRegKey RegKey::create(HKEY root, const char* subkey) const {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(root, fullPath(subkey).data(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, &disposition) != ERROR_SUCCESS)
        return UniqueRegKey();
    return UniqueRegKey(key);
}

SharedString RegKey::readString(const char* subkey, const char* valueName,
                                const char* defaultText, HKEY root) const {
    UniqueRegKey key = open(root, subkey);
    if (!key) return SharedString(defaultText);
    return queryText(key.get(), valueName, defaultText);
}

DWORD RegKey::readDword(const char* subkey, const char* valueName, DWORD defaultValue,
                        HKEY root) const {
    UniqueRegKey key = open(root, subkey);
    if (!key) return defaultValue;
    DWORD value = 0;  // shorter data leaves the upper bytes zero
    DWORD size = sizeof(value);
    DWORD type = 0;
    LONG result =
        RegQueryValueExA(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    // Only a number stored as one is a number: text or bytes under the name count as missing.
    if (result != ERROR_SUCCESS || type != REG_DWORD) return defaultValue;
    return value;
}

bool RegKey::writeDword(const char* subkey, const char* valueName, DWORD value,
                        HKEY root) const {
    UniqueRegKey key = create(root, subkey);
    return key && writeDword(key.get(), valueName, value);
}

bool RegKey::writeDword(HKEY key, const char* valueName, DWORD value) {
    BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                     static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    return RegSetValueExA(key, valueName, 0, REG_DWORD, bytes, sizeof(bytes)) == ERROR_SUCCESS;
}

SubkeyIterator* RegKey::subkeys(const char* subkey, HKEY root) const {
    return new SubkeyIterator(open(root, subkey));
}

ValueIterator* RegKey::values(const char* subkey, HKEY root) const {
    return new ValueIterator(open(root, subkey));
}
