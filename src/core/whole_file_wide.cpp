// Files of UTF-16 paths, for the UTF-16 road: read whole and probed through the W calls.
#include "core/file_probe.h"
#include "core/platform_text.h"
#include "core/whole_file.h"

#include <windows.h>

bool readWholeFile(const WCHAR* path, size_t ceiling, ModuleBuffer& bytes, size_t& size) {
    UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    return readOpenFile(file, ceiling, bytes, size);
}

bool fileIsMissing(const WCHAR* path) {
    if (fileAttributes(path) != INVALID_FILE_ATTRIBUTES) return false;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

FileLook lookAtFile(const WCHAR* path, FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    BOOL found = GetFileAttributesExW(path, GetFileExInfoStandard, &data);
    return fileLookFrom(found, data, stamp);
}

bool fileOpensForReading(const WCHAR* path) {
    UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr));
    return static_cast<bool>(file);
}
