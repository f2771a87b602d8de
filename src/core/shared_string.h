// The module's text: zero-terminated, reference-counted, copy on write, of 8-bit bytes
// (SharedString) or of the platform's UTF-16 units (WideString).
// A byte text does not know its code page; callers convert with toOem and toAnsi where worlds
// meet. The byte text's path parts take its code page (OEM unless told), where a trail byte can
// be 0x5C; the wide text's ignore it.
#pragma once

#include "core/code_page_text.h"

#include <windows.h>

#include <stdint.h>

#include <type_traits>

template <class C>
struct BasicStringBlock {
    C* data;
    uint32_t length;    // in characters, the terminator not counted
    uint32_t capacity;  // in characters, the terminator's room counted
    int32_t refCount;
};
typedef BasicStringBlock<char> StringBlock;
typedef BasicStringBlock<WCHAR> WideStringBlock;

template <class C>
class BasicSharedString {
public:
    typedef BasicStringBlock<C> Block;

    BasicSharedString();
    BasicSharedString(const C* text);  // NOLINT: texts convert implicitly, as the host's do
    BasicSharedString(const C* text, int count);
    BasicSharedString(const BasicSharedString& other) noexcept;
    ~BasicSharedString();

    BasicSharedString& operator=(const BasicSharedString& other) { return assign(other); }
    BasicSharedString& operator=(const C* text) { return assign(text); }
    BasicSharedString& assign(const BasicSharedString& other);
    BasicSharedString& assign(const C* text);

    const C* data() const { return block_->data; }
    int length() const { return static_cast<int>(block_->length); }
    bool isEmpty() const { return block_->length == 0; }
    int capacity() const { return static_cast<int>(block_->capacity); }
    int refCount() const { return block_->refCount; }
    const Block* block() const { return block_; }
    // Writable buffer for direct filling; call makeUnique (or setLength) first, releaseBuffer after.
    C* buffer() { return block_->data; }

    void makeUnique();
    void setLength(int n);
    void releaseBuffer(int n = -1);

    void append(const C* text, int count = -1);
    void append(const BasicSharedString& other);
    int insert(int position, const C* text, int count);
    void appendBackslash(unsigned codePage = kOemText);
    void quoteIfSpaces();
    // A '"' in front and one at the end, each unless the text already has it there.
    void addQuotes();
    void makeUpper();
    void replaceFileName(const C* text, unsigned codePage = kOemText);

    BasicSharedString mid(int from, int count) const;
    BasicSharedString left(int count) const { return mid(0, count); }
    BasicSharedString tail(int from) const { return mid(from, length() - from); }
    BasicSharedString fileNamePart(unsigned codePage = kOemText) const;
    BasicSharedString folderPart(unsigned codePage = kOemText) const;
    // Between the ANSI and OEM code pages: byte texts only.
    template <class D = C, class = typename std::enable_if<std::is_same<D, char>::value>::type>
    BasicSharedString toOem() const;
    template <class D = C, class = typename std::enable_if<std::is_same<D, char>::value>::type>
    BasicSharedString toAnsi() const;

    bool equals(const C* text) const;
    int findChar(C unit, int start = 0) const;

    static BasicSharedString concat(const BasicSharedString& a, const BasicSharedString& b);
    static BasicSharedString concat(const BasicSharedString& a, const C* text);
    static BasicSharedString concat(const C* a, const C* b);
    static BasicSharedString joinPath(const BasicSharedString& a, const BasicSharedString& b,
                                      unsigned codePage = kOemText);

private:
    explicit BasicSharedString(Block* block) : block_(block) {}
    static Block* newBlock(const C* text, uint32_t count);
    static void release(Block* block);
    int fileNameStart(unsigned codePage) const;

    Block* block_;
};

extern template class BasicSharedString<char>;
extern template class BasicSharedString<WCHAR>;

typedef BasicSharedString<char> SharedString;
typedef BasicSharedString<WCHAR> WideString;

// The process-wide empty blocks, one per character type, their reference raised for the caller.
StringBlock* sharedEmpty();
WideStringBlock* sharedWideEmpty();
// Drops both empty blocks' own references at shut-down; the next request makes them anew.
void releaseSharedEmpty();
