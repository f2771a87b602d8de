// Small routines of the path conversion.
#pragma once

#include "core/shared_string.h"

// The folder a SUBST drive ("D:") stands for, in OEM; empty when it stands for none.
SharedString resolveDrive(const char* device);

// The drive-letter test of a path: a byte from 'A' to 'z' (signed) and a colon.
bool isDriveLetterPath(const SharedString& path);

// text with every occurrence of what replaced by to, appended to out; the original text alone
// is scanned, and an empty what replaces nothing. out is not text.
void appendReplacing(SharedString& out, const char* text, int length, const char* what,
                     int whatLength, const char* to, int toLength);
// The same as a text of its own: text itself when nothing is replaced.
SharedString replaceAll(const SharedString& text, const SharedString& what,
                        const SharedString& to);
