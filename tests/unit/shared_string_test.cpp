// The module's text over both character types (bytes and UTF-16 units): sizing, copy on
// write, the shared empty blocks, extracting, path operations, quoting and comparing run the
// same tables for both; then the byte text's code-page conversions and upper-casing, and the
// wide text's own cases: its upper-casing, surrogate pairs, long folders, widen and narrow.
#include "core/shared_string.h"
#include "core/text_list.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A table's text in the character type: each byte one unit (bytes above 0x7F as U+0080..U+00FF).
template <class C>
std::basic_string<C> lit(const std::string& bytes) {
    // Goes through unsigned char because a plain char may be signed: the byte E0 would then widen
    // to the unit FFE0 instead of 00E0, and the wide runs would compare the wrong text.
    std::basic_string<C> out;
    for (char b : bytes) out += static_cast<C>(static_cast<unsigned char>(b));
    return out;
}

// A table's text that may be null, kept alive for the case.
template <class C>
struct Lit {
    // A basic_string cannot hold null, so null is remembered apart from the text. That keeps a
    // null argument and an empty one distinct when p() hands them to the code under test.
    explicit Lit(const char* bytes) : null(!bytes), text(bytes ? lit<C>(bytes) : std::basic_string<C>()) {}
    // Takes the size as given, so zeros inside the text survive. The size applies only to a source
    // that is not null.
    Lit(const char* bytes, size_t size) : null(!bytes), text(lit<C>(std::string(bytes, size))) {}
    // The pointer belongs to this object and is good only while it lives, so a caller keeps the
    // Lit in a variable or uses the pointer within the same expression.
    const C* p() const { return null ? nullptr : text.c_str(); }
    bool null;
    std::basic_string<C> text;
};

template <class C>
std::basic_string<C> unitsOf(const BasicSharedString<C>& value) {
    // Built from pointer and length, not up to the first zero, so units after an inner zero take
    // part in the comparison.
    return std::basic_string<C>(value.data(), static_cast<size_t>(value.length()));
}

// The units, the terminator and the room the invariants promise.
template <class C>
void expectUnits(const BasicSharedString<C>& value, const std::basic_string<C>& expected) {
    EXPECT_TRUE(unitsOf(value) == expected);
    // The terminator sits at index length, just outside the counted text, so the comparison above
    // cannot see it and it is checked separately.
    EXPECT_EQ(value.data()[value.length()], 0);
    // Strictly less, since the capacity counts the terminator's unit too: a text of 21 units fills
    // a buffer of 22.
    EXPECT_LT(value.length(), value.capacity());
}
// Of a table's text, each byte one unit.
template <class C>
void expectValue(const BasicSharedString<C>& value, const std::string& expected) {
    expectUnits(value, lit<C>(expected));
}

// Takes the address from a temporary handle. The pointer outlives it because the shared empty
// block holds a reference of its own. If no such block exists yet the call creates it, which
// matters to a test that counts heap blocks.
template <class C>
const BasicStringBlock<C>* emptyBlock() {
    return BasicSharedString<C>().block();
}

// Each test starts without the empty blocks and must end so.
template <class C>
class SharedStringTest : public testsupport::Balanced<> {};

using testsupport::CharacterTypes;
using testsupport::TypeNames;
// Runs each TYPED_TEST of this suite once for each listed character type, so a table written once
// in bytes covers both through lit.
TYPED_TEST_SUITE(SharedStringTest, CharacterTypes, TypeNames);

class ByteStringTest : public testsupport::Balanced<> {};
class WideStringTest : public testsupport::Balanced<> {};

// One row of the construction table. The expected text is a std::string, not a pointer, so that it
// can carry inner zeros.
struct MakeCase {
    const char* label;
    const char* source;
    int count;  // -2: construction from the text alone
    std::string expected;
    size_t sourceSize;  // of source, its zeros included; 0: up to its zero
};

