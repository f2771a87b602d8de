// SharedString: sizing, copy on write, the shared empty block, extracting, path operations,
// quoting, comparing and the code-page conversions.
#include "core/shared_string.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The bytes, the terminator and the room the invariants promise.
void expectValue(const SharedString& value, const std::string& expected) {
    EXPECT_EQ(text(value), expected);
    EXPECT_EQ(value.data()[value.length()], 0);
    EXPECT_LT(value.length(), value.capacity());
}

const StringBlock* emptyBlock() { return SharedString().block(); }

// Each test starts without the empty block and must end so.
class SharedStringTest : public testsupport::Balanced<> {};

struct MakeCase {
    const char* label;
    const char* source;
    int count;  // -2: construction from the text alone
    std::string expected;
};

TEST_F(SharedStringTest, Construction) {
    const std::vector<MakeCase> cases = {
        {"null text", nullptr, -2, ""},
        {"empty text", "", -2, ""},
        {"text", "abc", -2, "abc"},
        {"count -1 takes up to the zero", "abc", -1, "abc"},
        {"count cuts", "abcdef", 3, "abc"},
        {"count keeps inner zeros", "ab\0cd", 5, std::string("ab\0cd", 5)},
        {"count 0", "abc", 0, ""},
        {"empty text, count -1", "", -1, ""},
        {"null text, count -1", nullptr, -1, ""},
        {"null text, positive count", nullptr, 3, std::string(3, '\0')},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(c.label);
        SharedString value =
            c.count == -2 ? SharedString(c.source) : SharedString(c.source, c.count);
        expectValue(value, c.expected);
        EXPECT_EQ(value.block() == emptyBlock(), c.expected.empty());
        if (!c.expected.empty()) {
            EXPECT_EQ(value.capacity(), static_cast<int>(c.expected.size()) + 17);
            EXPECT_EQ(value.refCount(), 1);
        }
    }
}

TEST_F(SharedStringTest, SizingMovesOnlyWhenTheBufferIsFull) {
    SharedString value("12345");
    EXPECT_EQ(value.capacity(), 22);
    const char* buffer = value.data();
    value.append("abcdefghijklmnop", 16);
    expectValue(value, "12345abcdefghijklmnop");
    EXPECT_EQ(value.data(), buffer);  // in place
    EXPECT_EQ(value.capacity(), 22);
    value.append("q");
    expectValue(value, "12345abcdefghijklmnopq");
    EXPECT_EQ(value.capacity(), 39);  // the new length and 17

    // insert asks for the new length itself: 16 beyond it when it has to move
    SharedString inserted("12345");
    EXPECT_EQ(inserted.insert(0, "abcdefghijklmnopq", 17), 17);
    expectValue(inserted, "abcdefghijklmnopq12345");
    EXPECT_EQ(inserted.capacity(), 38);
}

TEST_F(SharedStringTest, CopiesShareUntilOneIsWritten) {
    SharedString first("C:\\DATA");
    SharedString second(first);
    EXPECT_EQ(second.block(), first.block());
    EXPECT_EQ(first.refCount(), 2);
    second.appendBackslash();
    expectValue(second, "C:\\DATA\\");
    expectValue(first, "C:\\DATA");
    EXPECT_EQ(first.refCount(), 1);
    EXPECT_EQ(second.refCount(), 1);

    SharedString third;
    third = first;
    EXPECT_EQ(third.block(), first.block());
    third = third;  // the same handle: nothing
    EXPECT_EQ(first.refCount(), 2);
    third.assign(third.data());  // its own buffer: nothing
    EXPECT_EQ(third.block(), first.block());
}

struct WriteCase {
    const char* label;
    std::function<void(SharedString&)> write;
    std::string expected;
};

