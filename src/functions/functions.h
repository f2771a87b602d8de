// Small routines of the path conversion.
#pragma once

#include "core/shared_string.h"

// The folder a SUBST drive ("D:") stands for, in OEM; empty when it stands for none.
SharedString resolveDrive(const char* device);

// The drive-letter test of a path: a byte from 'A' to 'z' (signed) and a colon.
bool isDriveLetterPath(const SharedString& path);

// Where what next occurs in text from at; -1 when it does not or what is empty.
int findText(const char* text, int length, int at, const char* what, int whatLength);

// text with every occurrence of what replaced by what writeTo(out) appends, appended to out;
// the original text alone is scanned, and an empty what replaces nothing. out is not text.
template <class WriteTo>
void appendReplacingWith(SharedString& out, const char* text, int length, const char* what,
                         int whatLength, const WriteTo& writeTo) {
    int copied = 0;  // bytes of text already in out or replaced
    for (int at = findText(text, length, 0, what, whatLength); at >= 0;
         at = findText(text, length, copied, what, whatLength)) {
        out.append(text + copied, at - copied);
        writeTo(out);
        copied = at + whatLength;
    }
    out.append(text + copied, length - copied);
}
// The same with the text to.
void appendReplacing(SharedString& out, const char* text, int length, const char* what,
                     int whatLength, const char* to, int toLength);
// The same as a text of its own: text itself when nothing is replaced.
SharedString replaceAll(const SharedString& text, const SharedString& what,
                        const SharedString& to);
