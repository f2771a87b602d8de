// What the file probes and whole reads of both roads share: the answer of one attribute call and
// the read of a file already open, apart from either road's paths.
#include "core/file_probe.h"
#include "core/owners.h"
#include "core/whole_file.h"

#include <windows.h>

FileLook fileLookFrom(BOOL found, const WIN32_FILE_ATTRIBUTE_DATA& data, FileStamp& stamp) {
    if (!found) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kFileMissing
                                                                              : kFileUnreachable;
    }
    // A folder of that name is no file to read.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return kFileUnreachable;
    stamp.writeLow = data.ftLastWriteTime.dwLowDateTime;
    stamp.writeHigh = data.ftLastWriteTime.dwHighDateTime;
    stamp.sizeLow = data.nFileSizeLow;
    stamp.sizeHigh = data.nFileSizeHigh;
    return kFilePresent;
}

bool readOpenFile(UniqueFile& file, size_t ceiling, ModuleBuffer& bytes, size_t& size) {
    moduleFree(bytes.release());
    size = 0;
    if (!file) return false;
    DWORD high = 0;
    DWORD low = GetFileSize(file.get(), &high);
    // INVALID_FILE_SIZE, a failure or not, is past any ceiling as well.
    if (low == INVALID_FILE_SIZE || high != 0 || low > ceiling) return false;
    const size_t expected = low;
    bytes.allocate(expected ? expected : 1);
    size_t done = 0;
    // A file that shrinks while it is read ends early; one that grows is read to its old size.
    while (done < expected) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.as<char>() + done, static_cast<DWORD>(expected - done),
                      &read, nullptr)) {
            moduleFree(bytes.release());
            return false;
        }
        if (read == 0) break;
        done += read;
    }
    size = done;
    return true;
}
