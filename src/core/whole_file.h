// A small file read whole through the file API into the module heap, for parsers that are
// given bytes rather than a name they might read as something else.
#pragma once

#include "core/module_heap.h"
#include "core/owners.h"

#include <windows.h>

#include <stddef.h>

// The most a file read whole may hold: a configuration of thousands of shares is a few
// hundred kilobytes, so anything past this is no such file.
const size_t kWholeFileCeiling = 16u * 1024 * 1024;

// The file's bytes in bytes (a block of at least one byte) and their count in size. False when
// it cannot be opened or read or holds more than ceiling bytes; bytes then hold no block.
// The path is ANSI; it reaches the file API in the code page that API takes now.
bool readWholeFile(const char* path, size_t ceiling, ModuleBuffer& bytes, size_t& size);
// The same with a UTF-16 path, through the W call (the file API's code page plays no part).
bool readWholeFile(const WCHAR* path, size_t ceiling, ModuleBuffer& bytes, size_t& size);
// The same from a file open for reading.
bool readOpenFile(UniqueFile& file, size_t ceiling, ModuleBuffer& bytes, size_t& size);
