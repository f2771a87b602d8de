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

int findText(const char* text, int length, int at, const char* what, int whatLength) {
    if (whatLength <= 0) return -1;
    for (; at + whatLength <= length; ++at)
        if (text[at] == what[0] && memcmp(text + at, what, static_cast<size_t>(whatLength)) == 0)
            return at;
    return -1;
}

void appendReplacing(SharedString& out, const char* text, int length, const char* what,
                     int whatLength, const char* to, int toLength) {
    appendReplacingWith(out, text, length, what, whatLength,
                        [to, toLength](SharedString& into) { into.append(to, toLength); });
}

SharedString replaceAll(const SharedString& text, const SharedString& what,
                        const SharedString& to) {
    if (findText(text.data(), text.length(), 0, what.data(), what.length()) < 0) return text;
    SharedString result;
    appendReplacing(result, text.data(), text.length(), what.data(), what.length(), to.data(),
                    to.length());
    return result;
}
