// Code pages, case and locale. Pages convert through UTF-16, as Windows does; what the target
// page cannot hold becomes '?'. 932 is double-byte: a lead byte and a trail byte make one
// character, and a trail byte may be 0x5C.
#include "internal.h"

#include <stdlib.h>

#include <standin/control.h>

#include <string.h>

#include <string>

using namespace standin_internal;

namespace {

// Converts text between code pages, UTF-16 and UTF-8, upper-cases it and answers locale queries.
// Each table-driven page maps bytes to UTF-16, and findPage builds the reverse map on first use;
// decode and encode are the two directions, and translate chains them. UTF-8 has no Page entry and
// takes its own pair of functions. The Win32 calls resolve the pseudo pages, check their arguments
// and then use these helpers. The current OEM and ANSI pages are globals that setCodePages changes
// and resetCodePages restores.
constexpr UINT kUtf8 = 65001;
constexpr DWORD kErrorInvalidFlags = 1004;
constexpr char16_t kReplacement = 0xFFFD;

// The starting values here and in resetCodePages have to agree, or the first run would differ from
// those after a reset.
UINT gOem = 866;
UINT gAnsi = 1251;
// Kept apart from gLocaleText because an empty text can be set too, and that differs from none
// being set.
bool gLocaleTextSet = false;
int gWideConversions = 0;  // MultiByteToWideChar and WideCharToMultiByte calls
std::string gLocaleText;

// What a double-byte page adds: its lead bytes and the UTF-16 of each pair.
struct DoubleBytes {
    const unsigned char* leadIndex;  // row of a lead byte in pairs, 0xFF for any other byte
    // The trail range is inclusive at both ends and also fixes the row width of pairs.
    unsigned char firstTrail;
    unsigned char lastTrail;
    char16_t undefined;  // what a pair the page leaves undefined gives
    const char16_t* pairs;
    // Each entry holds a lower-case pair and then its upper-case one, both as lead << 8 | trail.
    const unsigned short (*upperPairs)[2];
    int upperPairCount;
};

const DoubleBytes kCp932Double = {kCp932LeadIndex, kCp932FirstTrail, kCp932LastTrail,
                                  kCp932Default,   kCp932Pairs,      kCp932UpperPairs,
                                  kCp932UpperPairCount};

struct Page {
    UINT number;
    const char16_t* toUnicode;
    const unsigned char* upper;
    const DoubleBytes* doubles;  // null for a single-byte page
    // A byte, or a pair as lead << 8 | trail; 0 for a unit the page cannot hold.
    unsigned short fromUnicode[65536];
    // The reverse map is empty until findPage has filled it, so a page meant for encode must be
    // obtained through findPage and not straight from gPages.
    bool built;
};

Page gPages[] = {
    {866, kCp866ToUnicode, kCp866Upper, nullptr, {}, false},
    {1251, kCp1251ToUnicode, kCp1251Upper, nullptr, {}, false},
    {437, kCp437ToUnicode, kCp437Upper, nullptr, {}, false},
    {1252, kCp1252ToUnicode, kCp1252Upper, nullptr, {}, false},
    {932, kCp932ToUnicode, kCp932Upper, &kCp932Double, {}, false},
};

bool isLead(const Page& page, unsigned char byte) {
    return page.doubles && page.doubles->leadIndex[byte] != 0xFF;
}

// The UTF-16 of the pair, 0 when the page leaves it undefined.
char16_t pairToUnicode(const Page& page, unsigned char lead, unsigned char trail) {
    const DoubleBytes& d = *page.doubles;
    // The lead must already have passed isLead, since 0xFF in leadIndex is no row. A trail outside
    // the range would index into a neighbouring row.
    if (trail < d.firstTrail || trail > d.lastTrail) return 0;
    // One row per lead byte, one column per trail. If trails ran from 0x40 to 0xFC, a row would
    // have 189 entries, and trail 0x41 in row 2 would be entry 2 * 189 + 1 = 379.
    return d.pairs[d.leadIndex[lead] * (d.lastTrail - d.firstTrail + 1) + trail - d.firstTrail];
}

// Returns null for a number without a table, which includes UTF-8 and the pseudo pages; those go
// through resolve first.
Page* findPage(UINT number) {
    for (Page& page : gPages) {
        if (page.number != number) continue;
        if (!page.built) {
            // Single bytes first, then pairs; the first of several for one unit stays.
            for (int b = 1; b < 256; ++b)
                if (!isLead(page, static_cast<unsigned char>(b)) &&
                    !page.fromUnicode[page.toUnicode[b]])
                    page.fromUnicode[page.toUnicode[b]] = static_cast<unsigned short>(b);
            for (int lead = 0x80; page.doubles && lead < 256; ++lead) {
                if (!isLead(page, static_cast<unsigned char>(lead))) continue;
                for (int trail = page.doubles->firstTrail; trail <= page.doubles->lastTrail;
                     ++trail) {
                    char16_t unit = pairToUnicode(page, static_cast<unsigned char>(lead),
                                                  static_cast<unsigned char>(trail));
                    // Only empty slots are filled, so a character that exists both as a single
                    // byte and as a pair encodes to the single byte.
                    if (unit && !page.fromUnicode[unit])
                        page.fromUnicode[unit] = static_cast<unsigned short>(lead << 8 | trail);
                }
            }
            page.built = true;
        }
        return &page;
    }
    return nullptr;
}

// The page's text in UTF-16. A lead byte without a trail byte after it stands alone.
std::u16string decode(const Page& page, const unsigned char* src, size_t length) {
    std::u16string out;
    for (size_t i = 0; i < length; ++i) {
        unsigned char b = src[i];
        // A zero after a lead byte is not taken as its trail, so a text cut in mid-pair keeps its
        // terminator.
        if (isLead(page, b) && i + 1 < length && src[i + 1] != 0) {
            char16_t unit = pairToUnicode(page, b, src[i + 1]);
            // An undefined pair still uses up both bytes and gives a single unit.
            out += unit ? unit : page.doubles->undefined;
            ++i;
            continue;
        }
        out += isLead(page, b) ? page.doubles->undefined : page.toUnicode[b];
    }
    return out;
}

// UTF-16 in the page; fallback for a unit it cannot hold (defaulted then set).
std::string encode(const Page& page, const char16_t* src, size_t length, char fallback,
                   bool* defaulted) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        // Code 0 means the page lacks the unit, so a real zero in the text has to be told apart by
        // testing src[i] itself.
        unsigned short code = src[i] ? page.fromUnicode[src[i]] : 0;
        if (src[i] && !code) {
            if (defaulted) *defaulted = true;
            out += fallback;
        } else if (code > 0xFF) {
            // A pair is written lead first: 0x8341 becomes the bytes 0x83 0x41.
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += static_cast<char>(code);
        }
    }
    return out;
}

