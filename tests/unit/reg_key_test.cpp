// RegKey: text and 32-bit reads with their defaults, writes that create the path, and the
// subkey and value walks; every key handle is closed again.
#include "core/reg_key.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kBase = "Software\\Test";

class RegKeyTest : public testsupport::Balanced<> {};

// One row of the string table. The registry is filled by a callback rather than up front, because
// the loop resets it before each row and only then runs prepare. The callbacks capture locals of
// the test by reference, so the rows must not outlive that test.
struct StringCase {
    const char* label;
    std::function<void()> prepare;
    const char* subkey;
    const char* valueName;
    const char* defaultText;
    std::string expected;
};

TEST_F(RegKeyTest, ReadString) {
    const std::string longText(300, 'L');
    const std::string fits(255, 'F');  // with its zero exactly the 256-byte buffer
    const std::string oneOver(256, 'O');
    // The length is passed explicitly because the third byte is zero: built from the pointer
    // alone, the string would stop after two bytes.
    const std::string binary("\x01\x02\x00\x03", 4);
    HKEY hkcu = HKEY_CURRENT_USER;
    const std::vector<StringCase> cases = {
        {"REG_SZ", [&] { standin::regSetString(hkcu, kBase, "V", "hello"); }, "", "V", "d",
         "hello"},
        {"300 characters, read again at the reported size",
         [&] { standin::regSetString(hkcu, kBase, "V", longText.c_str()); }, "", "V", "d",
         longText},
        {"255 characters fit the first read",
         [&] { standin::regSetString(hkcu, kBase, "V", fits.c_str()); }, "", "V", "d", fits},
        {"256 characters need the second read",
         [&] { standin::regSetString(hkcu, kBase, "V", oneOver.c_str()); }, "", "V", "d",
         oneOver},
        {"REG_SZ up to its first zero",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_SZ, "ab\0cd", 6); }, "", "V", "d",
         "ab"},
        {"REG_SZ stored without its zero",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_SZ, "abc", 3); }, "", "V", "d", "abc"},
        {"REG_MULTI_SZ keeps separators and closing zero",
         [&] { standin::regSetMultiString(hkcu, kBase, "V", {"abc", "def"}); }, "", "V", "d",
         std::string("abc\0def\0\0", 9)},
        {"REG_EXPAND_SZ keeps its zero, nothing expanded",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_EXPAND_SZ, "%TEMP%\\x", 9); }, "",
         "V", "d", std::string("%TEMP%\\x\0", 9)},
        {"REG_BINARY raw",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_BINARY, binary.data(), 4); }, "", "V",
         "d", binary},
        {"long REG_MULTI_SZ whole",
         [&] { standin::regSetMultiString(hkcu, kBase, "V", {longText, "x"}); }, "", "V", "d",
         longText + std::string("\0x\0\0", 4)},
        {"value name without case", [&] { standin::regSetString(hkcu, kBase, "Value", "v"); },
         "", "VALUE", "d", "v"},
        {"below the key", [&] { standin::regSetString(hkcu, "Software\\Test\\Share", "V", "s"); },
         "Share", "V", "d", "s"},
        {"no subkey", [&] { standin::regSetString(hkcu, kBase, "V", "n"); }, nullptr, "V", "d",
         "n"},
        {"missing value", [&] { standin::regSetString(hkcu, kBase, "Other", "x"); }, "", "V",
         "dflt", "dflt"},
        {"missing key", [] {}, "", "V", "dflt", "dflt"},
        {"missing, no default", [] {}, "", "V", nullptr, ""},
        {"access denied",
         [&] {
             // The value is written before access is denied, so there is something real to find.
             // Getting "dflt" instead of "x" then shows that the refusal, not a missing value, led
             // to the default.
             standin::regSetString(hkcu, kBase, "V", "x");
             standin::regDenyAccess(hkcu, kBase, true);
         },
         "", "V", "dflt", "dflt"},
    };
    RegKey key(kBase);
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        c.prepare();
        EXPECT_EQ(text(key.readString(c.subkey, c.valueName, c.defaultText, hkcu)), c.expected);
        // Counted after every row, so the paths that end early with the default must close their
        // key as well as the successful ones.
        EXPECT_EQ(standin::regOpenKeys(), 0);
    }
}