TYPED_TEST(SharedStringTest, Construction) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // A null text with a positive count still gets its full length, filled with zeros: null and 3
    // make a value of length 3, not an empty one. Null with count 0 or less is simply empty.
    const std::vector<MakeCase> cases = {
        {"null text", nullptr, -2, "", 0},
        {"empty text", "", -2, "", 0},
        {"text", "abc", -2, "abc", 0},
        {"count -1 takes up to the zero", "abc", -1, "abc", 0},
        {"count cuts", "abcdef", 3, "abc", 0},
        {"count keeps inner zeros", "ab\0cd", 5, std::string("ab\0cd", 5), 5},
        {"count 0", "abc", 0, "", 0},
        {"empty text, count -1", "", -1, "", 0},
        {"null text, count -1", nullptr, -1, "", 0},
        {"null text, positive count", nullptr, 3, std::string(3, '\0'), 0},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Only the row with an inner zero gives a size. Built up to its zero, "ab\0cd" would be
        // just "ab", and the count of 5 would read past the source.
        Lit<C> source = c.sourceSize ? Lit<C>(c.source, c.sourceSize) : Lit<C>(c.source);
        S value = c.count == -2 ? S(source.p()) : S(source.p(), c.count);
        expectValue(value, c.expected);
        // Checks both directions: an empty result must use the shared block, even when it comes
        // from "abc" with count 0, and a result with text must never use it.
        EXPECT_EQ(value.block() == emptyBlock<C>(), c.expected.empty());
        if (!c.expected.empty()) {
            // A new buffer has room for the text and 17 units more, terminator included, so "abc"
            // gets 3 + 17 = 20.
            EXPECT_EQ(value.capacity(), static_cast<int>(c.expected.size()) + 17);
            EXPECT_EQ(value.refCount(), 1);
        }
    }
}

TYPED_TEST(SharedStringTest, SizingMovesOnlyWhenTheBufferIsFull) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // Five units and 17 give the capacity of 22 that the next steps fill exactly.
    S value(lit<C>("12345").c_str());
    EXPECT_EQ(value.capacity(), 22);
    const C* buffer = value.data();
    // 5 + 16 = 21 units and the terminator make 22, the last length that fits. The buffer address
    // taken before shows that nothing moved.
    value.append(lit<C>("abcdefghijklmnop").c_str(), 16);
    expectValue(value, "12345abcdefghijklmnop");
    EXPECT_EQ(value.data(), buffer);  // in place
    EXPECT_EQ(value.capacity(), 22);
    // One unit more needs 22 + 1 = 23 places and only 22 exist, so the text moves to a buffer of
    // 22 + 17 = 39.
    value.append(lit<C>("q").c_str());
    expectValue(value, "12345abcdefghijklmnopq");
    EXPECT_EQ(value.capacity(), 39);  // the new length and 17

    // insert asks for the new length itself: 16 beyond it when it has to move
    S inserted(lit<C>("12345").c_str());
    // The return value is the number of units inserted, not the new length, which is 17 + 5 = 22
    // here and gives a capacity of 22 + 16 = 38.
    EXPECT_EQ(inserted.insert(0, lit<C>("abcdefghijklmnopq").c_str(), 17), 17);
    expectValue(inserted, "abcdefghijklmnopq12345");
    EXPECT_EQ(inserted.capacity(), 38);
}

TYPED_TEST(SharedStringTest, CopiesShareUntilOneIsWritten) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    S first(lit<C>("C:\\DATA").c_str());
    S second(first);
    EXPECT_EQ(second.block(), first.block());
    EXPECT_EQ(first.refCount(), 2);
    // The first write to a shared value must detach: second moves to a block of its own, and the
    // count of the block it leaves falls from 2 to 1.
    second.appendBackslash();
    expectValue(second, "C:\\DATA\\");
    expectValue(first, "C:\\DATA");
    EXPECT_EQ(first.refCount(), 1);
    EXPECT_EQ(second.refCount(), 1);

    S third;
    third = first;
    EXPECT_EQ(third.block(), first.block());
    third = third;  // the same handle: nothing
    EXPECT_EQ(first.refCount(), 2);
    // The argument points into the handle's own buffer. Treated as a new text it would be copied
    // into a separate block, and third would no longer share with first.
    third.assign(third.data());  // its own buffer: nothing
    EXPECT_EQ(third.block(), first.block());
}

// The function gets a handle that shares its block with another one, and expected is what that
// handle alone should hold afterwards.
template <class C>
struct WriteCase {
    const char* label;
    std::function<void(BasicSharedString<C>&)> write;
    std::string expected;
};

TYPED_TEST(SharedStringTest, EveryWriteLeavesOtherHoldersAlone) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // Each write here changes the text "a b", so each has to detach. A call that left the text as
    // it was could keep the shared block and would fail the block check below. Going from length 3
    // to 5 adds two zeros.
    const std::vector<WriteCase<C>> cases = {
        {"setLength shorter", [](S& s) { s.setLength(2); }, "a "},
        {"setLength longer", [](S& s) { s.setLength(5); }, std::string("a b\0\0", 5)},
        {"releaseBuffer", [](S& s) { s.releaseBuffer(1); }, "a"},
        {"append", [](S& s) { s.append(lit<C>("!").c_str()); }, "a b!"},
        {"append value", [](S& s) { s.append(S(lit<C>("!").c_str())); }, "a b!"},
        {"insert", [](S& s) { s.insert(1, lit<C>("x").c_str(), 1); }, "ax b"},
        {"appendBackslash", [](S& s) { s.appendBackslash(); }, "a b\\"},
        {"quoteIfSpaces", [](S& s) { s.quoteIfSpaces(); }, "\"a b\""},
        {"makeUpper", [](S& s) { s.makeUpper(); }, "A B"},
    };
    for (const WriteCase<C>& c : cases) {
        SCOPED_TRACE(c.label);
        S original(lit<C>("a b").c_str());
        S copy(original);
        c.write(copy);
        expectValue(copy, c.expected);
        expectValue(original, "a b");
        // The right texts alone would not prove the separation, so the blocks are compared too.
        // The original's count back at 1 shows that the copy gave up its reference.
        EXPECT_NE(copy.block(), original.block());
        EXPECT_EQ(original.refCount(), 1);
    }
}

