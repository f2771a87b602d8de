#include "core/shared_string.h"

#include "core/module_heap.h"

#include <windows.h>

#include <string.h>

namespace {

StringBlock* gEmpty = nullptr;

// Room beyond the asked size, so that a growing text moves rarely.
constexpr uint32_t kSlack = 16;

uint32_t grownCapacity(uint32_t capacity) { return capacity + capacity / 2; }

// memmove for the short pieces that texts are mostly built from, without a library call.
void moveBytes(char* target, const char* source, uint32_t count) {
    if (count > 32 || (target > source && target < source + count)) {
        memmove(target, source, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) target[i] = source[i];
}

bool pointsInto(const char* text, const StringBlock* block) {
    return text >= block->data && text < block->data + block->capacity;
}

}  // namespace

StringBlock* sharedEmpty() {
    if (!gEmpty) {
        ModuleBuffer data(kSlack + 1);
        StringBlock* block = static_cast<StringBlock*>(moduleAlloc(sizeof(StringBlock)));
        block->data = static_cast<char*>(data.release());
        block->capacity = kSlack + 1;
        block->refCount = 1;  // its own reference
        gEmpty = block;
    }
    ++gEmpty->refCount;
    return gEmpty;
}

void releaseSharedEmpty() {
    StringBlock* block = gEmpty;
    gEmpty = nullptr;
    if (block && --block->refCount == 0) {
        moduleFree(block->data);
        moduleFree(block);
    }
}

// Always a block of its own, also for an empty text; room asks for more capacity than usual.
static StringBlock* allocBlock(const char* text, uint32_t count, uint32_t room = 0) {
    uint32_t capacity = count + 1 + kSlack;
    if (capacity < room) capacity = room;
    ModuleBuffer data(capacity);
    StringBlock* block = static_cast<StringBlock*>(moduleAlloc(sizeof(StringBlock)));
    block->capacity = capacity;
    block->data = static_cast<char*>(data.release());
    if (text) memcpy(block->data, text, count);
    block->length = count;
    block->refCount = 1;
    return block;
}

StringBlock* SharedString::newBlock(const char* text, uint32_t count) {
    return count == 0 ? sharedEmpty() : allocBlock(text, count);
}

void SharedString::release(StringBlock* block) {
    if (--block->refCount == 0) {
        moduleFree(block->data);
        moduleFree(block);
    }
}

SharedString::SharedString() : block_(sharedEmpty()) {}

SharedString::SharedString(const char* text)
    : block_(newBlock(text, text ? static_cast<uint32_t>(strlen(text)) : 0)) {}

SharedString::SharedString(const char* text, int count) {
    if (count < 0) count = text ? static_cast<int>(strlen(text)) : 0;
    block_ = newBlock(text, static_cast<uint32_t>(count));
}

SharedString::SharedString(const SharedString& other) noexcept : block_(other.block_) {
    ++block_->refCount;
}

SharedString::~SharedString() { release(block_); }

SharedString& SharedString::assign(const SharedString& other) {
    if (block_ == other.block_) return *this;
    ++other.block_->refCount;
    release(block_);
    block_ = other.block_;
    return *this;
}

SharedString& SharedString::assign(const char* text) {
    if (text && text == block_->data) return *this;
    StringBlock* fresh = newBlock(text, text ? static_cast<uint32_t>(strlen(text)) : 0);
    release(block_);
    block_ = fresh;
    return *this;
}

void SharedString::makeUnique() {
    if (block_->refCount <= 1) return;
    StringBlock* own = allocBlock(block_->data, block_->length);
    release(block_);
    block_ = own;
}

void SharedString::setLength(int n) {
    if (n < 0) n = 0;
    uint32_t wanted = static_cast<uint32_t>(n);
    if (wanted == block_->length) return;
    if (block_->refCount == 1 && wanted < block_->capacity) {
        block_->length = wanted;
        block_->data[wanted] = 0;
        return;
    }
    StringBlock* fresh = newBlock(nullptr, wanted);
    if (fresh->length) {
        uint32_t keep = wanted < block_->length ? wanted : block_->length;
        memcpy(fresh->data, block_->data, keep);
    }
    release(block_);
    block_ = fresh;
}

void SharedString::releaseBuffer(int n) {
    makeUnique();
    uint32_t limit = block_->capacity - 1;
    uint32_t length = n < 0 ? static_cast<uint32_t>(strnlen(block_->data, limit))
                            : static_cast<uint32_t>(n);
    if (length > limit) length = limit;
    block_->length = length;
    block_->data[length] = 0;
}

void SharedString::append(const char* text, int count) {
    if (!text || count == 0 || (count < 0 && !*text)) return;
    uint32_t added = count < 0 ? static_cast<uint32_t>(strlen(text)) : static_cast<uint32_t>(count);
    uint32_t newLength = block_->length + added;
    if (block_->refCount == 1 && newLength < block_->capacity) {
        moveBytes(block_->data + block_->length, text, added);
        block_->length = newLength;
        block_->data[newLength] = 0;
        return;
    }
    // A text of its own that outgrows its block is growing: half as much again, so that a
    // text built piece by piece is copied a bounded number of times per byte.
    uint32_t room = block_->refCount == 1 ? grownCapacity(block_->capacity) : 0;
    StringBlock* fresh = allocBlock(nullptr, newLength, room);
    memcpy(fresh->data, block_->data, block_->length);
    memcpy(fresh->data + block_->length, text, added);
    release(block_);
    block_ = fresh;
}

void SharedString::append(const SharedString& other) {
    if (other.isEmpty()) return;
    SharedString keep(other);  // other may be this value
    append(keep.data(), keep.length());
}

int SharedString::insert(int position, const char* text, int count) {
    if (!text || count <= 0) return 0;
    ModuleBuffer copy;  // of a text inside this value's own buffer, which may move
    if (pointsInto(text, block_)) {
        copy.allocate(static_cast<size_t>(count));
        memcpy(copy.as<char>(), text, static_cast<size_t>(count));
        text = copy.as<char>();
    }
    makeUnique();
    uint32_t at = position < 0 ? 0 : static_cast<uint32_t>(position);
    if (at > block_->length) at = block_->length;
    uint32_t newLength = block_->length + static_cast<uint32_t>(count);
    if (newLength >= block_->capacity) {
        uint32_t capacity = newLength + kSlack;
        if (capacity < grownCapacity(block_->capacity)) capacity = grownCapacity(block_->capacity);
        char* buffer = static_cast<char*>(moduleAlloc(capacity));
        memcpy(buffer, block_->data, block_->length + 1);
        moduleFree(block_->data);
        block_->data = buffer;
        block_->capacity = capacity;
    }
    memmove(block_->data + at + count, block_->data + at, block_->length - at + 1);
    memcpy(block_->data + at, text, static_cast<size_t>(count));
    block_->length = newLength;
    return count;
}

void SharedString::appendBackslash(unsigned codePage) {
    if (!endsWithBackslashIn(data(), length(), codePage)) insert(length(), "\\", 1);
}

// By the counted length: a zero byte inside the text neither hides a space nor ends the text.
void SharedString::quoteIfSpaces() {
    if (findChar(' ', 0) < 0) return;
    const int oldLength = length();
    const bool opens = block_->data[0] == '"';
    const bool closes = block_->data[oldLength - 1] == '"';
    const int newLength = oldLength + (opens ? 0 : 1) + (closes ? 0 : 1);
    if (newLength == oldLength) return;
    setLength(newLength);
    makeUnique();
    char* text = block_->data;
    if (!opens) {
        memmove(text + 1, text, static_cast<size_t>(oldLength));
        text[0] = '"';
    }
    if (!closes) text[newLength - 1] = '"';
    releaseBuffer(newLength);
}

void SharedString::makeUpper() {
    if (isEmpty()) return;
    makeUnique();
    CharUpperBuffA(block_->data, block_->length);
}

void SharedString::replaceFileName(const char* text, unsigned codePage) {
    assign(joinPath(folderPart(codePage), SharedString(text).fileNamePart(codePage), codePage));
}

SharedString SharedString::mid(int from, int count) const {
    int64_t start = from < 0 ? 0 : from;
    int64_t n = count < 0 ? 0 : count;
    int64_t len = length();
    if (start > len) n = 0;
    if (start + n > len) n = len - start;
    if (n <= 0) return SharedString();
    if (start == 0 && n == len) return *this;
    return SharedString(newBlock(block_->data + start, static_cast<uint32_t>(n)));
}

int SharedString::fileNameStart(unsigned codePage) const {
    return fileNameStartIn(data(), length(), codePage);
}

SharedString SharedString::fileNamePart(unsigned codePage) const {
    return tail(fileNameStart(codePage));
}

SharedString SharedString::folderPart(unsigned codePage) const {
    return left(fileNameStart(codePage));
}

SharedString SharedString::toOem() const {
    if (isEmpty()) return SharedString();
    StringBlock* block = newBlock(nullptr, block_->length);
    CharToOemBuffA(block_->data, block->data, block_->length);
    return SharedString(block);
}

SharedString SharedString::toAnsi() const {
    if (isEmpty()) return SharedString();
    StringBlock* block = newBlock(nullptr, block_->length);
    OemToCharBuffA(block_->data, block->data, block_->length);
    return SharedString(block);
}

bool SharedString::equals(const char* text) const {
    if (!text) return false;
    size_t n = strlen(text);
    return n == block_->length && memcmp(block_->data, text, n) == 0;
}

int SharedString::findChar(char byte, int start) const {
    if (start < 0) start = 0;
    if (start >= length()) return -1;
    const void* hit = memchr(block_->data + start, static_cast<unsigned char>(byte),
                             block_->length - static_cast<uint32_t>(start));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - block_->data) : -1;
}

SharedString SharedString::concat(const SharedString& a, const SharedString& b) {
    SharedString result(a);
    result.append(b);
    return result;
}

SharedString SharedString::concat(const SharedString& a, const char* text) {
    SharedString result(a);
    result.append(text, -1);
    return result;
}

SharedString SharedString::concat(const char* a, const char* b) {
    SharedString result(a);
    result.append(b, -1);
    return result;
}

SharedString SharedString::joinPath(const SharedString& a, const SharedString& b,
                                    unsigned codePage) {
    SharedString result(a);
    result.appendBackslash(codePage);
    result.append(b);
    return result;
}
