// The text of a code page in UTF-16, and back, for the tests that compare the two roads' texts:
// what the code page cannot hold becomes the page's default character, and a text the platform
// refuses to convert gives the empty text.
#pragma once

#include "core/shared_string.h"

#include <windows.h>

#include <limits.h>
#include <stddef.h>

// Both calls count in int: a text longer than that is given back as nothing.
inline WideString widen(const SharedString& text, unsigned codePage) {
    const size_t length = static_cast<size_t>(text.length());
    if (length == 0 || length > static_cast<size_t>(INT_MAX)) return WideString();
    const int n = static_cast<int>(length);
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), n, nullptr, 0);
    if (needed <= 0) return WideString();
    WideString result;
    result.setLength(needed);
    const int done = MultiByteToWideChar(codePage, 0, text.data(), n, result.buffer(), needed);
    result.releaseBuffer(done > 0 ? done : 0);
    return result;
}

inline SharedString narrow(const WideString& text, unsigned codePage) {
    const size_t length = static_cast<size_t>(text.length());
    if (length == 0 || length > static_cast<size_t>(INT_MAX)) return SharedString();
    const int n = static_cast<int>(length);
    const int needed =
        WideCharToMultiByte(codePage, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return SharedString();
    SharedString result;
    result.setLength(needed);
    const int done = WideCharToMultiByte(codePage, 0, text.data(), n, result.buffer(), needed,
                                         nullptr, nullptr);
    result.releaseBuffer(done > 0 ? done : 0);
    return result;
}