TEST_F(SharedStringTest, EveryWriteLeavesOtherHoldersAlone) {
    const std::vector<WriteCase> cases = {
        {"setLength shorter", [](SharedString& s) { s.setLength(2); }, "a "},
        {"setLength longer", [](SharedString& s) { s.setLength(5); }, std::string("a b\0\0", 5)},
        {"releaseBuffer", [](SharedString& s) { s.releaseBuffer(1); }, "a"},
        {"append", [](SharedString& s) { s.append("!"); }, "a b!"},
        {"append value", [](SharedString& s) { s.append(SharedString("!")); }, "a b!"},
        {"insert", [](SharedString& s) { s.insert(1, "x", 1); }, "ax b"},
        {"appendBackslash", [](SharedString& s) { s.appendBackslash(); }, "a b\\"},
        {"quoteIfSpaces", [](SharedString& s) { s.quoteIfSpaces(); }, "\"a b\""},
        {"makeUpper", [](SharedString& s) { s.makeUpper(); }, "A B"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        SharedString original("a b");
        SharedString copy(original);
        c.write(copy);
        expectValue(copy, c.expected);
        expectValue(original, "a b");
        EXPECT_NE(copy.block(), original.block());
        EXPECT_EQ(original.refCount(), 1);
    }
}

TEST_F(SharedStringTest, SharedEmptyBlockHoldsItsOwnReference) {
    long before = standin::liveHeapBlocks();
    {
        SharedString a;
        SharedString b("");
        SharedString c(nullptr, 0);
        EXPECT_EQ(a.block(), b.block());
        EXPECT_EQ(a.block(), c.block());
        EXPECT_EQ(a.refCount(), 4);  // three handles and its own
        EXPECT_EQ(a.capacity(), 17);
        EXPECT_EQ(a.length(), 0);
        EXPECT_EQ(a.data()[0], 0);
    }
    EXPECT_EQ(standin::liveHeapBlocks(), before + 2);  // block and buffer stay
    releaseSharedEmpty();  // nobody holds it: freed at once
    EXPECT_EQ(standin::liveHeapBlocks(), before);

    SharedString holder;
    releaseSharedEmpty();  // a handle still holds it: it lives on, forgotten
    EXPECT_EQ(holder.refCount(), 1);
    EXPECT_EQ(standin::liveHeapBlocks(), before + 2);
    SharedString fresh;  // a new shared empty block
    EXPECT_EQ(fresh.refCount(), 2);
    EXPECT_EQ(holder.refCount(), 1);
    EXPECT_EQ(standin::liveHeapBlocks(), before + 4);
}

struct ExtractCase {
    const char* label;
    const char* source;
    std::function<SharedString(const SharedString&)> extract;
    std::string expected;
    bool sharesSource;
};

TEST_F(SharedStringTest, ExtractingClamps) {
    const std::vector<ExtractCase> cases = {
        {"mid past the end", "abcdef", [](const SharedString& s) { return s.mid(2, 100); }, "cdef",
         false},
        {"mid from past the end", "abcdef", [](const SharedString& s) { return s.mid(10, 1); }, "",
         false},
        {"mid negative from", "abcdef", [](const SharedString& s) { return s.mid(-3, 2); }, "ab",
         false},
        {"mid negative count", "abcdef", [](const SharedString& s) { return s.mid(1, -2); }, "",
         false},
        {"mid inside", "abcdef", [](const SharedString& s) { return s.mid(1, 3); }, "bcd", false},
        {"mid whole", "abcdef", [](const SharedString& s) { return s.mid(0, 6); }, "abcdef", true},
        {"left", "abcdef", [](const SharedString& s) { return s.left(2); }, "ab", false},
        {"left beyond", "abcdef", [](const SharedString& s) { return s.left(9); }, "abcdef", true},
        {"tail", "C:\\DATA", [](const SharedString& s) { return s.tail(3); }, "DATA", false},
        {"tail at the end", "C:", [](const SharedString& s) { return s.tail(2); }, "", false},
        {"tail past the end", "C:", [](const SharedString& s) { return s.tail(5); }, "", false},
        {"tail 0", "C:", [](const SharedString& s) { return s.tail(0); }, "C:", true},
    };
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.label);
        SharedString source(c.source);
        SharedString result = c.extract(source);
        expectValue(result, c.expected);
        expectValue(source, c.source);
        EXPECT_EQ(result.block() == source.block(), c.sharesSource);
        if (c.expected.empty()) {
            EXPECT_EQ(result.block(), emptyBlock());
        }
    }
}

struct PathPartCase {
    const char* path;
    const char* fileName;
    const char* folder;
};

