// Code pages, case and locale. Single-byte pages convert through UTF-16, as Windows does;
// what the target page cannot hold becomes '?'.
#include "internal.h"

#include <stdlib.h>

#include <standin/control.h>

#include <string.h>

#include <string>

using namespace standin_internal;

namespace {

constexpr UINT kUtf8 = 65001;
constexpr DWORD kErrorInvalidFlags = 1004;
constexpr char16_t kReplacement = 0xFFFD;

UINT gOem = 866;
UINT gAnsi = 1251;
bool gLocaleTextSet = false;
int gWideConversions = 0;  // MultiByteToWideChar and WideCharToMultiByte calls
std::string gLocaleText;

struct Page {
    UINT number;
    const char16_t* toUnicode;
    const unsigned char* upper;
    unsigned char fromUnicode[65536];
    bool built;
};

Page gPages[] = {
    {866, kCp866ToUnicode, kCp866Upper, {}, false},
    {1251, kCp1251ToUnicode, kCp1251Upper, {}, false},
    {437, kCp437ToUnicode, kCp437Upper, {}, false},
    {1252, kCp1252ToUnicode, kCp1252Upper, {}, false},
};

Page* findPage(UINT number) {
    for (Page& page : gPages) {
        if (page.number != number) continue;
        if (!page.built) {
            for (int b = 1; b < 256; ++b)
                page.fromUnicode[page.toUnicode[b]] = static_cast<unsigned char>(b);
            page.built = true;
        }
        return &page;
    }
    return nullptr;
}

// The byte for a UTF-16 unit, or -1 when the page has none.
int toByte(const Page& page, char16_t unit) {
    if (unit == 0) return 0;
    unsigned char b = page.fromUnicode[unit];
    return b ? b : -1;
}

// Resolves the pseudo code pages; 0 for one the stand-in does not know.
UINT resolve(UINT codePage) {
    switch (codePage) {
    case CP_ACP:
        return gAnsi;
    case CP_THREAD_ACP: {  // the thread locale's page where one is set, as on NT 5 and later
        UINT page = 0;
        if (gLocaleTextSet) page = static_cast<UINT>(atoi(gLocaleText.c_str()));
        return page == 866 || page == 1251 || page == 437 || page == 1252 ? page : gAnsi;
    }
    case CP_OEMCP:
        return gOem;
    case 866:
    case 1251:
    case 437:
    case 1252:
    case kUtf8:
        return codePage;
    default:
        return 0;
    }
}

void translate(UINT from, UINT to, const char* src, char* dst, size_t length) {
    const Page* source = findPage(from);
    const Page* target = findPage(to);
    for (size_t i = 0; i < length; ++i) {
        int b = toByte(*target, source->toUnicode[static_cast<unsigned char>(src[i])]);
        dst[i] = b < 0 ? '?' : static_cast<char>(b);
    }
}

// The four OEM/ANSI calls: both texts must be given.
BOOL translateChecked(UINT from, UINT to, LPCSTR src, LPSTR dst, size_t length) {
    if (!src || !dst) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    translate(from, to, src, dst, length);
    return TRUE;
}

void appendUtf16(std::u16string& out, char32_t code) {
    if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<char16_t>(code);
    }
}

// Invalid sequences give U+FFFD, one for each byte that cannot start or continue one.
std::u16string decodeUtf8(const unsigned char* src, size_t length) {
    std::u16string out;
    size_t i = 0;
    while (i < length) {
        unsigned char lead = src[i];
        if (lead < 0x80) {
            out += lead;
            ++i;
            continue;
        }
        int extra = -1;
        if (lead >= 0xC2 && lead <= 0xDF) extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF) extra = 2;
        else if (lead >= 0xF0 && lead <= 0xF4) extra = 3;
        if (extra < 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        char32_t code = lead & (0x3F >> extra);
        size_t j = 1;
        bool good = true;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= length || (src[i + j] & 0xC0) != 0x80) {
                good = false;
                break;
            }
            code = (code << 6) | (src[i + j] & 0x3F);
        }
        if (good && ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                     (extra == 3 && (code < 0x10000 || code > 0x10FFFF))))
            good = false;
        if (!good) {
            out += kReplacement;
            i += j > 1 ? j : 1;
            continue;
        }
        appendUtf16(out, code);
        i += j;
    }
    return out;
}

