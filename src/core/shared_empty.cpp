// The empty texts' blocks of both character types, apart from either type's code, so that a
// DLL of one kind links none of the other's.
#include "core/shared_string.h"

#include "core/shared_string_impl.h"

namespace {

StringBlock* gEmpty = nullptr;
WideStringBlock* gWideEmpty = nullptr;

// Both block types have one layout apart from the type of data, so one release serves both.
template <class Block>
void releaseEmpty(Block*& slot) {
    Block* block = slot;
    slot = nullptr;
    if (block && --block->refCount == 0) {
        moduleFree(block->data);
        moduleFree(block);
    }
}

}  // namespace

StringBlock*& emptyBlockSlot(char*) { return gEmpty; }
WideStringBlock*& emptyBlockSlot(WCHAR*) { return gWideEmpty; }

void releaseSharedEmpty() {
    releaseEmpty(gEmpty);
    releaseEmpty(gWideEmpty);
}
