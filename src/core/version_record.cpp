#include "core/version_record.h"

namespace {
OSVERSIONINFOA gVersion;
}

OSVERSIONINFOA& versionRecord() { return gVersion; }

void fillVersionRecord() {
    if (gVersion.dwOSVersionInfoSize != 0) return;
    gVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    GetVersionExA(&gVersion);
}

DWORD platformId() { return gVersion.dwPlatformId; }
