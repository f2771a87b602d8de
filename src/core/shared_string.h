// The module's text: 8-bit, zero-terminated, reference-counted, copy on write.
// It does not know its code page; callers convert with toOem and toAnsi where worlds meet.
// The path parts take the text's code page (OEM unless told), where a trail byte can be 0x5C.
#pragma once

#include "core/code_page_text.h"

#include <stdint.h>

struct StringBlock {
    char* data;
    uint32_t length;
    uint32_t capacity;
    int32_t refCount;
};

class SharedString {
public:
    SharedString();
    SharedString(const char* text);  // NOLINT: texts convert implicitly, as the host's do
    SharedString(const char* text, int count);
    SharedString(const SharedString& other) noexcept;
    ~SharedString();

    SharedString& operator=(const SharedString& other) { return assign(other); }
    SharedString& operator=(const char* text) { return assign(text); }
    SharedString& assign(const SharedString& other);
    SharedString& assign(const char* text);

    const char* data() const { return block_->data; }
    int length() const { return static_cast<int>(block_->length); }
    bool isEmpty() const { return block_->length == 0; }
    int capacity() const { return static_cast<int>(block_->capacity); }
    int refCount() const { return block_->refCount; }
    const StringBlock* block() const { return block_; }
    // Writable buffer for direct filling; call makeUnique (or setLength) first, releaseBuffer after.
    char* buffer() { return block_->data; }

    void makeUnique();
    void setLength(int n);
    void releaseBuffer(int n = -1);

    void append(const char* text, int count = -1);
    void append(const SharedString& other);
    int insert(int position, const char* text, int count);
    void appendBackslash(unsigned codePage = kOemText);
    void quoteIfSpaces();
    void makeUpper();
    void replaceFileName(const char* text, unsigned codePage = kOemText);

    SharedString mid(int from, int count) const;
    SharedString left(int count) const { return mid(0, count); }
    SharedString tail(int from) const { return mid(from, length() - from); }
    SharedString fileNamePart(unsigned codePage = kOemText) const;
    SharedString folderPart(unsigned codePage = kOemText) const;
    SharedString toOem() const;
    SharedString toAnsi() const;

    bool equals(const char* text) const;
    int findChar(char byte, int start = 0) const;

    static SharedString concat(const SharedString& a, const SharedString& b);
    static SharedString concat(const SharedString& a, const char* text);
    static SharedString concat(const char* a, const char* b);
    static SharedString joinPath(const SharedString& a, const SharedString& b,
                                 unsigned codePage = kOemText);

private:
    explicit SharedString(StringBlock* block) : block_(block) {}
    static StringBlock* newBlock(const char* text, uint32_t count);
    static void release(StringBlock* block);
    int fileNameStart(unsigned codePage) const;

    StringBlock* block_;
};

// The process-wide empty block, its reference raised for the caller.
StringBlock* sharedEmpty();
// Drops the empty block's own reference at shut-down; the next request makes it anew.
void releaseSharedEmpty();
