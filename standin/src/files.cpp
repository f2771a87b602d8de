// File attributes, answered from the file system the tests run on (paths as it names them).
#include "internal.h"

#include <standin/control.h>

#include <errno.h>
#include <sys/stat.h>

namespace {
int gFileAttributeCalls = 0;
}  // namespace

namespace standin_internal {
void resetFiles() { gFileAttributeCalls = 0; }
}  // namespace standin_internal

int standin::fileAttributeCalls() { return gFileAttributeCalls; }

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR path) {
    ++gFileAttributeCalls;
    struct stat info;
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (stat(path, &info) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND
                     : errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                        : ERROR_ACCESS_DENIED);
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}