TYPED_TEST(SharedStringTest, SharedEmptyBlockHoldsItsOwnReference) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // Taken before any handle exists, so the first empty value's two allocations, block and
    // buffer, count as new.
    long before = standin::liveHeapBlocks();
    {
        S a;
        S b(lit<C>("").c_str());
        S c(nullptr, 0);
        EXPECT_EQ(a.block(), b.block());
        EXPECT_EQ(a.block(), c.block());
        // The block's own reference is what keeps it alive between uses: when the three handles
        // go, the count falls from 4 to 1 and nothing is freed until releaseSharedEmpty.
        EXPECT_EQ(a.refCount(), 4);  // three handles and its own
        EXPECT_EQ(a.capacity(), 17);
        EXPECT_EQ(a.length(), 0);
        EXPECT_EQ(a.data()[0], 0);
    }
    EXPECT_EQ(standin::liveHeapBlocks(), before + 2);  // block and buffer stay
    releaseSharedEmpty();  // nobody holds it: freed at once
    EXPECT_EQ(standin::liveHeapBlocks(), before);

    // The release above freed the old block, so this handle creates another, with a count of 2:
    // the handle and the block's own reference. The release that follows drops the second.
    S holder;
    releaseSharedEmpty();  // a handle still holds it: it lives on, forgotten
    EXPECT_EQ(holder.refCount(), 1);
    EXPECT_EQ(standin::liveHeapBlocks(), before + 2);
    // The forgotten block is not picked up again. Two empty blocks now live side by side, each
    // with its buffer, hence four allocations above the start.
    S fresh;  // a new shared empty block
    EXPECT_EQ(fresh.refCount(), 2);
    EXPECT_EQ(holder.refCount(), 1);
    EXPECT_EQ(standin::liveHeapBlocks(), before + 4);
}

// One empty block per character type; releaseSharedEmpty gives back both.
TEST_F(ByteStringTest, EachCharacterTypeHasItsEmptyBlockAndOneReleaseFreesBoth) {
    long before = standin::liveHeapBlocks();
    {
        SharedString bytes;
        WideString wide;
        // The two block types are unrelated, so their addresses can only be compared as void
        // pointers.
        EXPECT_NE(static_cast<const void*>(bytes.block()), static_cast<const void*>(wide.block()));
        EXPECT_EQ(bytes.refCount(), 2);
        EXPECT_EQ(wide.refCount(), 2);
    }
    // Two character types with a block and a buffer each make four allocations.
    EXPECT_EQ(standin::liveHeapBlocks(), before + 4);
    releaseSharedEmpty();
    EXPECT_EQ(standin::liveHeapBlocks(), before);
}

// sharesSource tells whether the result must use the source's block. That holds only where the
// extract is the whole text, so that no units need copying.
template <class C>
struct ExtractCase {
    const char* label;
    const char* source;
    std::function<BasicSharedString<C>(const BasicSharedString<C>&)> extract;
    std::string expected;
    bool sharesSource;
};

TYPED_TEST(SharedStringTest, ExtractingClamps) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // A negative start moves to 0 without shortening the count: mid(-3, 2) gives two units, "ab".
    // A count that is too large is cut to what remains: mid(2, 100) of six units gives four. The
    // argument of tail is a start index, not a length, so tail(3) of "C:\DATA" is "DATA".
    const std::vector<ExtractCase<C>> cases = {
        {"mid past the end", "abcdef", [](const S& s) { return s.mid(2, 100); }, "cdef", false},
        {"mid from past the end", "abcdef", [](const S& s) { return s.mid(10, 1); }, "", false},
        {"mid negative from", "abcdef", [](const S& s) { return s.mid(-3, 2); }, "ab", false},
        {"mid negative count", "abcdef", [](const S& s) { return s.mid(1, -2); }, "", false},
        {"mid inside", "abcdef", [](const S& s) { return s.mid(1, 3); }, "bcd", false},
        {"mid whole", "abcdef", [](const S& s) { return s.mid(0, 6); }, "abcdef", true},
        {"left", "abcdef", [](const S& s) { return s.left(2); }, "ab", false},
        {"left beyond", "abcdef", [](const S& s) { return s.left(9); }, "abcdef", true},
        {"tail", "C:\\DATA", [](const S& s) { return s.tail(3); }, "DATA", false},
        {"tail at the end", "C:", [](const S& s) { return s.tail(2); }, "", false},
        {"tail past the end", "C:", [](const S& s) { return s.tail(5); }, "", false},
        {"tail 0", "C:", [](const S& s) { return s.tail(0); }, "C:", true},
    };
    for (const ExtractCase<C>& c : cases) {
        SCOPED_TRACE(c.label);
        S source(lit<C>(c.source).c_str());
        S result = c.extract(source);
        expectValue(result, c.expected);
        expectValue(source, c.source);
        EXPECT_EQ(result.block() == source.block(), c.sharesSource);
        // An empty extract must come back as the shared empty value, not as a private block of
        // length 0.
        if (c.expected.empty()) {
            EXPECT_EQ(result.block(), emptyBlock<C>());
        }
    }
}

