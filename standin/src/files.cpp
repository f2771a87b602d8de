// Files, answered from the file system the tests run on (paths as it names them): their
// attributes, and files opened, read and closed through handles.
#include "internal.h"

#include <standin/control.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Answers the Win32 file calls with POSIX ones: stat for attributes, and open, fstat, read and
// close behind handles. A handle is a pointer to an OpenFile that CreateFileA creates and enters
// in gOpen; GetFileSize, ReadFile and CloseHandle look it up there before using it, and
// CloseHandle deletes it. The wide calls convert their path to UTF-8 and forward to the narrow
// ones, so recording and injected failures live in one place. gFiles holds those records and
// settings and is replaced on reset, while open handles remain.
struct OpenFile {
    int descriptor;
};

struct Files {
    // Counts GetFileAttributesExA as well; stampCalls counts that call alone.
    int attributeCalls = 0;
    std::vector<std::string> attributePaths;  // as GetFileAttributesA was given them
    bool apisAnsi = true;
    int apisQueries = 0;
    // Each path given to CreateFileA, including those that then fail to open.
    std::vector<std::string> opens;
    long bytesRead = 0;
    int failReadAt = 0;  // the nth ReadFile from now fails; 0: none
    // Upper limit for the bytes of a single ReadFile; 0 means no limit.
    DWORD chunk = 0;
    int stampCalls = 0;
    // The path that CreateFileA reports as in use; empty means none.
    std::string locked;
};

Files gFiles;
std::set<OpenFile*> gOpen;  // live handles; they outlive a reset, as the module's blocks do

// Any errno other than these two, such as too many open files, is reported as access denied.
DWORD errorOf(int error) {
    return error == ENOENT ? ERROR_FILE_NOT_FOUND
           : error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                               : ERROR_ACCESS_DENIED;
}

OpenFile* openFile(HANDLE handle) {
    OpenFile* file = static_cast<OpenFile*>(handle);
    // The set is searched by pointer value alone, so an unknown or already closed handle is caught
    // before its memory is read.
    if (!gOpen.count(file)) standin_internal::fatal("a file handle that is not open");
    return file;
}

}  // namespace

namespace standin_internal {
void resetFiles() {
    gFiles = Files();
}
}  // namespace standin_internal

int standin::fileAttributeCalls() { return gFiles.attributeCalls; }
std::vector<std::string> standin::fileAttributePaths() { return gFiles.attributePaths; }
int standin::fileApisQueries() { return gFiles.apisQueries; }
std::vector<std::string> standin::fileOpens() { return gFiles.opens; }
long standin::fileBytesRead() { return gFiles.bytesRead; }
int standin::liveFiles() { return static_cast<int>(gOpen.size()); }
void standin::failReadFile(int nth) { gFiles.failReadAt = nth; }
void standin::setReadChunk(DWORD chunk) { gFiles.chunk = chunk; }
int standin::fileStampCalls() { return gFiles.stampCalls; }
// Holds one path at a time, compared as an exact string; null lifts the lock.
void standin::lockFile(const char* path) { gFiles.locked = path ? path : ""; }

