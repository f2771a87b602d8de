// Every share source: a restartable iterator that hands out one share per call.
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
