// wvsprintfA and wvsprintfW with what Windows' versions know: flags - 0 #, width, precision, the
// sizes h and l (l is 32 bits, as on Windows), the types c C d i u x X s S p and %%; at most 1024
// units out, terminator included.
#include "internal.h"

#include <string.h>

#include <string>

using namespace standin_internal;

namespace {

constexpr size_t kLimit = 1024;  // the whole buffer, terminator included

template <class Unit>
std::basic_string<Unit> digits(uint32_t value, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::basic_string<Unit> out;
    do {
        out.insert(out.begin(), static_cast<Unit>(set[value % base]));
        value /= base;
    } while (value);
    return out;
}

size_t wideLength(const char16_t* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

// A text of the other unit type in this one's: UTF-16 to ANSI or ANSI to UTF-16.
std::string inUnits(const char16_t* text, size_t length, char*) { return toAnsi(text, length); }
std::string inUnits(const char* text, size_t length, char*) { return std::string(text, length); }
std::u16string inUnits(const char16_t* text, size_t length, char16_t*) {
    return std::u16string(text, length);
}
std::u16string inUnits(const char* text, size_t length, char16_t*) {
    return fromAnsi(text, length);
}

// Both formatters: the A one's %s and %c are bytes and %S %C UTF-16, the W one's the other way.
template <class Unit>
int formatUnits(Unit* buffer, const Unit* format, va_list args) {
    const bool unitsAreWide = sizeof(Unit) == 2;
    std::basic_string<Unit> out;
    va_list ap;
    va_copy(ap, args);
    for (const Unit* p = format; *p && out.size() < kLimit; ++p) {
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

        std::basic_string<Unit> field;
        std::basic_string<Unit> prefix;
        bool numeric = false;
        switch (*p) {
        case 'c':
        case 'C': {
            int value = va_arg(ap, int);
            // The type's own case is the formatter's units unless a size says otherwise.
            bool unicode = (*p == 'c') == unitsAreWide ? !narrow : wide;
            if (unicode) {
                char16_t unit = static_cast<char16_t>(value);
                field = inUnits(&unit, 1, static_cast<Unit*>(nullptr));
            } else {
                char byte = static_cast<char>(value);
                field = inUnits(&byte, 1, static_cast<Unit*>(nullptr));
            }
            break;
        }
        case 's':
        case 'S': {
            bool unicode = (*p == 's') == unitsAreWide ? !narrow : wide;
            size_t limit = hasPrecision ? precision : static_cast<size_t>(-1);
            if (unicode) {
                const char16_t* text = va_arg(ap, const char16_t*);
                if (!text) field = inUnits("(null)", 6, static_cast<Unit*>(nullptr));
                else field = inUnits(text, wideLength(text, limit), static_cast<Unit*>(nullptr));
            } else {
                const char* text = va_arg(ap, const char*);
                if (!text) field = inUnits("(null)", 6, static_cast<Unit*>(nullptr));
                else field = inUnits(text, strnlen(text, limit), static_cast<Unit*>(nullptr));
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
            field = digits<Unit>(raw, base, *p == 'X');
            if (hasPrecision && field.size() < precision)
                field.insert(0, precision - field.size(), '0');
            if (negative) prefix = inUnits("-", 1, static_cast<Unit*>(nullptr));
            if (alternate && base == 16)
                prefix = inUnits(*p == 'X' ? "0X" : "0x", 2, static_cast<Unit*>(nullptr));
            numeric = true;
            break;
        }
        case 'p': {
            uint64_t value = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
            for (int shift = 8 * static_cast<int>(sizeof(void*)) - 4; shift >= 0; shift -= 4)
                field += static_cast<Unit>("0123456789ABCDEF"[(value >> shift) & 15]);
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
    memcpy(buffer, out.c_str(), (out.size() + 1) * sizeof(Unit));
    return static_cast<int>(out.size());
}

}  // namespace

extern "C" {

int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
    return formatUnits(buffer, format, args);
}

int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
    return formatUnits(buffer, format, args);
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