extern "C" BOOL WINAPI AreFileApisANSI(void) {
    ++gFiles.apisQueries;
    return gFiles.apisAnsi ? TRUE : FALSE;
}
// Changes only what AreFileApisANSI reports; paths are passed to the file system unconverted
// either way.
extern "C" void WINAPI SetFileApisToOEM(void) { gFiles.apisAnsi = false; }
extern "C" void WINAPI SetFileApisToANSI(void) { gFiles.apisAnsi = true; }

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR path) {
    ++gFiles.attributeCalls;
    // Recorded before any check, with a null path kept as an empty string.
    gFiles.attributePaths.push_back(path ? path : "");
    struct stat info;
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (stat(path, &info) != 0) {
        SetLastError(errorOf(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// The wide path as the file system names it: in UTF-8.
extern "C" DWORD WINAPI GetFileAttributesW(LPCWSTR path) {
    if (!path) return GetFileAttributesA(nullptr);
    std::string bytes = standin_internal::toUtf8(path, standin_internal::wideLength(path));
    return GetFileAttributesA(bytes.c_str());
}

extern "C" BOOL WINAPI GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID out) {
    ++gFiles.attributeCalls;
    ++gFiles.stampCalls;
    gFiles.attributePaths.push_back(path ? path : "");
    if (level != GetFileExInfoStandard || !out) standin_internal::fatal("GetFileAttributesExA misused");
    struct stat info;
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (stat(path, &info) != 0) {
        SetLastError(errorOf(errno));
        return FALSE;
    }
    // Starts from zero, so the creation and access times, which are not filled in, read as 0.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    data.dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // 100-nanosecond units; the epoch does not matter for a comparison.
    uint64_t ticks = static_cast<uint64_t>(info.st_mtim.tv_sec) * 10000000u +
                     static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100u;
    // The 64-bit count is split into halves. A time of 2 seconds and 500 nanoseconds gives
    // 20000000 + 5 = 20000005 ticks; anything finer than 100 nanoseconds is dropped.
    data.ftLastWriteTime.dwLowDateTime = static_cast<DWORD>(ticks);
    data.ftLastWriteTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    uint64_t size = static_cast<uint64_t>(info.st_size);
    data.nFileSizeLow = static_cast<DWORD>(size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(out) = data;
    return TRUE;
}

extern "C" BOOL WINAPI GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID out) {
    // The null path is passed on, so that the narrow call records it and sets the error.
    if (!path) return GetFileAttributesExA(nullptr, level, out);
    std::string bytes = standin_internal::toUtf8(path, standin_internal::wideLength(path));
    return GetFileAttributesExA(bytes.c_str(), level, out);
}

// Only what the module asks is served: an existing file opened for reading.
extern "C" HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES,
                                     DWORD disposition, DWORD, HANDLE) {
    if (!path) standin_internal::fatal("CreateFileA without a path");
    gFiles.opens.push_back(path);
    if (access != GENERIC_READ || disposition != OPEN_EXISTING)
        standin_internal::fatal("CreateFileA for anything but reading an existing file");
    // Tested before the open, so a locked path gives the sharing error even when no such file
    // exists.
    if (!gFiles.locked.empty() && gFiles.locked == path) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    int descriptor = open(path, O_RDONLY);
    struct stat info;
    // Opening a directory for reading succeeds under POSIX, so the type has to be checked
    // afterwards and the descriptor given back. When the open failed, fstat is not run and errno
    // still holds the reason for the error below.
    if (descriptor >= 0 && (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode))) {
        close(descriptor);
        SetLastError(ERROR_ACCESS_DENIED);  // a folder opens as no file
        return INVALID_HANDLE_VALUE;
    }
    if (descriptor < 0) {
        SetLastError(errorOf(errno));
        return INVALID_HANDLE_VALUE;
    }
    // The handle belongs to the caller until CloseHandle, and liveFiles counts it meanwhile.
    OpenFile* file = new OpenFile{descriptor};
    gOpen.insert(file);
    return file;
}

extern "C" HANDLE WINAPI CreateFileW(LPCWSTR path, DWORD access, DWORD share,
                                     LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                     DWORD flags, HANDLE templateFile) {
    if (!path) standin_internal::fatal("CreateFileW without a path");
    std::string bytes = standin_internal::toUtf8(path, standin_internal::wideLength(path));
    return CreateFileA(bytes.c_str(), access, share, security, disposition, flags, templateFile);
}

extern "C" DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD high) {
    struct stat info;
    if (fstat(openFile(handle)->descriptor, &info) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(info.st_size);
    // The upper half is optional. A file of 5 GiB has size 0x140000000, so high receives 1 and the
    // call returns 0x40000000.
    if (high) *high = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

extern "C" BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read,
                                LPOVERLAPPED overlapped) {
    OpenFile* file = openFile(handle);
    if (!read || overlapped) standin_internal::fatal("ReadFile without a count, or overlapped");
    *read = 0;
    // Counts down to one failure: with 2, the next read works, the one after fails, and later
    // reads work again since the counter rests at 0.
    if (gFiles.failReadAt > 0 && --gFiles.failReadAt == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Shortening the request makes callers meet partial reads, which they must handle by reading
    // on.
    if (gFiles.chunk && toRead > gFiles.chunk) toRead = gFiles.chunk;
    // The parameter named read hides the POSIX function, hence the leading colons. At the end of
    // the file it returns 0, which is passed on as success with a count of 0.
    ssize_t got = ::read(file->descriptor, buffer, toRead);
    if (got < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    *read = static_cast<DWORD>(got);
    gFiles.bytesRead += got;
    return TRUE;
}

extern "C" BOOL WINAPI CloseHandle(HANDLE handle) {
    OpenFile* file = openFile(handle);
    close(file->descriptor);
    // Leaves the set before the object is deleted, so closing the same handle again is stopped by
    // openFile.
    gOpen.erase(file);
    delete file;
    return TRUE;
}
