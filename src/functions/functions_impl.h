// The small routines' code for both character types;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "core/module_heap.h"
#include "core/platform_text.h"
#include "core/road.h"
#include "functions/functions.h"

#include <windows.h>

namespace functions_impl {

// The unit test shared by the drive checks: a signed byte, so bytes from 0x80 up never pass.
inline bool isDriveUnit(char byte) {
    signed char value = static_cast<signed char>(byte);
    return value >= 0x41 && value <= 0x7A;
}
inline bool isDriveUnit(WCHAR unit) { return unit >= 0x41 && unit <= 0x7A; }

// Room for the targets of one drive: far more than the 32,767 characters of the longest path.
constexpr size_t kMaxDeviceTargets = 128 * 1024;

}  // namespace functions_impl

template <class C>
BasicSharedString<C> resolveDrive(const C* device) {
    using namespace functions_impl;
    assert(textLength(device) == 2);
    assert(device[1] == ':');

    size_t size = 255;  // in characters
    ModuleBuffer buffer;
    for (;;) {
        buffer.allocate(size * sizeof(C));
        buffer.as<C>()[0] = 0;
        if (queryDosDevice(device, buffer.as<C>(), static_cast<DWORD>(size))) break;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        // A drive's targets that outgrow every path's length are no answer to read.
        if (size * 2 > kMaxDeviceTargets) return BasicSharedString<C>();
        size *= 2;
    }

    // Only the first string is the current mapping; a failed call may leave it unterminated.
    const C* targets = buffer.as<C>();
    size_t first = 0;
    while (first < size && targets[first]) ++first;
    if (first == 0) return BasicSharedString<C>();
    BasicSharedString<C> target =
        Road<C>::panelOfShare(BasicSharedString<C>(targets, static_cast<int>(first)));

    if (startsWithAscii(target.data(), target.length(), "\\??\\")) return target.tail(4);
    if (isDriveLetterPath<C>(target)) return target;
    return BasicSharedString<C>();
}

template <class C>
bool isDriveLetterPath(const BasicSharedString<C>& path) {
    return path.length() >= 2 && path.data()[1] == ':' &&
           functions_impl::isDriveUnit(path.data()[0]);
}