TEST_F(RegKeyTest, TwoTextsJoinIntoThePath) {
    standin::regSetString(HKEY_CURRENT_USER, "Software\\Host\\Plugins\\Ravelin", "V", "joined");
    // The second text brings its own backslash and the two are joined as they stand:
    // "Software\\Host\\Plugins" and "\\Ravelin" give a path with a single separator between them.
    RegKey key("Software\\Host\\Plugins", "\\Ravelin");
    EXPECT_EQ(text(key.path()), "Software\\Host\\Plugins\\Ravelin");
    EXPECT_EQ(text(key.readString("", "V", "", HKEY_CURRENT_USER)), "joined");
    // the root is an argument of every operation
    EXPECT_EQ(text(key.readString("", "V", "", HKEY_LOCAL_MACHINE)), "");
}

struct DwordCase {
    const char* label;
    std::function<void()> prepare;
    DWORD expected;
};

TEST_F(RegKeyTest, ReadDword) {
    HKEY hkcu = HKEY_CURRENT_USER;
    // Differs from every number the rows store, so a result equal to it can only be the default
    // and not a value that was read by chance.
    const DWORD kDefault = 0xDEFA;
    const std::vector<DwordCase> cases = {
        {"REG_DWORD", [&] { standin::regSetDword(hkcu, kBase, "V", 7); }, 7},
        {"low byte first", [&] { standin::regSetDword(hkcu, kBase, "V", 0x12345678); },
         0x12345678},
        {"eight bytes give the default",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_BINARY, "12345678", 8); }, kDefault},
        {"two bytes, upper bytes zero",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_DWORD, "\x34\x12", 2); }, 0x1234},
        // Only a REG_DWORD is a number: another type reads as a missing value.
        {"REG_SZ of two bytes gives the default",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_SZ, "1", 2); }, kDefault},
        {"REG_BINARY of four bytes gives the default",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_BINARY, "\x07\0\0\0", 4); },
         kDefault},
        {"REG_NONE of four bytes gives the default",
         [&] { standin::regSetValue(hkcu, kBase, "V", REG_NONE, "\x07\0\0\0", 4); },
         kDefault},
        {"missing value", [&] { standin::regCreateKey(hkcu, kBase); }, kDefault},
        {"missing key", [] {}, kDefault},
        {"access denied",
         [&] {
             standin::regSetDword(hkcu, kBase, "V", 7);
             standin::regDenyAccess(hkcu, kBase, true);
         },
         kDefault},
    };
    RegKey key(kBase);
    for (const DwordCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        c.prepare();
        EXPECT_EQ(key.readDword("", "V", kDefault, hkcu), c.expected);
        EXPECT_EQ(standin::regOpenKeys(), 0);
    }
}