// The folder keeps its closing separator, so in each row folder and fileName put together give the
// path again.
struct PathPartCase {
    const char* path;
    const char* fileName;
    const char* folder;
};

TYPED_TEST(SharedStringTest, FileNameAndFolderParts) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // The split comes after the last backslash, slash or colon. With no separator all of it is
    // file name; with one at the end the file name is empty. A leading double backslash gets no
    // special treatment.
    const std::vector<PathPartCase> cases = {
        {"C:\\DIR\\X.TXT", "X.TXT", "C:\\DIR\\"},
        {"C:X", "X", "C:"},
        {"X", "X", ""},
        {"C:\\DIR\\", "", "C:\\DIR\\"},
        {"C:/DIR/X", "X", "C:/DIR/"},
        {"\\\\SRV\\SHARE", "SHARE", "\\\\SRV\\"},
        {"", "", ""},
    };
    for (const PathPartCase& c : cases) {
        SCOPED_TRACE(c.path);
        S path(lit<C>(c.path).c_str());
        expectValue(path.fileNamePart(), c.fileName);
        expectValue(path.folderPart(), c.folder);
        expectValue(path, c.path);
    }
}

// The file name replacement test uses this row too, with a as the path and b as the argument that
// supplies the new name.
struct JoinCase {
    const char* a;
    const char* b;
    const char* expected;
};

TYPED_TEST(SharedStringTest, JoinPathAndAppendBackslash) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // A separator is added only if the first part does not end in one. An empty first part does
    // not, so "" and "X" give "\X".
    const std::vector<JoinCase> joins = {
        {"C:\\DATA", "X", "C:\\DATA\\X"},
        {"C:\\", "X", "C:\\X"},
        {"C:\\DATA", "", "C:\\DATA\\"},
        {"", "X", "\\X"},
    };
    for (const JoinCase& c : joins) {
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        S a(lit<C>(c.a).c_str());
        S b(lit<C>(c.b).c_str());
        expectValue(S::joinPath(a, b), c.expected);
        expectValue(a, c.a);
    }

    S empty;
    // An empty handle starts on the shared empty block, so this write must move to a new one;
    // otherwise the backslash would show up in every empty value.
    empty.appendBackslash();
    expectValue(empty, "\\");
    S root(lit<C>("C:\\").c_str());
    // Remembered to show that a text already ending in a backslash is left entirely alone, with no
    // new block.
    const BasicStringBlock<C>* block = root.block();
    root.appendBackslash();
    expectValue(root, "C:\\");
    EXPECT_EQ(root.block(), block);
}

TYPED_TEST(SharedStringTest, ReplaceFileName) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // Only the file name part of the argument is used: from "D:\OTHER\config.xml" the folder is
    // dropped and the path keeps its own.
    const std::vector<JoinCase> cases = {
        {"C:\\HOST\\PLUGINS\\MOD.DLL", "config.xml", "C:\\HOST\\PLUGINS\\config.xml"},
        {"C:\\HOST\\PLUGINS\\MOD.DLL", "D:\\OTHER\\config.xml", "C:\\HOST\\PLUGINS\\config.xml"},
        {"C:\\MOD.DLL", "config.xml", "C:\\config.xml"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.b);
        S value(lit<C>(c.a).c_str());
        // Shares the block while value is changed, so a replacement written in place would show up
        // here.
        S other(value);
        value.replaceFileName(lit<C>(c.b).c_str());
        expectValue(value, c.expected);
        expectValue(other, c.a);
    }
}

struct QuoteCase {
    const char* label;
    std::string source;
    std::string expected;
};

