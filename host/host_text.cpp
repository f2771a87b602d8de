/*
 * Converts byte texts to and from UTF-16 through the Windows conversion calls, turns a host file's
 * raw bytes into OEM text, and formats printf-style text into strings. The conversions and the
 * formatter each make two passes, one to measure and one to fill. File text with a byte-order mark
 * goes through UTF-16 on its way to the OEM code page, while other bytes pass unchanged.
 */
#include "host_text.h"

#include <stdio.h>

std::u16string toUtf16(UINT codePage, const std::string& bytes) {
    // The system call fails on a length of zero, so an empty text is answered before it.
    if (bytes.empty()) return std::u16string();
    int size = static_cast<int>(bytes.size());
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0) return std::u16string();
    std::u16string out(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<WCHAR*>(&out[0]), n);
    return out;
}

std::string fromUtf16(UINT codePage, const std::u16string& text) {
    if (text.empty()) return std::string();
    const WCHAR* wide = reinterpret_cast<const WCHAR*>(text.data());
    int size = static_cast<int>(text.size());
    int n = WideCharToMultiByte(codePage, 0, wide, size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide, size, &out[0], n, nullptr, nullptr);
    return out;
}

std::u16string decodeUtf8(const std::string& bytes) { return toUtf16(CP_UTF8, bytes); }

std::string hostFileText(const std::string& raw, std::string* bom) {
    if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        if (bom) *bom = "UTF-8";
        return fromUtf16(CP_OEMCP, decodeUtf8(raw.substr(3)));
    }
    if (raw.compare(0, 2, "\xFF\xFE") == 0) {
        if (bom) *bom = "UTF-16LE";
        std::u16string wide;
        // Takes whole pairs, low byte first, so an odd last byte is dropped: FF FE 41 00 42 gives
        // just "A".
        for (size_t i = 2; i + 1 < raw.size(); i += 2) {
            wide += static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                          (static_cast<unsigned char>(raw[i + 1]) << 8));
        }
        return fromUtf16(CP_OEMCP, wide);
    }
    if (bom) bom->clear();
    return raw;
}

std::string formatV(const char* fmt, va_list args) {
    va_list measure;
    // Measuring uses up an argument list, so it runs on a copy and leaves args for the second
    // pass.
    va_copy(measure, args);
    int n = vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(&out[0], out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = formatV(fmt, args);
    va_end(args);
    return out;
}
