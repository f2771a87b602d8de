// File attributes, answered from the file system the tests run on (paths as it names them).
#include "internal.h"

#include <standin/control.h>

#include <errno.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {
int gFileAttributeCalls = 0;
std::vector<std::string> gFileAttributePaths;
bool gFileApisAnsi = true;
int gFileApisQueries = 0;
}  // namespace

namespace standin_internal {
void resetFiles() {
    gFileAttributeCalls = 0;
    gFileAttributePaths.clear();
    gFileApisAnsi = true;
    gFileApisQueries = 0;
}
}  // namespace standin_internal

int standin::fileAttributeCalls() { return gFileAttributeCalls; }
std::vector<std::string> standin::fileAttributePaths() { return gFileAttributePaths; }
int standin::fileApisQueries() { return gFileApisQueries; }

extern "C" BOOL WINAPI AreFileApisANSI(void) {
    ++gFileApisQueries;
    return gFileApisAnsi ? TRUE : FALSE;
}
extern "C" void WINAPI SetFileApisToOEM(void) { gFileApisAnsi = false; }
extern "C" void WINAPI SetFileApisToANSI(void) { gFileApisAnsi = true; }

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR path) {
    ++gFileAttributeCalls;
    gFileAttributePaths.push_back(path ? path : "");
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