TEST_F(RegKeyTest, WriteDwordCreatesEveryMissingKey) {
    RegKey key("Software\\A\\B");
    EXPECT_TRUE(key.writeDword("", "isHidden", 0x01020304, HKEY_CURRENT_USER));
    // Only the deeper key was named in the write, and the test never creates its parent, so this
    // key exists because the write made each missing level.
    EXPECT_TRUE(standin::regKeyExists(HKEY_CURRENT_USER, "Software\\A"));
    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(
        standin::regGetValue(HKEY_CURRENT_USER, "Software\\A\\B", "isHidden", &type, &data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    // The number is stored low byte first: 0x01020304 becomes 04 03 02 01.
    EXPECT_EQ(data, std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(key.readDword("", "isHidden", 0, HKEY_CURRENT_USER), 0x01020304u);

    EXPECT_TRUE(key.writeDword("", "ISHIDDEN", 0, HKEY_CURRENT_USER));  // replaces the value
    // The default of 9 differs from the stored 0, so a result of 0 must come from the registry. It
    // also shows that the differently cased name reached the same value and did not add a second
    // one.
    EXPECT_EQ(key.readDword("", "isHidden", 9, HKEY_CURRENT_USER), 0u);

    // The subkey is appended to the key's own path, and both of its levels are created on the way.
    EXPECT_TRUE(key.writeDword("Deeper\\Still", "x", 1, HKEY_CURRENT_USER));
    EXPECT_TRUE(standin::regKeyExists(HKEY_CURRENT_USER, "Software\\A\\B\\Deeper\\Still"));
}

TEST_F(RegKeyTest, WriteDwordToADeniedKeyWritesNothing) {
    standin::regDenyAccess(HKEY_CURRENT_USER, kBase, true);
    RegKey key(kBase);
    EXPECT_FALSE(key.writeDword("", "V", 1, HKEY_CURRENT_USER));
    EXPECT_FALSE(standin::regGetValue(HKEY_CURRENT_USER, kBase, "V", nullptr, nullptr));
    // The denial also covers what lies below the key: the write reports failure and leaves no new,
    // empty subkey behind.
    EXPECT_FALSE(key.writeDword("Below", "V", 1, HKEY_CURRENT_USER));
    EXPECT_FALSE(standin::regKeyExists(HKEY_CURRENT_USER, "Software\\Test\\Below"));
}

// Collects the names of a whole walk. The caller owns the iterator that subkeys returns, and Owned
// destroys it on return, which closes its key; callers can therefore expect no open keys
// afterwards. A walk that ends early and one that reaches its end look the same here, since both
// simply stop delivering names.
std::vector<std::string> walkSubkeys(const RegKey& key, const char* subkey) {
    Owned<SubkeyIterator> it(key.subkeys(subkey, HKEY_LOCAL_MACHINE));
    std::vector<std::string> names;
    SharedString name;
    while (it->nextSubkey(name)) names.push_back(text(name));
    return names;
}

TEST_F(RegKeyTest, SubkeyWalk) {
    RegKey key(kBase);
    // With its closing zero this name takes 255 characters and just fits the buffer. The next one,
    // a character longer, needs 256 and does not.
    const std::string longest(254, 'k');
    const std::string tooLong(255, 'k');
    HKEY hklm = HKEY_LOCAL_MACHINE;

    // creation order, every name once
    standin::regCreateKey(hklm, "Software\\Test\\Zeta");
    // Creates two levels at once. The walk lists direct children only, so "alpha" is expected and
    // "inner" is not.
    standin::regCreateKey(hklm, "Software\\Test\\alpha\\inner");
    standin::regCreateKey(hklm, ("Software\\Test\\" + longest).c_str());
    standin::regSetString(hklm, kBase, "value", "not a key");
    EXPECT_EQ(walkSubkeys(key, ""), (std::vector<std::string>{"Zeta", "alpha", longest}));
    EXPECT_EQ(standin::regOpenKeys(), 0);
    Owned<SubkeyIterator> once(key.subkeys("", hklm));
    SharedString name;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(once->nextSubkey(name));
    EXPECT_FALSE(once->nextSubkey(name));
    EXPECT_FALSE(once->nextSubkey(name));  // it never rewinds
    // Gives up the iterator's key before the registry beneath it is cleared.
    once.reset();

    // a name the 255-character buffer cannot hold ends the walk
    standin::reset();
    standin::regCreateKey(hklm, "Software\\Test\\First");
    standin::regCreateKey(hklm, ("Software\\Test\\" + tooLong).c_str());
    standin::regCreateKey(hklm, "Software\\Test\\Third");
    // "Third" is short enough but is never reached, because the walk does not skip the name that
    // failed. The caller gets the same false as at a normal end and cannot tell the two apart.
    EXPECT_EQ(walkSubkeys(key, ""), std::vector<std::string>{"First"});

    // a key without subkeys, a missing key and a denied key: false at once
    standin::reset();
    standin::regCreateKey(hklm, kBase);
    EXPECT_TRUE(walkSubkeys(key, "").empty());
    standin::reset();
    EXPECT_TRUE(walkSubkeys(key, "").empty());
    standin::regCreateKey(hklm, "Software\\Test\\X");
    standin::regDenyAccess(hklm, kBase, true);
    Owned<SubkeyIterator> denied(key.subkeys("", hklm));
    EXPECT_FALSE(denied->nextSubkey(name));
    // The iterator is still alive here, yet nothing is open: its key was refused, so it has no
    // handle to hold.
    EXPECT_EQ(standin::regOpenKeys(), 0);
}

TEST_F(RegKeyTest, IteratorHoldsItsKeyUntilDestroyed) {
    standin::regCreateKey(HKEY_LOCAL_MACHINE, "Software\\Test\\One");
    RegKey key(kBase);
    SubkeyIterator* subkeys = key.subkeys("", HKEY_LOCAL_MACHINE);
    ValueIterator* values = key.values("", HKEY_LOCAL_MACHINE);
    // Each iterator opens a key of its own, even for the same path, hence two handles before
    // either has been asked for an entry.
    EXPECT_EQ(standin::regOpenKeys(), 2);
    delete subkeys;
    delete values;
    EXPECT_EQ(standin::regOpenKeys(), 0);
}

TEST_F(RegKeyTest, ValueWalk) {
    HKEY hklm = HKEY_LOCAL_MACHINE;
    const std::string longText(300, 'p');
    const std::string fits(254, 'f');           // 255 bytes with its zero
    const std::string unterminated(255, 'u');  // REG_BINARY filling the 255 bytes exactly
    standin::regSetString(hklm, kBase, "Path", "C:\\SHARE");
    standin::regSetString(hklm, kBase, "Long", longText.c_str());
    standin::regSetDword(hklm, kBase, "Number", 7);
    standin::regSetMultiString(hklm, kBase, "Lines", {"one", "two"});
    standin::regSetString(hklm, kBase, "Fits", fits.c_str());
    standin::regSetValue(hklm, kBase, "Raw", REG_BINARY, unterminated.data(), 255);
    // A subkey beside the values, which must not turn up in the value walk.
    standin::regCreateKey(hklm, "Software\\Test\\Sub");

    RegKey key(kBase);
    Owned<ValueIterator> it(key.values("", hklm));
    std::vector<std::pair<std::string, std::string>> seen;
    SharedString name, data;
    while (it->nextValueText(name, data)) seen.emplace_back(text(name), text(data));
    EXPECT_FALSE(it->nextValueText(name, data));
    // Each value whole, as readString gives it: a REG_SZ to its zero, any other type whole.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Path", "C:\\SHARE"},
        {"Long", longText},
        {"Number", std::string("\x07\0\0\0", 4)},
        {"Lines", std::string("one\0two\0\0", 9)},
        {"Fits", fits},
        {"Raw", unterminated},
    };
    // Compares order as well as content: values arrive in the order they were stored, and the long
    // one does not end the walk as an overlong subkey name does.
    EXPECT_EQ(seen, expected);
    // Reaching the end of the walk is not relied on to close the key, so the iterator is destroyed
    // before the handles are counted.
    it.reset();
    EXPECT_EQ(standin::regOpenKeys(), 0);

    // the whole of a long value is read again by name
    EXPECT_EQ(text(key.readString("", "Long", "", hklm)), longText);

    // The RegKey is a temporary that is gone at the end of this statement, while the iterator is
    // used on the next line. An iterator must therefore not refer back to the RegKey that made it.
    // For a missing key the iterator still exists and simply delivers nothing, so callers need no
    // separate check.
    Owned<ValueIterator> missing(RegKey("Software\\Missing").values("", hklm));
    EXPECT_FALSE(missing->nextValueText(name, data));
}

}  // namespace
