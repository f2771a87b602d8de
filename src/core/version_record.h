// The module-wide version record, filled at its first use.
#pragma once

#include <windows.h>

OSVERSIONINFOA& versionRecord();
// Fills the record when its size field is still 0.
void fillVersionRecord();
// dwPlatformId of the record; 2 is the NT family.
DWORD platformId();
