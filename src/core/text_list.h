// Many short texts kept in one growing block: a whole panel's names cost a few allocations,
// not one or two per name. Of bytes (TextList) or of UTF-16 units (WideTextList).
#pragma once

#include "core/module_vector.h"
#include "core/shared_string.h"

template <class C>
class BasicTextList {
public:
    void clear() {
        units.setLength(0);
        starts.clear();
    }
    void reserve(int count) { starts.reserve(count); }
    // Appends a copy of length characters and a terminating zero; zeroFollows: text[length]
    // is one, so both are copied at once.
    void append(const C* text, int length, bool zeroFollows = false) {
        starts.append(units.length());
        if (zeroFollows) {
            units.append(text, length + 1);
            return;
        }
        static const C zero = 0;
        units.append(text, length);
        units.append(&zero, 1);
    }

    int size() const { return starts.size(); }
    // The i-th text, zero-terminated; valid until the next append or clear.
    const C* text(int i) const { return units.data() + starts[i]; }
    int length(int i) const {
        int end = i + 1 < starts.size() ? starts[i + 1] - 1 : units.length() - 1;
        return end - starts[i];
    }

private:
    BasicSharedString<C> units;  // every text followed by its zero
    ModuleVector<int> starts{16};
};

typedef BasicTextList<char> TextList;
typedef BasicTextList<WCHAR> WideTextList;
