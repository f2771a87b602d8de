#include "core/shared_string.h"

#include "core/shared_string_impl.h"

#include <windows.h>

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

StringBlock* sharedEmpty() { return emptyBlockOf<char>(); }

void releaseSharedEmpty() {
    releaseEmpty(gEmpty);
    releaseEmpty(gWideEmpty);
}

template <class C>
template <class D, class E>
BasicSharedString<C> BasicSharedString<C>::toOem() const {
    if (isEmpty()) return BasicSharedString();
    Block* block = newBlock(nullptr, block_->length);
    CharToOemBuffA(block_->data, block->data, block_->length);
    return BasicSharedString(block);
}

template <class C>
template <class D, class E>
BasicSharedString<C> BasicSharedString<C>::toAnsi() const {
    if (isEmpty()) return BasicSharedString();
    Block* block = newBlock(nullptr, block_->length);
    OemToCharBuffA(block_->data, block->data, block_->length);
    return BasicSharedString(block);
}

template class BasicSharedString<char>;
template SharedString SharedString::toOem<char, void>() const;
template SharedString SharedString::toAnsi<char, void>() const;
