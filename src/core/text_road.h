// What differs between the two roads a text travels: bytes (OEM panel texts, ANSI share texts,
// converted where they meet) or UTF-16 (one text for all, converted nowhere).
#pragma once

#include "core/code_page_text.h"
#include "core/shared_string.h"

#include <windows.h>

#include <string.h>

template <class C>
struct TextRoad;

template <>
struct TextRoad<char> {
    // The code page of the panel's texts and of the share sources' texts.
    static constexpr unsigned kPanelPage = kOemText;
    static constexpr unsigned kSharePage = kAnsiText;
    static SharedString panelOfShare(const SharedString& text) { return text.toOem(); }
    static SharedString shareOfPanel(const SharedString& text) { return text.toAnsi(); }
    static void shareUnitsOfPanel(const char* from, char* to, DWORD count) {
        OemToCharBuffA(from, to, count);
    }
    // The panel page's no-break space (U+00A0); -1 when the page has none.
    static int panelNoBreakSpace() {
        const WCHAR space = 0x00A0;
        char unit = 0;
        BOOL defaulted = FALSE;
        if (WideCharToMultiByte(CP_OEMCP, 0, &space, 1, &unit, 1, nullptr, &defaulted) != 1 ||
            defaulted)
            return -1;
        return static_cast<unsigned char>(unit);
    }
};

template <>
struct TextRoad<WCHAR> {
    static constexpr unsigned kPanelPage = kOemText;  // ignored by the UTF-16 splits
    static constexpr unsigned kSharePage = kAnsiText;
    static const WideString& panelOfShare(const WideString& text) { return text; }
    static const WideString& shareOfPanel(const WideString& text) { return text; }
    static void shareUnitsOfPanel(const WCHAR* from, WCHAR* to, DWORD count) {
        memcpy(to, from, count * sizeof(WCHAR));
    }
    static int panelNoBreakSpace() { return 0x00A0; }
};

// A text of ASCII characters (a constant of the code) in the character type.
template <class C>
BasicSharedString<C> asciiText(const char* text) {
    BasicSharedString<C> result;
    int length = static_cast<int>(strlen(text));
    result.setLength(length);
    result.makeUnique();
    for (int i = 0; i < length; ++i) result.buffer()[i] = static_cast<C>(text[i]);
    return result;
}
template <>
inline SharedString asciiText<char>(const char* text) {
    return SharedString(text);
}

// Whether units of text equal the ASCII constant's.
template <class C>
bool equalsAscii(const C* text, int length, const char* ascii) {
    for (int i = 0; i < length; ++i)
        if (ascii[i] == 0 || text[i] != static_cast<C>(ascii[i])) return false;
    return ascii[length] == 0;
}

// Whether the text begins with the ASCII constant.
template <class C>
bool startsWithAscii(const C* text, int length, const char* ascii) {
    int i = 0;
    for (; ascii[i]; ++i)
        if (i >= length || text[i] != static_cast<C>(ascii[i])) return false;
    return true;
}
