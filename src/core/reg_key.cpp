#include "core/reg_key.h"

#include <string.h>

namespace {
constexpr DWORD kQueryBuffer = 256;
constexpr DWORD kNameChars = 255;
constexpr int kValueBuffer = 1024;  // holds a share's value; a longer one grows it

// A value's data as readString gives it: a REG_SZ up to its first zero, anything else whole.
SharedString valueText(DWORD type, const char* data, DWORD size) {
    if (type == REG_SZ) return SharedString(data, static_cast<int>(strnlen(data, size)));
    return SharedString(data, static_cast<int>(size));
}

// The value's text from an open key; defaultText when it cannot be read.
SharedString queryText(HKEY key, const char* valueName, const char* defaultText) {
    char buffer[kQueryBuffer] = {};
    DWORD size = kQueryBuffer;
    DWORD type = 0;
    SharedString text;
    LONG result = RegQueryValueExA(key, valueName, nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer), &size);
    const char* data = buffer;
    if (result == ERROR_MORE_DATA) {
        text.setLength(static_cast<int>(size));
        text.makeUnique();
        DWORD room = size;
        result = RegQueryValueExA(key, valueName, nullptr, &type,
                                  reinterpret_cast<BYTE*>(text.buffer()), &room);
        if (room < size) size = room;
        data = text.data();
    }
    if (result != ERROR_SUCCESS) return SharedString(defaultText);
    if (size > static_cast<DWORD>(data == buffer ? kQueryBuffer : text.length()))
        size = data == buffer ? kQueryBuffer : static_cast<DWORD>(text.length());
    return valueText(type, data, size);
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
    DWORD taken = index++;
    if (!key) return false;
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
            return true;
        }
        if (result != ERROR_MORE_DATA) return false;
        if (dataSize <= room) break;  // it is the name that does not fit
        DWORD grown = room * 2 > dataSize ? room * 2 : dataSize;
        dataBuffer.setLength(static_cast<int>(grown));
        dataBuffer.makeUnique();
    }
    // As the walk and a read by name would have it: the name alone, then its value.
    DWORD nameSize = kNameChars;
    DWORD type = 0;
    RegEnumValueA(key.get(), taken, nameBuffer, &nameSize, nullptr, &type, nullptr, nullptr);
    nameBuffer[kQueryBuffer - 1] = 0;
    name = nameBuffer;
    text = queryText(key.get(), name.data(), "");
    return true;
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
    return result == ERROR_SUCCESS ? value : defaultValue;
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
