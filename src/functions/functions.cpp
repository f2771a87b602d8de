#include "functions/functions.h"

#include "core/module_heap.h"

#include <windows.h>

#include <assert.h>
#include <string.h>

namespace {

// The byte test shared by the drive checks: signed, so bytes from 0x80 up never pass.
bool isDriveByte(char byte) {
    signed char value = static_cast<signed char>(byte);
    return value >= 0x41 && value <= 0x7A;
}

// Room for the targets of one drive: far more than the 32,767 characters of the longest path.
constexpr size_t kMaxDeviceTargets = 128 * 1024;

}  // namespace

SharedString resolveDrive(const char* device) {
    assert(strlen(device) == 2);
    assert(device[1] == ':');

    size_t size = 255;
    ModuleBuffer buffer;
    for (;;) {
        buffer.allocate(size);
        buffer.as<char>()[0] = 0;
        if (QueryDosDeviceA(device, buffer.as<char>(), static_cast<DWORD>(size))) break;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        // A drive's targets that outgrow every path's length are no answer to read.
        if (size * 2 > kMaxDeviceTargets) return SharedString();
        size *= 2;
    }

    // Only the first string is the current mapping; a failed call may leave it unterminated.
    size_t first = strnlen(buffer.as<char>(), size);
    if (first == 0) return SharedString();
    SharedString target = SharedString(buffer.as<char>(), static_cast<int>(first)).toOem();

    if (target.length() >= 4 && memcmp(target.data(), "\\??\\", 4) == 0) return target.tail(4);
    if (isDriveLetterPath(target)) return target;
    return SharedString();
}

bool isDriveLetterPath(const SharedString& path) {
    return path.length() >= 2 && path.data()[1] == ':' && isDriveByte(path.data()[0]);
}

SharedString replaceAll(const SharedString& text, const SharedString& what,
                        const SharedString& to) {
    int whatLength = what.length();
    if (whatLength == 0 || text.length() < whatLength) return text;

    const char* source = text.data();
    int length = text.length();
    SharedString result;
    int copied = 0;  // bytes of the source already in result or replaced
    int at = 0;
    while (at + whatLength <= length) {
        if (memcmp(source + at, what.data(), static_cast<size_t>(whatLength)) != 0) {
            ++at;
            continue;
        }
        result.append(source + copied, at - copied);
        result.append(to);
        at += whatLength;
        copied = at;
    }
    if (copied == 0) return text;
    result.append(source + copied, length - copied);
    return result;
}

void replaceAllInto(SharedString& out, const SharedString& text, const char* what,
                    int whatLength, const char* to, int toLength) {
    out.setLength(0);
    const char* source = text.data();
    int length = text.length();
    int copied = 0;
    for (int at = 0; whatLength > 0 && at + whatLength <= length;) {
        if (memcmp(source + at, what, static_cast<size_t>(whatLength)) != 0) {
            ++at;
            continue;
        }
        out.append(source + copied, at - copied);
        out.append(to, toLength);
        at += whatLength;
        copied = at;
    }
    out.append(source + copied, length - copied);
}