TEST_F(SharedStringTest, FileNameAndFolderParts) {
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
        SharedString path(c.path);
        expectValue(path.fileNamePart(), c.fileName);
        expectValue(path.folderPart(), c.folder);
        expectValue(path, c.path);
    }
}

struct JoinCase {
    const char* a;
    const char* b;
    const char* expected;
};

TEST_F(SharedStringTest, JoinPathAndAppendBackslash) {
    const std::vector<JoinCase> joins = {
        {"C:\\DATA", "X", "C:\\DATA\\X"},
        {"C:\\", "X", "C:\\X"},
        {"C:\\DATA", "", "C:\\DATA\\"},
        {"", "X", "\\X"},
    };
    for (const JoinCase& c : joins) {
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        SharedString a(c.a);
        SharedString b(c.b);
        expectValue(SharedString::joinPath(a, b), c.expected);
        expectValue(a, c.a);
    }

    SharedString empty;
    empty.appendBackslash();
    expectValue(empty, "\\");
    SharedString root("C:\\");
    const StringBlock* block = root.block();
    root.appendBackslash();
    expectValue(root, "C:\\");
    EXPECT_EQ(root.block(), block);
}

TEST_F(SharedStringTest, ReplaceFileName) {
    const std::vector<JoinCase> cases = {
        {"C:\\HOST\\PLUGINS\\MOD.DLL", "config.xml", "C:\\HOST\\PLUGINS\\config.xml"},
        {"C:\\HOST\\PLUGINS\\MOD.DLL", "D:\\OTHER\\config.xml", "C:\\HOST\\PLUGINS\\config.xml"},
        {"C:\\MOD.DLL", "config.xml", "C:\\config.xml"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.b);
        SharedString value(c.a);
        SharedString other(value);
        value.replaceFileName(c.b);
        expectValue(value, c.expected);
        expectValue(other, c.a);
    }
}

struct QuoteCase {
    const char* label;
    std::string source;
    std::string expected;
};

TEST_F(SharedStringTest, QuoteIfSpaces) {
    const std::string longText = "abcdefghi jklmnopqrs";  // length 20 in a buffer of 22
    const std::vector<QuoteCase> cases = {
        {"space between letters", "a b", "\"a b\""},
        {"already quoted", "\"a b\"", "\"a b\""},
        {"no space", "ab", "ab"},
        {"opening quote only", "\"a b", "\"a b\""},
        {"closing quote only", "a b\"", "\"a b\""},
        {"a lone space", " ", "\" \""},
        {"quote and space", "\" ", "\" \""},
        {"buffer has to move", longText, "\"" + longText + "\""},
        // The counted text, not its zero-terminated start: a zero byte hides nothing.
        {"space after a zero byte", std::string("a\0b c", 5), std::string("\"a\0b c\"", 7)},
        {"zero byte after the space", std::string("a b\0c", 5), std::string("\"a b\0c\"", 7)},
        {"closing quote after a zero byte", std::string("a b\0\"", 5),
         std::string("\"a b\0\"", 6)},
        {"zero bytes only around a space", std::string("\0 \0", 3), std::string("\"\0 \0\"", 5)},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.label);
        SharedString value(c.source.data(), static_cast<int>(c.source.size()));
        if (c.label == std::string("buffer has to move")) {
            value = SharedString("abcde");  // capacity 22
            value.append(c.source.c_str() + 5);
            ASSERT_EQ(value.capacity(), 22);
        }
        const StringBlock* block = value.block();
        value.quoteIfSpaces();
        expectValue(value, c.expected);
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

TEST_F(SharedStringTest, EqualsComparesBytesAndLength) {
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
        SharedString value(c.value.data(), static_cast<int>(c.value.size()));
        EXPECT_EQ(value.equals(c.other), c.expected);
    }
}

struct FindCase {
    const char* value;
    char byte;
    int start;
    int expected;
};