// Resolves the pseudo code pages; 0 for one the stand-in does not know.
UINT resolve(UINT codePage) {
    switch (codePage) {
    case CP_ACP:
        return gAnsi;
    case CP_THREAD_ACP: {  // the thread locale's page where one is set, as on NT 5 and later
        UINT page = 0;
        // Text that is empty or does not start with a number gives 0 here, and so falls back to
        // gAnsi below.
        if (gLocaleTextSet) page = static_cast<UINT>(atoi(gLocaleText.c_str()));
        // Any page outside these four, 932 included, also gives gAnsi.
        return page == 866 || page == 1251 || page == 437 || page == 1252 ? page : gAnsi;
    }
    case CP_OEMCP:
        return gOem;
    case 866:
    case 1251:
    case 437:
    case 1252:
    case 932:
    case kUtf8:
        return codePage;
    default:
        return 0;
    }
}

// The text in the target page, in the same number of bytes: a shorter one is filled with zeros.
void translate(UINT from, UINT to, const char* src, char* dst, size_t length) {
    if (from == to) {
        // Source and target may be the same buffer or overlap, hence memmove.
        memmove(dst, src, length);
        return;
    }
    // The source is decoded completely before dst is written, so converting in place works here
    // too. Both pages exist because setCodePages accepts only numbers that findPage knows.
    std::u16string wide = decode(*findPage(from), reinterpret_cast<const unsigned char*>(src),
                                 length);
    std::string bytes = encode(*findPage(to), wide.data(), wide.size(), '?', nullptr);
    // The result can outgrow the source: three one-byte Cyrillic letters in 1251 become three
    // pairs, six bytes, in 932, and only the first three bytes are stored.
    size_t n = bytes.size() < length ? bytes.size() : length;
    memcpy(dst, bytes.data(), n);
    memset(dst + n, 0, length - n);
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

// Code points from 0x10000 up become a surrogate pair. For 0x1F600 the remainder is 0xF600; its
// upper ten bits are 0x3D and its lower ten 0x200, giving 0xD83D 0xDE00.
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
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only
        // values past 0x10FFFF, so they count as invalid at once.
        if (lead >= 0xC2 && lead <= 0xDF) extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF) extra = 2;
        else if (lead >= 0xF0 && lead <= 0xF4) extra = 3;
        if (extra < 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // The mask leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes.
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
        // A well-formed sequence is still refused when it is longer than its value needs, encodes
        // a surrogate, or lies beyond 0x10FFFF.
        if (good && ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                     (extra == 3 && (code < 0x10000 || code > 0x10FFFF))))
            good = false;
        if (!good) {
            out += kReplacement;
            // Skips only the bytes accepted so far, so the byte that broke the sequence is decoded
            // afresh: E2 82 41 gives one U+FFFD and then 'A'. A complete but refused sequence is
            // skipped whole, again for one U+FFFD.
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
            // Joins the two halves: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // low half is then stepped over, or it would be encoded again as a lone surrogate.
            code = 0x10000 + ((code - 0xD800) << 10) + (src[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;  // a lone surrogate
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two bytes carry 5 and 6 bits: 0x416 becomes D0 96.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Four bytes carry 3, 6, 6 and 6 bits: 0x1F600 becomes F0 9F 98 80.
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace

namespace standin_internal {

// Looks at one byte alone and knows nothing of pairs; CharUpperBuffA handles those itself.
unsigned char upperAnsi(unsigned char byte) { return findPage(gAnsi)->upper[byte]; }

std::string toAnsi(const char16_t* text, size_t length) {
    return encode(*findPage(gAnsi), text, length, '?', nullptr);
}

std::u16string fromAnsi(const char* text, size_t length) {
    return decode(*findPage(gAnsi), reinterpret_cast<const unsigned char*>(text), length);
}

std::string toUtf8(const char16_t* text, size_t length) { return encodeUtf8(text, length); }

size_t wideLength(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// Maps one unit to one unit, so upper-casing never changes a text's length. The tests run in
// order, and some single cases must come before the range that contains them.
char16_t upperWide(char16_t c) {
    // Serves blocks where upper and lower case alternate, with upperEven telling which parity is
    // upper. 0 means outside the range, so the next test goes on. With upperEven true 0x101 gives
    // 0x100; with it false 0x13A gives 0x139.
    auto pairs = [](char16_t u, char16_t first, char16_t last, bool upperEven) -> char16_t {
        if (u < first || u > last) return 0;
        const bool even = (u & 1) == 0;
        return even == upperEven ? u : static_cast<char16_t>(u - 1);  // the lower follows
    };
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : static_cast<char16_t>(c - 0x20);  // not the division sign
    if (c == 0xFF) return 0x178;
    // Must precede the first alternating range, which would turn 0x131 into 0x130.
    if (c == 0x131) return u'I';  // dotless i
    if (char16_t u = pairs(c, 0x100, 0x137, true)) return u;
    if (char16_t u = pairs(c, 0x139, 0x148, false)) return u;
    if (char16_t u = pairs(c, 0x14A, 0x177, true)) return u;
    if (char16_t u = pairs(c, 0x179, 0x17E, false)) return u;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 0x25);
    // Must precede the range below, whose offset would give 0x3A2 instead of the ordinary capital
    // sigma.
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c >= 0x3B1 && c <= 0x3CB) return static_cast<char16_t>(c - 0x20);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 0x3F);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
    if (char16_t u = pairs(c, 0x460, 0x481, true)) return u;
    if (char16_t u = pairs(c, 0x48A, 0x4BF, true)) return u;
    if (char16_t u = pairs(c, 0x4C1, 0x4CE, false)) return u;
    // This letter's capital stands at the other end of its block, so the neighbour rule does not
    // fit it.
    if (c == 0x4CF) return 0x4C0;
    if (char16_t u = pairs(c, 0x4D0, 0x52F, true)) return u;
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
    return c;
}

// The reverse maps stay built, since they depend only on constant tables and not on which pages
// are current.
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
    // Both numbers are checked before either is stored. Other functions dereference
    // findPage(gAnsi) and findPage(gOem) without a test on the strength of this.
    if (!findPage(oem) || !findPage(ansi)) fatal("setCodePages: unknown code page");
    gOem = oem;
    gAnsi = ansi;
}

// The text is kept as given: GetLocaleInfoA hands it back verbatim, and only resolve reads it as a
// number.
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
    // The added 1 carries the terminator across. A null src must not reach strlen, so it gets
    // length 0 and is refused inside translateChecked.
    return translateChecked(gAnsi, gOem, src, dst, src ? strlen(src) + 1 : 0);
}

