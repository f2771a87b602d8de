// The two roads a text travels: bytes (OEM panel texts, ANSI share texts, converted where they
// meet) or UTF-16 (one text for all, converted nowhere). Road<C> is all that differs.
#pragma once

#include "core/code_page_text.h"
#include "core/module_vector.h"
#include "core/shared_string.h"
#include "core/text_list.h"

#include <windows.h>

#include <stddef.h>
#include <string.h>

// The types each road's layers are made of, named once: the commands write Road<C>::Converter
// and the rest. The layers above core declare them; a file that uses one includes its header.
template <class C>
class BasicPathConverter;
template <class C>
struct BasicProfile;
template <class C>
class BasicShareEnumerator;

template <class C>
struct RoadTypes {
    using Text = BasicSharedString<C>;
    using List = BasicTextList<C>;
    using Converter = BasicPathConverter<C>;
    using Profile = BasicProfile<C>;
    using Profiles = ModuleVector<BasicProfile<C>>;
    using ShareSource = BasicShareEnumerator<C>;

    // The one way ASCII (a constant of the code) becomes the road's units: a unit per byte.
    static constexpr C unitOf(char c) { return static_cast<C>(static_cast<unsigned char>(c)); }
    // An ASCII text as the road's units, made by the compiler, for answers that need no heap.
    template <size_t N>
    struct AsciiUnits {
        C units[N];
    };
    template <size_t N>
    static constexpr AsciiUnits<N> asciiUnits(const char (&text)[N]) {
        AsciiUnits<N> out{};
        for (size_t i = 0; i < N; ++i) out.units[i] = unitOf(text[i]);
        return out;
    }
};

template <class C>
struct Road;

template <>
struct Road<char> : RoadTypes<char> {
    // The code page of the panel's texts and of the share sources' texts.
    static constexpr unsigned kPanelPage = kOemText;
    static constexpr unsigned kSharePage = kAnsiText;
    // Texts converted to a code page lose the characters it lacks.
    static constexpr bool kLosesCharacters = true;
    static SharedString panelOfShare(const SharedString& text) { return text.toOem(); }
    static SharedString shareOfPanel(const SharedString& text) { return text.toAnsi(); }
    static void shareUnitsOfPanel(const char* from, char* to, DWORD count) {
        OemToCharBuffA(from, to, count);
    }
    // A text of ASCII characters (a constant of the code) in the road's text.
    static SharedString ascii(const char* text) { return SharedString(text); }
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
struct Road<WCHAR> : RoadTypes<WCHAR> {
    static constexpr unsigned kPanelPage = kOemText;  // ignored by the UTF-16 splits
    static constexpr unsigned kSharePage = kAnsiText;
    static constexpr bool kLosesCharacters = false;
    static const WideString& panelOfShare(const WideString& text) { return text; }
    static const WideString& shareOfPanel(const WideString& text) { return text; }
    static void shareUnitsOfPanel(const WCHAR* from, WCHAR* to, DWORD count) {
        memcpy(to, from, count * sizeof(WCHAR));
    }
    static int panelNoBreakSpace() { return 0x00A0; }
    static WideString ascii(const char* text) {
        WideString result;
        const int length = static_cast<int>(strlen(text));
        result.setLength(length);
        result.makeUnique();
        for (int i = 0; i < length; ++i) result.buffer()[i] = unitOf(text[i]);
        return result;
    }
};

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

// Whether a byte text lost characters to its code page: "?" stands in no file, folder or share
// name, so past a "\\?\" prefix it is what a conversion wrote for a character the page lacks
// (no lead byte takes 0x3F as its trail). UTF-16 texts lose nothing.
template <class C>
bool lostCharacters(const C* text, int length) {
    if (!Road<C>::kLosesCharacters) return false;
    for (int i = startsWithAscii(text, length, "\\\\?\\") ? 4 : 0; i < length; ++i)
        if (text[i] == '?') return true;
    return false;
}
