// Every share source: a restartable iterator that hands out one share per call, of bytes
// (ANSI texts) or of UTF-16 texts.
#pragma once

#include "core/module_heap.h"
#include "core/shared_string.h"

#include <stdint.h>

// A share's type as the network listing gives it; names of our own, beside the platform's.
enum ShareType : uint32_t {
    kShareDiskTree = 0,
    kSharePrintQueue = 1,
    kShareDevice = 2,
    kShareIpc = 3,
    kShareSpecial = 0x80000000u,  // a bit beside the kind: administrative
};

template <class C>
class BasicShareEnumerator : public ModuleObject {
public:
    BasicShareEnumerator() = default;
    BasicShareEnumerator(const BasicShareEnumerator&) = delete;
    BasicShareEnumerator& operator=(const BasicShareEnumerator&) = delete;
    virtual ~BasicShareEnumerator() = default;
    // True with the next share of the pass; false at its end, after which a new pass begins.
    virtual bool next(uint32_t& type, BasicSharedString<C>& name, BasicSharedString<C>& path) = 0;
    // The system's error code when it refused the last pass its list, which then held no
    // share; 0 when it gave one.
    virtual uint32_t refusal() const { return 0; }
};

// Up to three sources in a row; absent members are skipped.
template <class C>
class BasicCompositeEnumerator : public BasicShareEnumerator<C> {
public:
    typedef BasicShareEnumerator<C> Source;
    BasicCompositeEnumerator(Owned<Source> first, Owned<Source> second, Owned<Source> third)
        : first(static_cast<Owned<Source>&&>(first)),
          second(static_cast<Owned<Source>&&>(second)),
          third(static_cast<Owned<Source>&&>(third)) {}
    // The members go in the order second, third, first.
    ~BasicCompositeEnumerator() override {
        second.reset();
        third.reset();
        first.reset();
    }
    bool next(uint32_t& type, BasicSharedString<C>& name, BasicSharedString<C>& path) override {
        // position moves only after a member reports its end, so an error leaves it where it was.
        if (position == 0) {
            if (first && first->next(type, name, path)) return true;
            position = 1;
        }
        if (position == 1) {
            if (second && second->next(type, name, path)) return true;
            position = 2;
        }
        if (third && third->next(type, name, path)) return true;
        position = 0;
        return false;
    }

    uint32_t refusal() const override {
        if (first && first->refusal() != 0) return first->refusal();
        if (second && second->refusal() != 0) return second->refusal();
        return third ? third->refusal() : 0;
    }

private:
    Owned<Source> first;
    Owned<Source> second;
    Owned<Source> third;
    int32_t position = 0;
};

typedef BasicShareEnumerator<char> ShareEnumerator;
typedef BasicShareEnumerator<WCHAR> WideShareEnumerator;
typedef BasicCompositeEnumerator<char> CompositeEnumerator;
typedef BasicCompositeEnumerator<WCHAR> WideCompositeEnumerator;
