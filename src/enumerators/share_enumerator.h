// Every share source: a restartable iterator that hands out one share per call.
#pragma once

#include "core/module_heap.h"
#include "core/shared_string.h"

#include <stdint.h>

enum : uint32_t { STYPE_DISKTREE = 0, STYPE_PRINTQ = 1, STYPE_DEVICE = 2, STYPE_IPC = 3,
                  STYPE_SPECIAL = 0x80000000u };

class ShareEnumerator : public ModuleObject {
public:
    ShareEnumerator() = default;
    ShareEnumerator(const ShareEnumerator&) = delete;
    ShareEnumerator& operator=(const ShareEnumerator&) = delete;
    virtual ~ShareEnumerator() = default;
    // True with the next share of the pass; false at its end, after which a new pass begins.
    virtual bool next(uint32_t& type, SharedString& name, SharedString& path) = 0;
};

// Up to three sources in a row; absent members are skipped.
class CompositeEnumerator : public ShareEnumerator {
public:
    CompositeEnumerator(Owned<ShareEnumerator> first, Owned<ShareEnumerator> second,
                        Owned<ShareEnumerator> third);
    ~CompositeEnumerator() override;
    bool next(uint32_t& type, SharedString& name, SharedString& path) override;

private:
    Owned<ShareEnumerator> first;
    Owned<ShareEnumerator> second;
    Owned<ShareEnumerator> third;
    int32_t position = 0;
};
