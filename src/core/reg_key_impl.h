// The registry key's code for both character types;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "core/platform_text.h"
#include "core/reg_key.h"

#include <string.h>

namespace reg_key_impl {
constexpr DWORD kQueryBuffer = 256;  // in characters
constexpr DWORD kNameChars = 255;
constexpr int kValueBuffer = 1024;  // in characters: holds a share's value; a longer one grows it
// No value this module reads comes near a megabyte: a larger size the system reports is wrong.
constexpr size_t kMaxValueBytes = 1024 * 1024;

inline size_t unitsBounded(const char* data, size_t limit) { return strnlen(data, limit); }
inline size_t unitsBounded(const WCHAR* data, size_t limit) {
    size_t n = 0;
    while (n < limit && data[n]) ++n;
    return n;
}

// A value's data as readString gives it: a REG_SZ up to its first zero, anything else whole;
// size in bytes (an odd byte of UTF-16 data is no unit).
template <class C>
BasicSharedString<C> valueText(DWORD type, const C* data, DWORD size) {
    const size_t units = size / sizeof(C);
    if (type == REG_SZ)
        return BasicSharedString<C>(data, static_cast<int>(unitsBounded(data, units)));
    return BasicSharedString<C>(data, static_cast<int>(units));
}

// The value's text from an open key; false when it cannot be read.
template <class C>
bool queryValue(HKEY key, const C* valueName, BasicSharedString<C>& text) {
    C buffer[kQueryBuffer] = {};
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    BasicSharedString<C> grown;
    LONG result = regQueryValue(key, valueName, &type, reinterpret_cast<BYTE*>(buffer), &size);
    const C* data = buffer;
    size_t room = sizeof(buffer);
    if (result == ERROR_MORE_DATA) {
        if (size <= sizeof(buffer) || size > kMaxValueBytes) return false;
        grown.setLength(static_cast<int>((size + sizeof(C) - 1) / sizeof(C)));
        grown.makeUnique();
        room = size;
        DWORD answered = size;
        result = regQueryValue(key, valueName, &type, reinterpret_cast<BYTE*>(grown.buffer()),
                               &answered);
        size = answered;
        data = grown.data();
    }
    if (result != ERROR_SUCCESS) return false;
    if (size > room) size = static_cast<DWORD>(room);
    text = valueText(type, data, size);
    return true;
}

// The value's text from an open key; defaultText when it cannot be read.
template <class C>
BasicSharedString<C> queryText(HKEY key, const C* valueName, const C* defaultText) {
    BasicSharedString<C> text;
    if (!queryValue(key, valueName, text)) return BasicSharedString<C>(defaultText);
    return text;
}

// The name of the value at index alone, as the walk asks for it when the data did not fit.
template <class C>
bool valueNameAt(HKEY key, DWORD index, C (&nameBuffer)[kQueryBuffer]) {
    DWORD nameSize = kNameChars;
    DWORD type = 0;
    if (regEnumValue(key, index, nameBuffer, &nameSize, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    nameBuffer[kQueryBuffer - 1] = 0;
    return true;
}
}  // namespace reg_key_impl

template <class C>
bool BasicValueIterator<C>::nextValueText(BasicSharedString<C>& name, BasicSharedString<C>& text) {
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

template <class C>
typename BasicValueIterator<C>::Reading BasicValueIterator<C>::readValueAt(
    DWORD taken, BasicSharedString<C>& name, BasicSharedString<C>& text) {
    using namespace reg_key_impl;
    C nameBuffer[kQueryBuffer] = {};
    if (dataBuffer.length() < kValueBuffer) dataBuffer.setLength(kValueBuffer);
    dataBuffer.makeUnique();
    // The data comes with the name; a value that outgrew the buffer is asked again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD nameSize = kNameChars;
        DWORD type = 0;
        DWORD room = static_cast<DWORD>(dataBuffer.length() * sizeof(C));
        DWORD dataSize = room;
        LONG result = regEnumValue(key.get(), taken, nameBuffer, &nameSize, &type,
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
        dataBuffer.setLength(static_cast<int>((grown + sizeof(C) - 1) / sizeof(C)));
        dataBuffer.makeUnique();
    }
    // As the walk and a read by name would have it: the name alone, then its value. Either
    // ask failing leaves the value unread rather than read as another.
    if (!valueNameAt(key.get(), taken, nameBuffer)) return kUnreadable;
    BasicSharedString<C> valueName(nameBuffer);
    if (!queryValue(key.get(), valueName.data(), text)) return kUnreadable;
    name = valueName;
    return kRead;
}

template <class C>
BasicSharedString<C> BasicRegKey<C>::fullPath(const C* subkey) const {
    static const C backslash = '\\';
    Text path(keyPath);
    if (subkey) {
        path.append(&backslash, 1);
        path.append(subkey, -1);
    }
    return path;
}

template <class C>
UniqueRegKey BasicRegKey<C>::open(HKEY root, const C* subkey) const {
    HKEY key = nullptr;
    if (regOpenKey(root, fullPath(subkey).data(), KEY_READ, &key) != ERROR_SUCCESS)
        return UniqueRegKey();
    return UniqueRegKey(key);
}

template <class C>
UniqueRegKey BasicRegKey<C>::create(HKEY root, const C* subkey) const {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (regCreateKey(root, fullPath(subkey).data(), KEY_WRITE, &key, &disposition) !=
        ERROR_SUCCESS)
        return UniqueRegKey();
    return UniqueRegKey(key);
}

template <class C>
BasicSharedString<C> BasicRegKey<C>::readString(const C* subkey, const C* valueName,
                                                const C* defaultText, HKEY root) const {
    UniqueRegKey key = open(root, subkey);
    if (!key) return Text(defaultText);
    return reg_key_impl::queryText(key.get(), valueName, defaultText);
}

template <class C>
DWORD BasicRegKey<C>::readDword(const C* subkey, const C* valueName, DWORD defaultValue,
                                HKEY root) const {
    UniqueRegKey key = open(root, subkey);
    return key ? readDword(key.get(), valueName, defaultValue) : defaultValue;
}

template <class C>
DWORD BasicRegKey<C>::readDword(HKEY key, const C* valueName, DWORD defaultValue) {
    DWORD value = 0;  // shorter data leaves the upper bytes zero
    DWORD size = sizeof(value);
    DWORD type = 0;
    LONG result = regQueryValue(key, valueName, &type, reinterpret_cast<BYTE*>(&value), &size);
    // Only a number stored as one is a number: text or bytes under the name count as missing.
    if (result != ERROR_SUCCESS || type != REG_DWORD) return defaultValue;
    return value;
}

template <class C>
bool BasicRegKey<C>::writeDword(const C* subkey, const C* valueName, DWORD value,
                                HKEY root) const {
    UniqueRegKey key = create(root, subkey);
    return key && writeDword(key.get(), valueName, value);
}

template <class C>
bool BasicRegKey<C>::writeDword(HKEY key, const C* valueName, DWORD value) {
    BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                     static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    return regSetValue(key, valueName, REG_DWORD, bytes, sizeof(bytes)) == ERROR_SUCCESS;
}

template <class C>
BasicValueIterator<C>* BasicRegKey<C>::values(const C* subkey, HKEY root) const {
    return new BasicValueIterator<C>(open(root, subkey));
}
