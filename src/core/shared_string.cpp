#include "core/shared_string.h"

#include "core/shared_string_impl.h"

#include <windows.h>

StringBlock* sharedEmpty() { return emptyBlockOf<char>(); }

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

template SharedString SharedString::toOem<char, void>() const;
template SharedString SharedString::toAnsi<char, void>() const;
