#include "core/file_probe.h"

#include "core/owners.h"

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

FileLook lookAtFile(const char* path, FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    BOOL found = GetFileAttributesExA(fileApiPath(path).data(), GetFileExInfoStandard, &data);
    return fileLookFrom(found, data, stamp);
}

bool fileOpensForReading(const char* path) {
    UniqueFile file(CreateFileA(fileApiPath(path).data(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(file);
}
