// The NT share key's reader for both character types;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "core/road.h"
#include "enumerators/registry_enumerator.h"

namespace registry_enumerator_impl {
const char kNtShareKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";

// Everything after the first zero unit at or after start; all of it when there is none.
template <class C>
int afterZero(const BasicSharedString<C>& text, int start) {
    int zero = text.findChar(0, start);
    return zero < 0 ? start : zero + 1;
}

// The keyword of the folder's line and its "=", compared without regard to letter case.
const char kPathKeyword[] = "path=";
const int kPathKeywordLength = static_cast<int>(sizeof(kPathKeyword)) - 1;

template <class C>
bool isPathLine(const C* line, int length) {
    if (length < kPathKeywordLength) return false;
    for (int i = 0; i < kPathKeywordLength; ++i) {
        C c = line[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<C>(c - 'A' + 'a');
        if (c != static_cast<C>(kPathKeyword[i])) return false;
    }
    return true;
}

// The text after the first "=" of the third line; all of the line without one.
template <class C>
BasicSharedString<C> thirdLineValue(const BasicSharedString<C>& data) {
    int start = afterZero(data, 0);
    start = afterZero(data, start);
    int end = data.findChar(0, start);
    if (end < 0) return BasicSharedString<C>();
    BasicSharedString<C> line = data.mid(start, end - start);
    int equals = line.findChar('=', 0);
    return equals < 0 ? line : line.tail(equals + 1);
}
}  // namespace registry_enumerator_impl

template <class C>
BasicRegistryEnumerator<C>::BasicRegistryEnumerator(const char* keyPath)
    : regKey(new BasicRegKey<C>(Road<C>::ascii(keyPath).data())) {}

template <class C>
BasicRegistryEnumerator<C>::~BasicRegistryEnumerator() = default;

template <class C>
BasicNtRegistryEnumerator<C>::BasicNtRegistryEnumerator()
    : BasicRegistryEnumerator<C>(registry_enumerator_impl::kNtShareKey) {}

template <class C>
BasicNtRegistryEnumerator<C>::~BasicNtRegistryEnumerator() = default;

template <class C>
bool BasicNtRegistryEnumerator<C>::next(uint32_t& type, BasicSharedString<C>& name,
                                        BasicSharedString<C>& path) {
    static const C none = 0;
    if (!valueIterator) valueIterator.reset(this->regKey->values(&none, HKEY_LOCAL_MACHINE));
    BasicSharedString<C> valueName;
    BasicSharedString<C> data;  // whole, read through the walk's open key
    if (valueIterator->nextValueText(valueName, data)) {
        type = 0;
        name = valueName;
        path = ntSharePath(data);
        return true;
    }
    valueIterator.reset();
    return false;
}

// Windows XP and 7 write the folder's line third; Windows 8 and later put CATimeout first and
// so make it the fourth. The keyword tells; the third line is the fallback of old.
template <class C>
BasicSharedString<C> ntSharePath(const BasicSharedString<C>& data) {
    using namespace registry_enumerator_impl;
    for (int start = 0;;) {
        int end = data.findChar(0, start);
        if (end < 0) break;  // units after the last zero are no line
        if (isPathLine(data.data() + start, end - start)) {
            return data.mid(start + kPathKeywordLength, end - start - kPathKeywordLength);
        }
        start = end + 1;
    }
    return thirdLineValue(data);
}
