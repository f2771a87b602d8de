// Small routines of the path conversion.
#pragma once

#include "core/shared_string.h"

// The folder a SUBST drive ("D:") stands for, in OEM; empty when it stands for none.
SharedString resolveDrive(const char* device);

// The drive-letter test of a path: a byte from 'A' to 'z' (signed) and a colon.
bool isDriveLetterPath(const SharedString& path);

// Every occurrence of what in text replaced by to, scanning the original text only.
SharedString replaceAll(const SharedString& text, const SharedString& what,
                        const SharedString& to);
// The same written into out, whose own block is reused when it can be; out is not text.
void replaceAllInto(SharedString& out, const SharedString& text, const char* what,
                    int whatLength, const char* to, int toLength);
