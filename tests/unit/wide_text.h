// Texts of the tests in either character type: a table's ASCII text unit by unit, UTF-8 to
// UTF-16 and back, for the cases of the UTF-16 road.
#pragma once

#include "core/shared_string.h"

#include <string>

namespace widetext {

// A table's text in the character type, each byte one unit (its bytes are ASCII).
template <class C>
std::basic_string<C> units(const char* bytes) {
    std::basic_string<C> out;
    for (const char* p = bytes; p && *p; ++p) out += static_cast<C>(static_cast<unsigned char>(*p));
    return out;
}

template <class C>
BasicSharedString<C> text(const char* bytes) {
    std::basic_string<C> u = units<C>(bytes);
    return BasicSharedString<C>(u.c_str(), static_cast<int>(u.size()));
}

// UTF-8 to UTF-16.
inline std::u16string utf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t c = b;
        int n = 1;
        if (b >= 0xF0) {
            c = b & 0x07;
            n = 4;
        } else if (b >= 0xE0) {
            c = b & 0x0F;
            n = 3;
        } else if (b >= 0xC0) {
            c = b & 0x1F;
            n = 2;
        }
        for (int k = 1; k < n && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(n);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// The platform's UTF-16 text of UTF-8.
inline WideString wide(const std::string& utf8) {
    std::u16string u = utf16(utf8);
    WideString out;
    out.setLength(static_cast<int>(u.size()));
    out.makeUnique();
    for (size_t i = 0; i < u.size(); ++i) out.buffer()[i] = static_cast<WCHAR>(u[i]);
    return out;
}

// UTF-16 to UTF-8, for messages and comparisons.
inline std::string utf8(const WCHAR* units, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        char32_t c = static_cast<char16_t>(units[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(units[++i]) - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
inline std::string utf8(const WideString& value) { return utf8(value.data(), value.length()); }

// The text of either type as the test's bytes: a byte text as it is, a wide one in UTF-8.
inline std::string shown(const SharedString& value) {
    return std::string(value.data(), static_cast<size_t>(value.length()));
}
inline std::string shown(const WideString& value) { return utf8(value); }

}  // namespace widetext
