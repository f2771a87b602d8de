// Whether a file is there at all, asked of the system before heavier machinery is started.
#pragma once

#include "core/shared_string.h"

#include <windows.h>

// An ANSI path in the code page the file functions take now (AreFileApisANSI).
SharedString fileApiPath(const char* ansiPath);

// True only when the system says the file, or a folder on its way, does not exist (ANSI path).
bool fileIsMissing(const char* path);
// The same for a UTF-16 path.
bool fileIsMissing(const WCHAR* path);

// A file's last write time and size, as one GetFileAttributesEx call gives them.
struct FileStamp {
    DWORD writeLow = 0;
    DWORD writeHigh = 0;
    DWORD sizeLow = 0;
    DWORD sizeHigh = 0;
};
inline bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.writeLow == b.writeLow && a.writeHigh == b.writeHigh && a.sizeLow == b.sizeLow &&
           a.sizeHigh == b.sizeHigh;
}

// What one look at a file found.
enum FileLook { kFilePresent, kFileMissing, kFileUnreachable };
// The file's stamp in one call (ANSI path); unreachable when the system refuses to say.
FileLook lookAtFile(const char* path, FileStamp& stamp);
// The same for a UTF-16 path.
FileLook lookAtFile(const WCHAR* path, FileStamp& stamp);
// The look that GetFileAttributesEx's answer makes (found: its result); both roads share it.
FileLook fileLookFrom(BOOL found, const WIN32_FILE_ATTRIBUTE_DATA& data, FileStamp& stamp);
// False when the system refuses to open the file for reading (held open, access denied).
bool fileOpensForReading(const char* path);
bool fileOpensForReading(const WCHAR* path);
