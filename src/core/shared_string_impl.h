// The text's code for both character types, instantiated in the layer's bytes.cpp and wide.cpp,
// so that a DLL that uses only one type links only that one's code. Not for callers.
#pragma once

#include "core/module_heap.h"
#include "core/platform_text.h"
#include "core/shared_string.h"

#include <windows.h>

#include <stdint.h>
#include <string.h>

// The empty block of each type, kept in shared_string.cpp so that one release frees both.
StringBlock*& emptyBlockSlot(char*);
WideStringBlock*& emptyBlockSlot(WCHAR*);

namespace shared_string_impl {

// Room beyond the asked size, so that a growing text moves rarely.
constexpr uint32_t kSlack = 16;

inline uint32_t grownCapacity(uint32_t capacity) { return capacity + capacity / 2; }

// The bytes of count characters; a count the address space cannot hold is memory refused.
template <class C>
size_t bytesOf(size_t count) {
    if (count > SIZE_MAX / sizeof(C)) throw OutOfMemory();
    return count * sizeof(C);
}

// memmove for the short pieces that texts are mostly built from, without a library call: up
// to 32 bytes, where a call costs more than the copy.
template <class C>
void moveUnits(C* target, const C* source, uint32_t count) {
    if (count * sizeof(C) > 32 || (target > source && target < source + count)) {
        memmove(target, source, count * sizeof(C));
        return;
    }
    for (uint32_t i = 0; i < count; ++i) target[i] = source[i];
}

template <class C>
bool pointsInto(const C* text, const BasicStringBlock<C>* block) {
    return text >= block->data && text < block->data + block->capacity;
}

// Up to the first zero within limit characters.
inline uint32_t boundedLength(const char* text, uint32_t limit) {
    return static_cast<uint32_t>(strnlen(text, limit));
}
inline uint32_t boundedLength(const WCHAR* text, uint32_t limit) {
    uint32_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

// The first unit equal to unit at or after start (< length); -1 when none. Bytes go to the
// library's search.
inline int findUnit(const char* text, uint32_t length, char byte, uint32_t start) {
    const void* hit = memchr(text + start, static_cast<unsigned char>(byte), length - start);
    return hit ? static_cast<int>(static_cast<const char*>(hit) - text) : -1;
}
inline int findUnit(const WCHAR* text, uint32_t length, WCHAR unit, uint32_t start) {
    for (uint32_t i = start; i < length; ++i)
        if (text[i] == unit) return static_cast<int>(i);
    return -1;
}

template <class C>
BasicStringBlock<C>* emptyBlockOf() {
    BasicStringBlock<C>*& empty = emptyBlockSlot(static_cast<C*>(nullptr));
    if (!empty) {
        ModuleBuffer data(bytesOf<C>(kSlack + 1));
        auto* block = static_cast<BasicStringBlock<C>*>(moduleAlloc(sizeof(BasicStringBlock<C>)));
        block->data = static_cast<C*>(data.release());
        block->capacity = kSlack + 1;
        block->refCount = 1;  // its own reference
        empty = block;
    }
    ++empty->refCount;
    return empty;
}

// Always a block of its own, also for an empty text; room asks for more capacity than usual.
template <class C>
BasicStringBlock<C>* allocBlock(const C* text, uint32_t count, uint32_t room = 0) {
    uint32_t capacity = count + 1 + kSlack;
    if (capacity < room) capacity = room;
    ModuleBuffer data(bytesOf<C>(capacity));
    auto* block = static_cast<BasicStringBlock<C>*>(moduleAlloc(sizeof(BasicStringBlock<C>)));
    block->capacity = capacity;
    block->data = static_cast<C*>(data.release());
    if (text) memcpy(block->data, text, bytesOf<C>(count));
    block->length = count;
    block->refCount = 1;
    return block;
}

}  // namespace shared_string_impl

using namespace shared_string_impl;

template <class C>
typename BasicSharedString<C>::Block* BasicSharedString<C>::newBlock(const C* text,
                                                                    uint32_t count) {
    return count == 0 ? emptyBlockOf<C>() : allocBlock(text, count);
}

template <class C>
void BasicSharedString<C>::release(Block* block) {
    if (--block->refCount == 0) {
        moduleFree(block->data);
        moduleFree(block);
    }
}

template <class C>
BasicSharedString<C>::BasicSharedString() : block_(emptyBlockOf<C>()) {}

template <class C>
BasicSharedString<C>::BasicSharedString(const C* text)
    : block_(newBlock(text, static_cast<uint32_t>(textLength(text)))) {}

template <class C>
BasicSharedString<C>::BasicSharedString(const C* text, int count) {
    if (count < 0) count = textLength(text);
    block_ = newBlock(text, static_cast<uint32_t>(count));
}

template <class C>
BasicSharedString<C>::BasicSharedString(const BasicSharedString& other) noexcept
    : block_(other.block_) {
    ++block_->refCount;
}

template <class C>
BasicSharedString<C>::~BasicSharedString() {
    release(block_);
}

template <class C>
BasicSharedString<C>& BasicSharedString<C>::assign(const BasicSharedString& other) {
    if (block_ == other.block_) return *this;
    ++other.block_->refCount;
    release(block_);
    block_ = other.block_;
    return *this;
}

template <class C>
BasicSharedString<C>& BasicSharedString<C>::assign(const C* text) {
    if (text && text == block_->data) return *this;
    Block* fresh = newBlock(text, static_cast<uint32_t>(textLength(text)));
    release(block_);
    block_ = fresh;
    return *this;
}

template <class C>
void BasicSharedString<C>::makeUnique() {
    if (block_->refCount <= 1) return;
    Block* own = allocBlock(block_->data, block_->length);
    release(block_);
    block_ = own;
}

template <class C>
void BasicSharedString<C>::setLength(int n) {
    if (n < 0) n = 0;
    uint32_t wanted = static_cast<uint32_t>(n);
    if (wanted == block_->length) return;
    if (block_->refCount == 1 && wanted < block_->capacity) {
        block_->length = wanted;
        block_->data[wanted] = 0;
        return;
    }
    Block* fresh = newBlock(nullptr, wanted);
    if (fresh->length) {
        uint32_t keep = wanted < block_->length ? wanted : block_->length;
        memcpy(fresh->data, block_->data, bytesOf<C>(keep));
    }
    release(block_);
    block_ = fresh;
}

template <class C>
void BasicSharedString<C>::releaseBuffer(int n) {
    makeUnique();
    uint32_t limit = block_->capacity - 1;
    uint32_t length = n < 0 ? boundedLength(block_->data, limit) : static_cast<uint32_t>(n);
    if (length > limit) length = limit;
    block_->length = length;
    block_->data[length] = 0;
}

template <class C>
void BasicSharedString<C>::append(const C* text, int count) {
    if (!text || count == 0 || (count < 0 && !*text)) return;
    uint32_t added = count < 0 ? static_cast<uint32_t>(textLength(text))
                               : static_cast<uint32_t>(count);
    uint32_t newLength = block_->length + added;
    if (block_->refCount == 1 && newLength < block_->capacity) {
        moveUnits(block_->data + block_->length, text, added);
        block_->length = newLength;
        block_->data[newLength] = 0;
        return;
    }
    // A text of its own that outgrows its block is growing: half as much again, so that a
    // text built piece by piece is copied a bounded number of times per character.
    uint32_t room = block_->refCount == 1 ? grownCapacity(block_->capacity) : 0;
    Block* fresh = allocBlock<C>(nullptr, newLength, room);
    memcpy(fresh->data, block_->data, bytesOf<C>(block_->length));
    memcpy(fresh->data + block_->length, text, bytesOf<C>(added));
    release(block_);
    block_ = fresh;
}

template <class C>
void BasicSharedString<C>::append(const BasicSharedString& other) {
    if (other.isEmpty()) return;
    BasicSharedString keep(other);  // other may be this value
    append(keep.data(), keep.length());
}

template <class C>
int BasicSharedString<C>::insert(int position, const C* text, int count) {
    if (!text || count <= 0) return 0;
    ModuleBuffer copy;  // of a text inside this value's own buffer, which may move
    if (pointsInto(text, block_)) {
        copy.allocate(bytesOf<C>(static_cast<size_t>(count)));
        memcpy(copy.as<C>(), text, bytesOf<C>(static_cast<size_t>(count)));
        text = copy.as<C>();
    }
    makeUnique();
    uint32_t at = position < 0 ? 0 : static_cast<uint32_t>(position);
    if (at > block_->length) at = block_->length;
    uint32_t newLength = block_->length + static_cast<uint32_t>(count);
    if (newLength >= block_->capacity) {
        uint32_t capacity = newLength + kSlack;
        if (capacity < grownCapacity(block_->capacity)) capacity = grownCapacity(block_->capacity);
        C* buffer = static_cast<C*>(moduleAlloc(bytesOf<C>(capacity)));
        memcpy(buffer, block_->data, bytesOf<C>(block_->length + 1));
        moduleFree(block_->data);
        block_->data = buffer;
        block_->capacity = capacity;
    }
    memmove(block_->data + at + count, block_->data + at, bytesOf<C>(block_->length - at + 1));
    memcpy(block_->data + at, text, bytesOf<C>(static_cast<size_t>(count)));
    block_->length = newLength;
    return count;
}

template <class C>
void BasicSharedString<C>::appendBackslash(unsigned codePage) {
    static const C backslash = '\\';
    if (!endsWithBackslashIn(data(), length(), codePage)) insert(length(), &backslash, 1);
}

// By the counted length: a zero inside the text neither hides a space nor ends the text.
template <class C>
void BasicSharedString<C>::quoteIfSpaces() {
    if (findChar(' ', 0) >= 0) addQuotes();
}

template <class C>
void BasicSharedString<C>::addQuotes() {
    if (isEmpty()) return;
    const int oldLength = length();
    const bool opens = block_->data[0] == '"';
    const bool closes = block_->data[oldLength - 1] == '"';
    const int newLength = oldLength + (opens ? 0 : 1) + (closes ? 0 : 1);
    if (newLength == oldLength) return;
    setLength(newLength);
    makeUnique();
    C* text = block_->data;
    if (!opens) {
        memmove(text + 1, text, bytesOf<C>(static_cast<size_t>(oldLength)));
        text[0] = '"';
    }
    if (!closes) text[newLength - 1] = '"';
    releaseBuffer(newLength);
}

template <class C>
void BasicSharedString<C>::makeUpper() {
    if (isEmpty()) return;
    makeUnique();
    upperBuffer(block_->data, block_->length);
}

template <class C>
void BasicSharedString<C>::replaceFileName(const C* text, unsigned codePage) {
    assign(joinPath(folderPart(codePage), BasicSharedString(text).fileNamePart(codePage),
                    codePage));
}

template <class C>
BasicSharedString<C> BasicSharedString<C>::mid(int from, int count) const {
    int64_t start = from < 0 ? 0 : from;
    int64_t n = count < 0 ? 0 : count;
    int64_t len = length();
    if (start > len) n = 0;
    if (start + n > len) n = len - start;
    if (n <= 0) return BasicSharedString();
    if (start == 0 && n == len) return *this;
    return BasicSharedString(newBlock(block_->data + start, static_cast<uint32_t>(n)));
}

template <class C>
int BasicSharedString<C>::fileNameStart(unsigned codePage) const {
    return fileNameStartIn(data(), length(), codePage);
}

template <class C>
BasicSharedString<C> BasicSharedString<C>::fileNamePart(unsigned codePage) const {
    return tail(fileNameStart(codePage));
}

template <class C>
BasicSharedString<C> BasicSharedString<C>::folderPart(unsigned codePage) const {
    return left(fileNameStart(codePage));
}

template <class C>
bool BasicSharedString<C>::equals(const C* text) const {
    if (!text) return false;
    size_t n = static_cast<size_t>(textLength(text));
    return n == block_->length && memcmp(block_->data, text, bytesOf<C>(n)) == 0;
}

template <class C>
int BasicSharedString<C>::findChar(C unit, int start) const {
    if (start < 0) start = 0;
    if (start >= length()) return -1;
    return findUnit(block_->data, block_->length, unit, static_cast<uint32_t>(start));
}

template <class C>
BasicSharedString<C> BasicSharedString<C>::concat(const BasicSharedString& a,
                                                  const BasicSharedString& b) {
    BasicSharedString result(a);
    result.append(b);
    return result;
}

template <class C>
BasicSharedString<C> BasicSharedString<C>::concat(const BasicSharedString& a, const C* text) {
    BasicSharedString result(a);
    result.append(text, -1);
    return result;
}

template <class C>
BasicSharedString<C> BasicSharedString<C>::concat(const C* a, const C* b) {
    BasicSharedString result(a);
    result.append(b, -1);
    return result;
}

template <class C>
BasicSharedString<C> BasicSharedString<C>::joinPath(const BasicSharedString& a,
                                                    const BasicSharedString& b,
                                                    unsigned codePage) {
    BasicSharedString result(a);
    result.appendBackslash(codePage);
    result.append(b);
    return result;
}