TEST_F(SharedStringTest, FindChar) {
    const std::vector<FindCase> cases = {
        {"ab", ' ', 0, -1}, {"a b", ' ', 0, 1}, {"a b", ' ', 1, 1}, {"a b", ' ', 2, -1},
        {"a b", ' ', 3, -1}, {"a b", ' ', 9, -1}, {"a b a", 'a', 1, 4}, {"", 'a', 0, -1},
        {"\xE0\xE1", '\xE1', 0, 1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " from " + std::to_string(c.start));
        EXPECT_EQ(SharedString(c.value).findChar(c.byte, c.start), c.expected);
    }
}

TEST_F(SharedStringTest, SetLength) {
    SharedString own("abcdef");
    const char* buffer = own.data();
    own.setLength(0);  // unshared: keeps its buffer
    expectValue(own, "");
    EXPECT_EQ(own.data(), buffer);
    EXPECT_EQ(own.capacity(), 23);
    EXPECT_NE(own.block(), emptyBlock());

    SharedString shared("abcdef");
    SharedString other(shared);
    shared.setLength(0);  // shared: the handle takes the shared empty value
    EXPECT_EQ(shared.block(), emptyBlock());
    expectValue(other, "abcdef");
    EXPECT_EQ(other.refCount(), 1);

    SharedString grown("abc");  // capacity 20: extends in place, the old zero stays
    grown.setLength(10);
    EXPECT_EQ(grown.length(), 10);
    EXPECT_EQ(std::string(grown.data(), 4), std::string("abc\0", 4));
    EXPECT_EQ(grown.data()[10], 0);

    SharedString moved("abc");
    moved.setLength(30);  // beyond the buffer: a new one, zero after the text
    EXPECT_EQ(text(moved), std::string("abc") + std::string(27, '\0'));
    EXPECT_EQ(moved.capacity(), 47);
}

TEST_F(SharedStringTest, ReleaseBufferAfterDirectWrites) {
    SharedString value;
    value.setLength(8);
    memcpy(value.buffer(), "abc\0def", 8);
    value.releaseBuffer(-1);
    expectValue(value, "abc");
    value.setLength(8);
    memcpy(value.buffer(), "abcdefgh", 8);
    value.releaseBuffer(5);
    expectValue(value, "abcde");
}

TEST_F(SharedStringTest, AppendInsertAndConcat) {
    SharedString value("ab");
    const StringBlock* block = value.block();
    value.append(nullptr);
    value.append("");
    value.append("xyz", 0);
    value.append(SharedString());
    EXPECT_EQ(value.block(), block);
    expectValue(value, "ab");

    value.append(value);  // itself
    expectValue(value, "abab");
    value.append("cdef", 2);
    expectValue(value, "ababcd");

    EXPECT_EQ(value.insert(99, "!", 1), 1);  // past the end: at the end
    EXPECT_EQ(value.insert(0, "<", 1), 1);
    EXPECT_EQ(value.insert(3, "", 0), 0);
    expectValue(value, "<ababcd!");

    SharedString a("C:");
    SharedString b("\\X");
    expectValue(SharedString::concat(a, b), "C:\\X");
    expectValue(SharedString::concat(a, "\\Y"), "C:\\Y");
    expectValue(SharedString::concat("C:", "\\Z"), "C:\\Z");
    expectValue(SharedString::concat(a, SharedString()), "C:");
    expectValue(a, "C:");
    expectValue(b, "\\X");
}

TEST_F(SharedStringTest, CodePageConversionsLeaveTheSourceAlone) {
    // cp1251 "Дяё" is cp866 84 EF F1; the default pair is OEM 866, ANSI 1251
    const char* ansi = "D\xC4\xFF\xB8";
    const char* oem = "D\x84\xEF\xF1";
    SharedString source(ansi);
    SharedString copy(source);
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

TEST_F(SharedStringTest, MakeUpperUsesTheAnsiCodePage) {
    SharedString value("abc\xE0\xFF\xB8-1");  // cp1251 а я ё
    SharedString copy(value);
    value.makeUpper();
    expectValue(value, "ABC\xC0\xDF\xA8-1");
    expectValue(copy, "abc\xE0\xFF\xB8-1");

    standin::setCodePages(437, 1252);
    SharedString western("\xE0\xFF");  // cp1252 à ÿ
    western.makeUpper();
    expectValue(western, "\xC0\x9F");
}

}  // namespace
