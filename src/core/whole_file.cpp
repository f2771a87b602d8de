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