TYPED_TEST(SharedStringTest, QuoteIfSpaces) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // Quoted, it has 22 units and needs 23 places with the terminator, one more than the 22
    // available.
    const std::string longText = "abcdefghi jklmnopqrs";  // length 20 in a buffer of 22
    // Each end is looked at separately and gets a quote only where one is missing, so a text with
    // just an opening quote gains only the closing one. Without a space nothing is added.
    const std::vector<QuoteCase> cases = {
        {"space between letters", "a b", "\"a b\""},
        {"already quoted", "\"a b\"", "\"a b\""},
        {"no space", "ab", "ab"},
        {"opening quote only", "\"a b", "\"a b\""},
        {"closing quote only", "a b\"", "\"a b\""},
        {"a lone space", " ", "\" \""},
        {"quote and space", "\" ", "\" \""},
        {"buffer has to move", longText, "\"" + longText + "\""},
        // The counted text, not its zero-terminated start: a zero hides nothing.
        {"space after a zero byte", std::string("a\0b c", 5), std::string("\"a\0b c\"", 7)},
        {"zero byte after the space", std::string("a b\0c", 5), std::string("\"a b\0c\"", 7)},
        {"closing quote after a zero byte", std::string("a b\0\"", 5),
         std::string("\"a b\0\"", 6)},
        {"zero bytes only around a space", std::string("\0 \0", 3), std::string("\"\0 \0\"", 5)},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::basic_string<C> source = lit<C>(c.source);
        S value(source.data(), static_cast<int>(source.size()));
        // Built directly, this text would get a capacity of 20 + 17 = 37 and the quotes would fit.
        // Starting from five units gives 5 + 17 = 22, and the other 15 are appended in place, so
        // quoting has to move the buffer.
        if (c.label == std::string("buffer has to move")) {
            value = S(lit<C>("abcde").c_str());  // capacity 22
            value.append(source.c_str() + 5);
            ASSERT_EQ(value.capacity(), 22);
        }
        const BasicStringBlock<C>* block = value.block();
        value.quoteIfSpaces();
        expectValue(value, c.expected);
        // Where nothing needs adding, the value must keep its block as well as its text.
        if (c.source == c.expected) {
            EXPECT_EQ(value.block(), block);
        }
    }
}

struct EqualsCase {
    std::string value;
    const char* other;
    bool expected;
};

TYPED_TEST(SharedStringTest, EqualsComparesUnitsAndLength) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // A null never equals anything, not even an empty value, although constructing from null gives
    // an empty one. The last row has four units against two: a comparison that stopped at the zero
    // would call them equal.
    const std::vector<EqualsCase> cases = {
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"abc", "ab", false},
        {"abc", nullptr, false},
        {"abc", "ABC", false},
        {"", "", true},
        {"", nullptr, false},
        {std::string("ab\0c", 4), "ab", false},
    };
    for (const EqualsCase& c : cases) {
        SCOPED_TRACE(c.value + " vs " + (c.other ? c.other : "(null)"));
        const std::basic_string<C> units = lit<C>(c.value);
        S value(units.data(), static_cast<int>(units.size()));
        EXPECT_EQ(value.equals(Lit<C>(c.other).p()), c.expected);
    }
}

struct FindCase {
    const char* value;
    char byte;
    int start;
    int expected;
};

TYPED_TEST(SharedStringTest, FindChar) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    // The start is itself searched, and the result counts from the beginning of the text, not from
    // the start: 'a' in "a b a" from 1 is found at 4. A start at or beyond the end finds nothing.
    const std::vector<FindCase> cases = {
        {"ab", ' ', 0, -1}, {"a b", ' ', 0, 1}, {"a b", ' ', 1, 1}, {"a b", ' ', 2, -1},
        {"a b", ' ', 3, -1}, {"a b", ' ', 9, -1}, {"a b a", 'a', 1, 4}, {"", 'a', 0, -1},
        {"\xE0\xE1", '\xE1', 0, 1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " from " + std::to_string(c.start));
        // Converted the same way as in lit, so that the byte E1 looks for the unit 00E1 and not a
        // sign-extended FFE1.
        const C unit = static_cast<C>(static_cast<unsigned char>(c.byte));
        EXPECT_EQ(S(lit<C>(c.value).c_str()).findChar(unit, c.start), c.expected);
    }
}