BOOL WINAPI OemToCharA(LPCSTR src, LPSTR dst) {
    return translateChecked(gOem, gAnsi, src, dst, src ? strlen(src) + 1 : 0);
}

// A pair is upper-cased as a whole, never its trail byte alone.
DWORD WINAPI CharUpperBuffA(LPSTR text, DWORD length) {
    if (!text) return 0;
    const Page& page = *findPage(gAnsi);
    for (DWORD i = 0; i < length; ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end of the buffer has no trail and goes through the single-byte
        // table.
        if (isLead(page, b) && i + 1 < length) {
            const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
            const unsigned short pair = static_cast<unsigned short>(b << 8 | trail);
            for (int k = 0; k < page.doubles->upperPairCount; ++k) {
                if (page.doubles->upperPairs[k][0] != pair) continue;
                text[i] = static_cast<char>(page.doubles->upperPairs[k][1] >> 8);
                text[i + 1] = static_cast<char>(page.doubles->upperPairs[k][1] & 0xFF);
                break;
            }
            // The trail is stepped over whether or not a match was found; a trail of 0x61 would
            // otherwise be upper-cased as the letter 'a'.
            ++i;
            continue;
        }
        text[i] = static_cast<char>(page.upper[b]);
    }
    return length;
}

// Unit by unit: a surrogate is no letter and stays.
DWORD WINAPI CharUpperBuffW(LPWSTR text, DWORD length) {
    if (!text) return 0;
    for (DWORD i = 0; i < length; ++i) text[i] = upperWide(text[i]);
    return length;
}

