#include "core/file_probe.h"

#include <windows.h>

SharedString fileApiPath(const char* ansiPath) {
    SharedString path(ansiPath);
    // A host may have switched the file functions to OEM paths, as FAR does.
    return AreFileApisANSI() ? path : path.toOem();
}

bool fileIsMissing(const char* path) {
    if (GetFileAttributesA(fileApiPath(path).data()) != INVALID_FILE_ATTRIBUTES) return false;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
