// The path splits of UTF-16 texts: a backslash unit is always a backslash; in a file of its
// own, so that a DLL of byte texts alone does not carry them.
#include "core/code_page_text.h"

#include <windows.h>

// A surrogate pair is one character.
int nextCharIn(const WCHAR* text, int length, int at, unsigned) {
    return at + 1 < length && text[at] >= 0xD800 && text[at] <= 0xDBFF && text[at + 1] >= 0xDC00 &&
                   text[at + 1] <= 0xDFFF
               ? at + 2
               : at + 1;
}

int findBackslashIn(const WCHAR* text, int length, int from, unsigned) {
    for (int i = from < 0 ? 0 : from; i < length; ++i)
        if (text[i] == '\\') return i;
    return -1;
}

int lastBackslashIn(const WCHAR* text, int length, unsigned) {
    for (int i = length - 1; i >= 0; --i)
        if (text[i] == '\\') return i;
    return -1;
}

int fileNameStartIn(const WCHAR* text, int length, unsigned) {
    for (int i = length - 1; i >= 0; --i) {
        const WCHAR c = text[i];
        if (c == '\\' || c == '/' || c == ':') return i + 1;
    }
    return 0;
}

bool endsWithBackslashIn(const WCHAR* text, int length, unsigned) {
    return length > 0 && text[length - 1] == '\\';
}