BOOL WINAPI IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
    UINT page = resolve(codePage);
    // UTF-8 is refused because it has no Page to ask. A known single-byte page returns FALSE
    // without setting an error.
    if (!page || page == kUtf8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return isLead(*findPage(page), testChar) ? TRUE : FALSE;
}

BOOL WINAPI IsDBCSLeadByte(BYTE testChar) { return IsDBCSLeadByteEx(CP_ACP, testChar); }

LPSTR WINAPI CharNextExA(WORD codePage, LPCSTR current, DWORD flags) {
    // At the terminator the pointer comes back unchanged, which CharPrevExA uses to end its walk.
    if (!current || !*current) return const_cast<LPSTR>(current);
    // A lead byte right before the terminator counts as one byte, so the result never passes the
    // end of the string.
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(*current)) && current[1])
        return const_cast<LPSTR>(current + 2);
    return const_cast<LPSTR>(current + 1);
}

// The character before current, found from start on: a byte alone cannot tell.
LPSTR WINAPI CharPrevExA(WORD codePage, LPCSTR start, LPCSTR current, DWORD flags) {
    if (!start || !current || current <= start) return const_cast<LPSTR>(start);
    LPCSTR at = start;
    for (;;) {
        LPCSTR next = CharNextExA(codePage, at, flags);
        // Stops at the character that reaches or covers current. With a pair followed by 'A' and
        // current at the 'A', the first step already lands on current, so the pair's start is
        // returned and not its trail byte.
        if (next >= current || next == at) return const_cast<LPSTR>(at);
        at = next;
    }
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dst,
                               int dstLength) {
    // Counted before the checks, so failed calls and size queries are included.
    ++gWideConversions;
    UINT page = resolve(codePage);
    if (!page || !src || srcLength == 0 || dstLength < 0 || (dstLength > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length means a terminated string, and the terminator is then converted and
    // counted in the result. With an explicit length none is added.
    size_t length = srcLength < 0 ? strlen(src) + 1 : static_cast<size_t>(srcLength);
    std::u16string wide;
    if (page == kUtf8) {
        wide = decodeUtf8(reinterpret_cast<const unsigned char*>(src), length);
    } else {
        wide = decode(*findPage(page), reinterpret_cast<const unsigned char*>(src), length);
    }
    int needed = static_cast<int>(wide.size());
    if (dstLength == 0) return needed;
    if (needed > dstLength) {
        // A buffer that is too small is still filled as far as it goes, although the call fails
        // and returns 0.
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
    // As on Windows, UTF-8 allows neither a default character nor the used-default flag.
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
        bytes = encode(*findPage(page), src, length, defaultChar ? defaultChar[0] : '?',
                       &defaulted);
    }
    // Set before the size checks, so a size query or a short buffer reports it as well.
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

// Follows the current ANSI page, so that setCodePages keeps locale and page in step.
LCID WINAPI GetThreadLocale(void) {
    return gAnsi == 1251 ? 0x0419 : gAnsi == 932 ? 0x0411 : 0x0409;
}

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
    // Includes the terminator: the text 1251 needs 5 bytes.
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
