// Copies of texts that stay where they are until the store goes: the descriptions a builder
// hands the host point into them.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"

#include <windows.h>

#include <stddef.h>
#include <string.h>

template <class C>
size_t textLength(const C* text, size_t max) {
    size_t length = 0;
    if (text)
        while (length < max && text[length]) ++length;
    return length;
}

// The length of text cut at most to max, at whole characters: on the UTF-16 road a cut never
// keeps the first half of a surrogate pair (the byte road cuts where it always has).
inline size_t cutLength(const char* text, size_t max) { return textLength(text, max); }
inline size_t cutLength(const WCHAR* text, size_t max) {
    size_t length = textLength(text, max);
    if (length == max && length > 0 && text[length] != 0 && text[length - 1] >= 0xD800 &&
        text[length - 1] <= 0xDBFF)
        --length;
    return length;
}

template <class C>
class TextStore {
public:
    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;
    ~TextStore() {
        for (int i = 0; i < texts_.size(); ++i) moduleFree(texts_[i]);
    }

    // A copy of the first length characters and a zero.
    C* keep(const C* text, size_t length) {
        // The room first: when the copy cannot be had, the spare room is harmless.
        texts_.reserveOne();
        C* copy = static_cast<C*>(moduleAlloc((length + 1) * sizeof(C)));
        if (length) memcpy(copy, text, length * sizeof(C));
        copy[length] = 0;
        texts_.append(copy);
        return copy;
    }

private:
    ModuleVector<C*> texts_;
};
