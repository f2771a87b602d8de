// Whether a file is there at all, asked of the system before heavier machinery is started.
#pragma once

#include "core/shared_string.h"

// An ANSI path in the code page the file functions take now (AreFileApisANSI).
SharedString fileApiPath(const char* ansiPath);

// True only when the system says the file, or a folder on its way, does not exist (ANSI path).
bool fileIsMissing(const char* path);
// The same for a UTF-16 path.
bool fileIsMissing(const WCHAR* path);