TYPED_TEST(SharedStringTest, SetLength) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    S own(lit<C>("abcdef").c_str());
    const C* buffer = own.data();
    own.setLength(0);  // unshared: keeps its buffer
    expectValue(own, "");
    EXPECT_EQ(own.data(), buffer);
    // Still the 6 + 17 of the original text: shortening an unshared value gives no room back.
    EXPECT_EQ(own.capacity(), 23);
    EXPECT_NE(own.block(), emptyBlock<C>());

    S shared(lit<C>("abcdef").c_str());
    S other(shared);
    shared.setLength(0);  // shared: the handle takes the shared empty value
    EXPECT_EQ(shared.block(), emptyBlock<C>());
    expectValue(other, "abcdef");
    EXPECT_EQ(other.refCount(), 1);

    S grown(lit<C>("abc").c_str());  // capacity 20: extends in place, the old zero stays
    grown.setLength(10);
    EXPECT_EQ(grown.length(), 10);
    // Only the three letters, the old terminator and the new one at index 10 are checked. Units 4
    // to 9 are not, so a caller should write them before reading them.
    EXPECT_TRUE(std::basic_string<C>(grown.data(), 4) == lit<C>(std::string("abc\0", 4)));
    EXPECT_EQ(grown.data()[10], 0);

    S moved(lit<C>("abc").c_str());
    // 30 units and a terminator do not fit in 20, so a buffer of 30 + 17 = 47 is made and the 27
    // units after the text are zeros.
    moved.setLength(30);  // beyond the buffer: a new one, zero after the text
    EXPECT_TRUE(unitsOf(moved) == lit<C>(std::string("abc") + std::string(27, '\0')));
    EXPECT_EQ(moved.capacity(), 47);
}

TYPED_TEST(SharedStringTest, ReleaseBufferAfterDirectWrites) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    S value;
    // Must come before the direct write: it gives the handle a block of its own, off the shared
    // empty one, with room for eight units.
    value.setLength(8);
    memcpy(value.buffer(), lit<C>(std::string("abc\0def", 8)).data(), 8 * sizeof(C));
    // With -1 the length is measured up to the first zero, so "abc\0def" becomes 3 units. A count,
    // as in the call with 5 below, sets the length and the terminator itself.
    value.releaseBuffer(-1);
    expectValue(value, "abc");
    value.setLength(8);
    memcpy(value.buffer(), lit<C>("abcdefgh").data(), 8 * sizeof(C));
    value.releaseBuffer(5);
    expectValue(value, "abcde");
}

TYPED_TEST(SharedStringTest, AppendInsertAndConcat) {
    typedef TypeParam C;
    typedef BasicSharedString<C> S;
    S value(lit<C>("ab").c_str());
    const BasicStringBlock<C>* block = value.block();
    // A null, an empty text, a count of 0 and an empty value all add nothing, and must not cost a
    // new block either.
    value.append(nullptr);
    value.append(lit<C>("").c_str());
    value.append(lit<C>("xyz").c_str(), 0);
    value.append(S());
    EXPECT_EQ(value.block(), block);
    expectValue(value, "ab");

    // Source and target are the same buffer here, so the length to copy has to be fixed before the
    // text grows.
    value.append(value);  // itself
    expectValue(value, "abab");
    value.append(lit<C>("cdef").c_str(), 2);
    expectValue(value, "ababcd");

    // The position is clamped to the length, 6 at this point, and the result is again the number
    // of units inserted.
    EXPECT_EQ(value.insert(99, lit<C>("!").c_str(), 1), 1);  // past the end: at the end
    EXPECT_EQ(value.insert(0, lit<C>("<").c_str(), 1), 1);
    EXPECT_EQ(value.insert(3, lit<C>("").c_str(), 0), 0);
    expectValue(value, "<ababcd!");

    S a(lit<C>("C:").c_str());
    S b(lit<C>("\\X").c_str());
    expectValue(S::concat(a, b), "C:\\X");
    expectValue(S::concat(a, lit<C>("\\Y").c_str()), "C:\\Y");
    expectValue(S::concat(lit<C>("C:").c_str(), lit<C>("\\Z").c_str()), "C:\\Z");
    expectValue(S::concat(a, S()), "C:");
    expectValue(a, "C:");
    expectValue(b, "\\X");
}

// A text list of either type gives back each text whole, with its zero.
TYPED_TEST(SharedStringTest, TextListKeepsEachText) {
    typedef TypeParam C;
    BasicTextList<C> list;
    const std::vector<std::string> texts = {"a.txt", "", "folder", std::string(300, 'x')};
    for (const std::string& t : texts) {
        const std::basic_string<C> units = lit<C>(t);
        // The third argument is false for "a.txt", with its 5 units, and true for the others, with
        // 0, 6 and 300. The texts must come back the same with either value.
        list.append(units.c_str(), static_cast<int>(units.size()), t.size() % 2 == 0);
    }
    ASSERT_EQ(list.size(), static_cast<int>(texts.size()));
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.length(i), static_cast<int>(texts[i].size()));
        EXPECT_TRUE(std::basic_string<C>(list.text(i)) == lit<C>(texts[i]));
    }
    list.clear();
    EXPECT_EQ(list.size(), 0);
}

