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
        expected = 0;
    }
    // Room for count texts. The first text's length then stands for each one's: the block
    // takes its room once rather than growing through a long list (a hint only: longer texts
    // still grow it).
    void reserve(int count) {
        starts.reserve(count);
        expected = count;
    }
    // Appends a copy of length characters and a terminating zero; zeroFollows: text[length]
    // is one, so both are copied at once.
    void append(const C* text, int length, bool zeroFollows = false) {
        if (starts.size() == 0 && expected > 1) makeRoom(length + 1);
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
    void makeRoom(int each) {
        const int64_t kMostRoom = int64_t(1) << 26;  // units; past it the block grows as it goes
        const int64_t room = int64_t(each) * expected;
        if (room >= kMostRoom || room <= units.capacity()) return;
        const int have = units.length();
        units.setLength(static_cast<int>(room));
        units.setLength(have);
    }

    BasicSharedString<C> units;  // every text followed by its zero
    ModuleVector<int> starts{16};
    int expected = 0;  // the count reserve named
};

typedef BasicTextList<char> TextList;
typedef BasicTextList<WCHAR> WideTextList;
