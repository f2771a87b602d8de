// wvsprintfA with what Windows' version knows: flags - 0 #, width, precision, the sizes h and l
// (l is 32 bits, as on Windows), the types c C d i u x X s S p and %%; at most 1024 bytes out,
// terminator included.
#include "internal.h"

#include <string.h>

#include <string>

using namespace standin_internal;

namespace {

constexpr size_t kLimit = 1024;  // the whole buffer, terminator included

std::string digits(uint32_t value, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), set[value % base]);
        value /= base;
    } while (value);
    return out;
}

size_t wideLength(const char16_t* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

}  // namespace

extern "C" {

int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
    std::string out;
    va_list ap;
    va_copy(ap, args);
    for (const char* p = format; *p && out.size() < kLimit; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += '%';
            continue;
        }
        bool left = false, zero = false, alternate = false;
        for (;; ++p) {
            if (*p == '-') left = true;
            else if (*p == '0') zero = true;
            else if (*p == '#') alternate = true;
            else break;
        }
        size_t width = 0;
        while (*p >= '0' && *p <= '9') width = width * 10 + static_cast<size_t>(*p++ - '0');
        bool hasPrecision = false;
        size_t precision = 0;
        if (*p == '.') {
            hasPrecision = true;
            ++p;
            while (*p >= '0' && *p <= '9')
                precision = precision * 10 + static_cast<size_t>(*p++ - '0');
        }
        bool wide = false, narrow = false;
        if (*p == 'l') {
            wide = true;
            ++p;
        } else if (*p == 'h') {
            narrow = true;
            ++p;
        }
        if (!*p) break;

        std::string field;
        std::string prefix;
        bool numeric = false;
        switch (*p) {
        case 'c':
        case 'C': {
            int value = va_arg(ap, int);
            bool unicode = (*p == 'C') ? !narrow : wide;
            if (unicode) {
                char16_t unit = static_cast<char16_t>(value);
                field = toAnsi(&unit, 1);
            } else {
                field = static_cast<char>(value);
            }
            break;
        }
        case 's':
        case 'S': {
            bool unicode = (*p == 'S') ? !narrow : wide;
            size_t limit = hasPrecision ? precision : static_cast<size_t>(-1);
            if (unicode) {
                const char16_t* text = va_arg(ap, const char16_t*);
                if (!text) field = "(null)";
                else field = toAnsi(text, wideLength(text, limit));
            } else {
                const char* text = va_arg(ap, const char*);
                if (!text) field = "(null)";
                else field.assign(text, strnlen(text, limit));
            }
            if (hasPrecision && field.size() > precision) field.resize(precision);
            break;
        }
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X': {
            // Windows passes int and long alike as 32 bits; h changes nothing here.
            uint32_t raw = static_cast<uint32_t>(va_arg(ap, int));
            bool negative = false;
            if ((*p == 'd' || *p == 'i') && static_cast<int32_t>(raw) < 0) {
                negative = true;
                raw = 0u - raw;
            }
            unsigned base = (*p == 'x' || *p == 'X') ? 16 : 10;
            field = digits(raw, base, *p == 'X');
            if (hasPrecision && field.size() < precision)
                field.insert(0, precision - field.size(), '0');
            if (negative) prefix = "-";
            if (alternate && base == 16) prefix = (*p == 'X') ? "0X" : "0x";
            numeric = true;
            break;
        }
        case 'p': {
            uint64_t value = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
            for (int shift = 8 * static_cast<int>(sizeof(void*)) - 4; shift >= 0; shift -= 4)
                field += "0123456789ABCDEF"[(value >> shift) & 15];
            break;
        }
        default:  // an unknown type stands for itself
            field = *p;
            break;
        }
        size_t used = prefix.size() + field.size();
        if (width > used && !left) {
            if (zero && numeric) field.insert(0, width - used, '0');
            else prefix.insert(0, width - used, ' ');
        }
        out += prefix;
        out += field;
        if (width > used && left) out.append(width - used, ' ');
    }
    va_end(ap);
    if (out.size() > kLimit - 1) out.resize(kLimit - 1);
    memcpy(buffer, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size());
}

LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int maxLength) {
    if (!dst || !src) return nullptr;
    if (maxLength <= 0) return dst;
    int i = 0;
    for (; i < maxLength - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

int WINAPI lstrlenA(LPCSTR text) { return text ? static_cast<int>(strlen(text)) : 0; }

int WINAPI lstrlenW(LPCWSTR text) {
    return text ? static_cast<int>(standin_internal::wideLength(text)) : 0;
}

}  // extern "C"