std::string encodeUtf8(const char16_t* src, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        char32_t code = src[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && src[i + 1] >= 0xDC00 &&
            src[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (src[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;  // a lone surrogate
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

size_t wideLength(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

namespace standin_internal {

unsigned char upperAnsi(unsigned char byte) { return findPage(gAnsi)->upper[byte]; }

std::string toAnsi(const char16_t* text, size_t length) {
    const Page* page = findPage(gAnsi);
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        int b = toByte(*page, text[i]);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

void resetCodePages() {
    gWideConversions = 0;
    gOem = 866;
    gAnsi = 1251;
    gLocaleTextSet = false;
    gLocaleText.clear();
}

}  // namespace standin_internal

namespace standin {

void setCodePages(UINT oem, UINT ansi) {
    if (!findPage(oem) || !findPage(ansi)) fatal("setCodePages: unknown code page");
    gOem = oem;
    gAnsi = ansi;
}

void setLocaleAnsiCodePage(const char* text) {
    gLocaleTextSet = true;
    gLocaleText = text ? text : "";
}

int wideConversionCalls() { return gWideConversions; }

}  // namespace standin

extern "C" {

BOOL WINAPI CharToOemBuffA(LPCSTR src, LPSTR dst, DWORD length) {
    return translateChecked(gAnsi, gOem, src, dst, length);
}

BOOL WINAPI OemToCharBuffA(LPCSTR src, LPSTR dst, DWORD length) {
    return translateChecked(gOem, gAnsi, src, dst, length);
}

BOOL WINAPI CharToOemA(LPCSTR src, LPSTR dst) {
    return translateChecked(gAnsi, gOem, src, dst, src ? strlen(src) + 1 : 0);
}

BOOL WINAPI OemToCharA(LPCSTR src, LPSTR dst) {
    return translateChecked(gOem, gAnsi, src, dst, src ? strlen(src) + 1 : 0);
}

DWORD WINAPI CharUpperBuffA(LPSTR text, DWORD length) {
    if (!text) return 0;
    for (DWORD i = 0; i < length; ++i)
        text[i] = static_cast<char>(upperAnsi(static_cast<unsigned char>(text[i])));
    return length;
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dst,
                               int dstLength) {
    ++gWideConversions;
    UINT page = resolve(codePage);
    if (!page || !src || srcLength == 0 || dstLength < 0 || (dstLength > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = srcLength < 0 ? strlen(src) + 1 : static_cast<size_t>(srcLength);
    std::u16string wide;
    if (page == kUtf8) {
        wide = decodeUtf8(reinterpret_cast<const unsigned char*>(src), length);
    } else {
        const Page* table = findPage(page);
        for (size_t i = 0; i < length; ++i)
            wide += table->toUnicode[static_cast<unsigned char>(src[i])];
    }
    int needed = static_cast<int>(wide.size());
    if (dstLength == 0) return needed;
    if (needed > dstLength) {
        memcpy(dst, wide.data(), static_cast<size_t>(dstLength) * sizeof(WCHAR));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(dst, wide.data(), wide.size() * sizeof(WCHAR));
    return needed;
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength, LPSTR dst,
                               int dstLength, LPCSTR defaultChar, LPBOOL usedDefault) {
    ++gWideConversions;
    UINT page = resolve(codePage);
    if (!page || !src || srcLength == 0 || dstLength < 0 || (dstLength > 0 && !dst) ||
        (page == kUtf8 && (defaultChar || usedDefault))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = srcLength < 0 ? wideLength(src) + 1 : static_cast<size_t>(srcLength);
    std::string bytes;
    bool defaulted = false;
    if (page == kUtf8) {
        bytes = encodeUtf8(src, length);
    } else {
        const Page* table = findPage(page);
        char fallback = defaultChar ? defaultChar[0] : '?';
        for (size_t i = 0; i < length; ++i) {
            int b = toByte(*table, src[i]);
            if (b < 0) defaulted = true;
            bytes += b < 0 ? fallback : static_cast<char>(b);
        }
    }
    if (usedDefault) *usedDefault = defaulted ? TRUE : FALSE;
    int needed = static_cast<int>(bytes.size());
    if (dstLength == 0) return needed;
    if (needed > dstLength) {
        memcpy(dst, bytes.data(), static_cast<size_t>(dstLength));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(dst, bytes.data(), bytes.size());
    return needed;
}

UINT WINAPI GetACP(void) { return gAnsi; }

UINT WINAPI GetOEMCP(void) { return gOem; }

LCID WINAPI GetThreadLocale(void) { return gAnsi == 1251 ? 0x0419 : 0x0409; }

int WINAPI GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size) {
    if (type != LOCALE_IDEFAULTANSICODEPAGE) {
        SetLastError(kErrorInvalidFlags);
        return 0;
    }
    if (size < 0 || (size > 0 && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string text = gLocaleTextSet ? gLocaleText : std::to_string(gAnsi);
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (needed > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(data, text.c_str(), static_cast<size_t>(needed));
    return needed;
}

}  // extern "C"