TEST_F(ByteStringTest, CodePageConversionsLeaveTheSourceAlone) {
    // cp1251 "Дяё" is cp866 84 EF F1; the default pair is OEM 866, ANSI 1251
    const char* ansi = "D\xC4\xFF\xB8";
    const char* oem = "D\x84\xEF\xF1";
    SharedString source(ansi);
    SharedString copy(source);
    // The conversion returns a new value. The source keeps its text and its block, still shared
    // with copy, which is why its count stays at 2.
    SharedString converted = source.toOem();
    expectValue(converted, oem);
    expectValue(source, ansi);
    EXPECT_NE(converted.block(), source.block());
    EXPECT_EQ(source.refCount(), 2);

    SharedString back = converted.toAnsi();
    expectValue(back, ansi);
    expectValue(converted, oem);
    EXPECT_NE(back.block(), converted.block());
}

TEST_F(ByteStringTest, MakeUpperUsesTheAnsiCodePage) {
    SharedString value("abc\xE0\xFF\xB8-1");  // cp1251 а я ё
    SharedString copy(value);
    value.makeUpper();
    expectValue(value, "ABC\xC0\xDF\xA8-1");
    expectValue(copy, "abc\xE0\xFF\xB8-1");

    // The same bytes under another code page: FF becomes 9F here, where 1251 above gave DF.
    // Upper-casing that ignored the current ANSI code page would fail one of the two.
    standin::setCodePages(437, 1252);
    SharedString western("\xE0\xFF");  // cp1252 à ÿ
    western.makeUpper();
    expectValue(western, "\xC0\x9F");
}

// The wide text's own cases. Natively WCHAR is char16_t, so u"" texts are its literals.
typedef std::u16string Units;

struct UpperCase {
    const char* label;
    Units lower;
    Units upper;
};

TEST_F(WideStringTest, MakeUpperUsesThePlatformsWideUpperCasing) {
    // No fixed offset would pass these rows: ÿ (U+00FF) becomes Ÿ (U+0178), ÷ sits among letters
    // but has no upper case, and both forms of small sigma give Σ. Each text keeps its number of
    // units.
    const std::vector<UpperCase> cases = {
        {"Cyrillic", u"проекты", u"ПРОЕКТЫ"},
        {"Cyrillic beyond the basic letters", u"ёђїў ґ", u"ЁЂЇЎ Ґ"},
        {"Greek with accents and final sigma", u"ωmega άές", u"ΩMEGA ΆΈΣ"},
        {"Latin-1", u"résumé àÿ÷", u"RÉSUMÉ ÀŸ÷"},
        {"Latin Extended-A", u"łódź ščž", u"ŁÓDŹ ŠČŽ"},
        {"CJK and a surrogate pair stay", u"日本語 \U0001F600 x", u"日本語 \U0001F600 X"},
    };
    for (const UpperCase& c : cases) {
        SCOPED_TRACE(c.label);
        WideString value(c.lower.c_str());
        WideString copy(value);
        value.makeUpper();
        expectUnits(value, c.upper);
        expectUnits(copy, c.lower);
    }
}

// U+1F45C is D83D DC5C: its low surrogate ends in the byte 0x5C, a backslash's, and is none.
TEST_F(WideStringTest, EverySplitKeepsASurrogatePairWhole) {
    const Units pair = u"\U0001F45C";
    ASSERT_EQ(pair.size(), 2u);
    // Guards the test data: without 5C in the low byte the checks below would no longer try a
    // false backslash.
    ASSERT_EQ(pair[1] & 0xFF, 0x5C);
    const Units folder = u"C:\\" + pair + u"\\" + pair;
    const Units name = pair + u".txt";
    // By index: the drive and its backslash are 0 to 2, the pairs 3-4, 6-7 and 9-10, the further
    // backslashes 5 and 8, and ".txt" 11 to 14. The numbers expected at the end refer to these.
    const Units path = folder + u"\\" + name;
    WideString value(path.c_str());
    expectUnits(value.fileNamePart(), name);
    expectUnits(value.folderPart(), folder + u"\\");
    WideString bare(folder.c_str());
    expectUnits(bare.fileNamePart(), pair);
    bare.appendBackslash();
    expectUnits(bare, folder + u"\\");
    WideString ending((u"C:\\" + pair).c_str());  // ends in the unit DC5C: a backslash is added
    ending.appendBackslash();
    expectUnits(ending, u"C:\\" + pair + u"\\");
    expectUnits(WideString::joinPath(WideString(folder.c_str()), WideString(name.c_str())), path);
    WideString replaced(path.c_str());
    replaced.replaceFileName((u"D:\\x\\" + pair).c_str());
    expectUnits(replaced, folder + u"\\" + pair);
    EXPECT_EQ(findBackslashIn(path.c_str(), static_cast<int>(path.size()), 3, kOemText), 5);
    EXPECT_EQ(lastBackslashIn(path.c_str(), static_cast<int>(path.size()), kOemText), 8);
    // From the high surrogate at 3 the step is two units, over the whole pair. From 4, in the
    // middle of it, the step is one, to the same 5.
    EXPECT_EQ(nextCharIn(path.c_str(), static_cast<int>(path.size()), 3, kOemText), 5);
    EXPECT_EQ(nextCharIn(path.c_str(), static_cast<int>(path.size()), 4, kOemText), 5);
    EXPECT_EQ(nextCharIn(path.c_str(), static_cast<int>(path.size()), 5, kOemText), 6);
}

