// Small routines of the path conversion, for both character types.
#pragma once

#include "core/shared_string.h"

#include <assert.h>
#include <string.h>

// The folder a SUBST drive ("D:") stands for, in OEM on the byte road; empty when it stands for
// none.
template <class C>
BasicSharedString<C> resolveDrive(const C* device);
inline SharedString resolveDrive(const char* device) {
    assert(strlen(device) == 2);
    assert(device[1] == ':');
    return resolveDrive<char>(device);
}

// The drive-letter test of a path: a unit from 'A' to 'z' (a signed byte) and a colon.
template <class C>
bool isDriveLetterPath(const BasicSharedString<C>& path);
inline bool isDriveLetterPath(const SharedString& path) { return isDriveLetterPath<char>(path); }

// Where what next occurs in text from at; -1 when it does not or what is empty.
template <class C>
int findText(const C* text, int length, int at, const C* what, int whatLength) {
    if (whatLength <= 0) return -1;
    for (; at + whatLength <= length; ++at)
        if (text[at] == what[0] &&
            memcmp(text + at, what, static_cast<size_t>(whatLength) * sizeof(C)) == 0)
            return at;
    return -1;
}

// text with every occurrence of what replaced by what writeTo(out) appends, appended to out;
// the original text alone is scanned, and an empty what replaces nothing. out is not text.
template <class C, class WriteTo>
void appendReplacingWith(BasicSharedString<C>& out, const C* text, int length, const C* what,
                         int whatLength, const WriteTo& writeTo) {
    int copied = 0;  // units of text already in out or replaced
    for (int at = findText(text, length, 0, what, whatLength); at >= 0;
         at = findText(text, length, copied, what, whatLength)) {
        out.append(text + copied, at - copied);
        writeTo(out);
        copied = at + whatLength;
    }
    out.append(text + copied, length - copied);
}
// The same with the text to.
template <class C>
void appendReplacing(BasicSharedString<C>& out, const C* text, int length, const C* what,
                     int whatLength, const C* to, int toLength) {
    appendReplacingWith(out, text, length, what, whatLength,
                        [to, toLength](BasicSharedString<C>& into) { into.append(to, toLength); });
}
// The same as a text of its own: text itself when nothing is replaced.
template <class C>
BasicSharedString<C> replaceAll(const BasicSharedString<C>& text, const BasicSharedString<C>& what,
                                const BasicSharedString<C>& to) {
    if (findText(text.data(), text.length(), 0, what.data(), what.length()) < 0) return text;
    BasicSharedString<C> result;
    appendReplacing(result, text.data(), text.length(), what.data(), what.length(), to.data(),
                    to.length());
    return result;
}
inline SharedString replaceAll(const SharedString& text, const SharedString& what,
                               const SharedString& to) {
    return replaceAll<char>(text, what, to);
}

extern template SharedString resolveDrive<char>(const char*);
extern template WideString resolveDrive<WCHAR>(const WCHAR*);
extern template bool isDriveLetterPath<char>(const SharedString&);
extern template bool isDriveLetterPath<WCHAR>(const WideString&);
