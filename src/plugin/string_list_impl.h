// The string list's code for either character type;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "plugin/string_list.h"

#include <string.h>

template <class C>
BasicStringList<C>::BasicStringList(int32_t growthStep) : elements(growthStep) {}

template <class C>
BasicStringList<C>::~BasicStringList() {
    release();
}

template <class C>
void BasicStringList<C>::append(const C* text) {
    // The room first: a failure leaves the list as it was.
    elements.reserveOne();
    static const C kEmpty[1] = {0};
    if (!text) text = kEmpty;
    size_t length = 0;
    while (text[length]) ++length;
    size_t size = (length + 1) * sizeof(C);
    C* copy = static_cast<C*>(moduleAlloc(size));
    memcpy(copy, text, size);
    elements.append(copy);
}

template <class C>
void BasicStringList<C>::release() {
    for (int32_t i = 0; i < elements.size(); ++i) moduleFree(elements[i]);
    elements.clear();
}