TEST_F(WideStringTest, AFolderOf600CharactersKeepsEveryCharacter) {
    Units folder = u"C:";
    while (folder.size() < 600) folder += u"\\Отчёт за квартал";
    folder.resize(600);
    // The cut at 600 may fall on a backslash. joinPath would then add none, and both the joined
    // length and the expected folder part would be off by one.
    if (folder.back() == u'\\') folder.back() = u'й';
    Units upper = folder;
    // The expected text comes straight from the platform call on a plain string, so it does not
    // depend on the class being tested.
    CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));

    WideString value(folder.c_str());
    EXPECT_EQ(value.length(), 600);
    WideString joined = WideString::joinPath(value, WideString(u"日本語.txt"));
    // 600 for the folder, 1 for the added backslash and 7 for the file name.
    EXPECT_EQ(joined.length(), 608);
    expectUnits(joined.folderPart(), folder + u"\\");
    expectUnits(joined.fileNamePart(), Units(u"日本語.txt"));
    WideString built;
    // The pointer is to a single unit with no zero after it, so the count of 1 is essential.
    // Growing one unit at a time passes through many buffer moves.
    for (char16_t unit : folder) built.append(&unit, 1);  // piece by piece, growing
    expectUnits(built, folder);
    built.makeUpper();
    expectUnits(built, upper);
    expectUnits(value, folder);
}

struct WidenCase {
    const char* label;
    UINT codePage;
    std::string bytes;
    Units wide;
    bool roundTrips;
};

TEST_F(WideStringTest, WidenAndNarrowConvertThroughThePlatform) {
    // The four UTF-8 bytes F0 9F 98 80 become two units, so lengths differ between the two sides.
    // In the 932 row the last 5C follows a complete double-byte character and is a real backslash.
    const std::vector<WidenCase> cases = {
        {"ANSI 1251", CP_ACP, "C:\\\xCF\xF0\xEE\xE5\xEA\xF2\xFB", u"C:\\Проекты", true},
        {"OEM 866", CP_OEMCP, "\x8F\xE0\xAE", u"Про", true},
        {"UTF-8", CP_UTF8, "\xE6\x97\xA5\xE6\x9C\xAC.txt", u"日本.txt", true},
        {"UTF-8 surrogate pair", CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600", true},
        {"932 double bytes", 932, "\x93\xFA\x96\x7B\x5C", u"日本\\", true},
        {"a zero inside", CP_ACP, std::string("a\0b", 3), Units(u"a\0b", 3), true},
        {"empty", CP_ACP, "", u"", true},
    };
    for (const WidenCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Constructed with a count so that the row with a zero inside reaches the conversion with
        // all three bytes.
        SharedString bytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
        WideString wide = widen(bytes, c.codePage);
        expectUnits(wide, c.wide);
        SharedString back = narrow(wide, c.codePage);
        EXPECT_EQ(text(back), c.bytes);
    }
    // What the code page cannot hold becomes its default character.
    EXPECT_EQ(text(narrow(WideString(u"Ω日本"), CP_ACP)), "???");
    // Nothing to convert: no call; a code page the platform does not know: nothing.
    standin::reset();
    EXPECT_TRUE(widen(SharedString(), CP_ACP).isEmpty());
    EXPECT_TRUE(narrow(WideString(), CP_ACP).isEmpty());
    EXPECT_EQ(standin::wideConversionCalls(), 0);
    EXPECT_TRUE(widen(SharedString("abc"), 12345).isEmpty());
    EXPECT_TRUE(narrow(WideString(u"abc"), 12345).isEmpty());
}

TEST_F(WideStringTest, WidenGivesBackTheHeapWhenTheHeapRefuses) {
    SharedString bytes("C:\\DATA");
    // Armed only once bytes exists, so that the refusal hits an allocation inside widen and not
    // the making of its source.
    standin::failHeapAllocation(1);
    // Running out of memory throws, unlike an unknown code page, which gives an empty value.
    EXPECT_THROW(widen(bytes, CP_ACP), OutOfMemory);
    standin::failHeapAllocation(0);
    expectValue(bytes, "C:\\DATA");
}

}  // namespace
