// Many short texts kept in one growing block: a whole panel's names cost a few allocations,
// not one or two per name.
#pragma once

#include "core/module_vector.h"
#include "core/shared_string.h"

class TextList {
public:
    void clear() {
        bytes.setLength(0);
        starts.clear();
    }
    void reserve(int count) { starts.reserve(count); }
    // Appends a copy of length bytes and a terminating zero; zeroFollows: text[length] is one,
    // so both are copied at once.
    void append(const char* text, int length, bool zeroFollows = false) {
        starts.append(bytes.length());
        if (zeroFollows) {
            bytes.append(text, length + 1);
            return;
        }
        bytes.append(text, length);
        bytes.append("", 1);
    }

    int size() const { return starts.size(); }
    // The i-th text, zero-terminated; valid until the next append or clear.
    const char* text(int i) const { return bytes.data() + starts[i]; }
    int length(int i) const {
        int end = i + 1 < starts.size() ? starts[i + 1] - 1 : bytes.length() - 1;
        return end - starts[i];
    }

private:
    SharedString bytes;  // every text followed by its zero
    ModuleVector<int> starts{16};
};
