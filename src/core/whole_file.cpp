#include "core/whole_file.h"

#include "core/file_probe.h"
#include "core/owners.h"

#include <windows.h>

namespace {

HANDLE openForReading(const char* path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

}  // namespace

bool readWholeFile(const char* path, size_t ceiling, ModuleBuffer& bytes, size_t& size) {
    moduleFree(bytes.release());
    size = 0;
    // An OEM file API (as FAR sets it) takes the path converted; an ANSI one takes it as it is.
    UniqueFile file(AreFileApisANSI() ? openForReading(path)
                                      : openForReading(fileApiPath(path).data()));
    return readOpenFile(file, ceiling, bytes, size);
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
