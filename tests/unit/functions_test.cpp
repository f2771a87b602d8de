// Drive resolution, the drive-letter test and replacing every occurrence of a text.
#include "functions/functions.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string>
#include <vector>

namespace {

class DriveResolution : public testsupport::Balanced<> {};

struct DriveCase {
    const char* label;
    std::string targets;  // the raw answer for S:; empty: the letter is not defined
    std::string expected;
};

TEST_F(DriveResolution, TargetForms) {
    const std::vector<DriveCase> cases = {
        {"prefixed folder", "\\??\\C:\\WORK", "C:\\WORK"},
        {"prefixed root", "\\??\\C:\\", "C:\\"},
        {"prefix taken whatever follows", "\\??\\UNC\\SRV\\X", "UNC\\SRV\\X"},
        {"prefix alone", "\\??\\", ""},
        {"only the first mapping", std::string("\\??\\C:\\NEW\0\\??\\C:\\OLD", 21), "C:\\NEW"},
        {"device name", "\\Device\\HarddiskVolume1", ""},
        {"direct drive path", "B:\\DIR", "B:\\DIR"},
        {"direct, lower-case letter", "z:\\DIR", "z:\\DIR"},
        {"direct, byte between Z and a", "[:\\DIR", "[:\\DIR"},
        {"direct, byte after z", "{:\\DIR", ""},
        {"direct, byte before A", "@:\\DIR", ""},
        {"direct, byte from 0x80", "\xC0:\\DIR", ""},
        {"no colon", "BX\\DIR", ""},
        {"one byte", "B", ""},
        {"two bytes", "B:", "B:"},
        {"not defined", "", ""},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        if (!c.targets.empty()) standin::setDosDevice("S:", c.targets);
        EXPECT_EQ(text(resolveDrive("S:")), c.expected);
        EXPECT_EQ(standin::dosDeviceBufferSizes(), std::vector<DWORD>{255});
    }
}

TEST_F(DriveResolution, QueryFailureGivesEmpty) {
    standin::failDosDevice("S:", ERROR_ACCESS_DENIED);
    EXPECT_TRUE(resolveDrive("S:").isEmpty());
    EXPECT_EQ(standin::dosDeviceCalls(), 1);
}

TEST_F(DriveResolution, LongTargetsDoubleTheBuffer) {
    struct {
        size_t folderLength;
        std::vector<DWORD> sizes;
    } cases[] = {
        {240, {255}},
        {300, {255, 510}},
        {1000, {255, 510, 1020}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folderLength);
        standin::reset();
        std::string folder = "C:\\" + std::string(c.folderLength - 3, 'D');
        standin::setDosDevice("S:", "\\??\\" + folder);
        EXPECT_EQ(text(resolveDrive("S:")), folder);
        EXPECT_EQ(standin::dosDeviceBufferSizes(), c.sizes);
    }
}

TEST_F(DriveResolution, TargetArrivesInOem) {
    // cp1251 0xCF and cp866 0x8F are both the letter PE.
    standin::setDosDevice("S:", "\\??\\C:\\\xCF");
    EXPECT_EQ(text(resolveDrive("S:")), "C:\\\x8F");
    standin::setDosDevice("T:", "D:\\\xCF");
    EXPECT_EQ(text(resolveDrive("T:")), "D:\\\x8F");
}

TEST_F(DriveResolution, ResolvesOneLevelOnly) {
    standin::setDosDevice("S:", "\\??\\T:\\INNER");
    standin::setDosDevice("T:", "\\??\\C:\\REAL");
    EXPECT_EQ(text(resolveDrive("S:")), "T:\\INNER");
    EXPECT_EQ(standin::dosDeviceCalls(), 1);
}

TEST(DriveResolutionDeathTest, PreconditionsAreAsserted) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#endif
    EXPECT_DEATH(resolveDrive("C:\\"), "strlen\\(device\\) == 2");
    EXPECT_DEATH(resolveDrive("CX"), "device\\[1\\] == ':'");
}

TEST(DriveLetterPath, SignedByteAndColon) {
    struct {
        const char* path;
        bool expected;
    } cases[] = {
        {"C:\\DATA", true}, {"C:", true},     {"a:\\", true},    {"z:", true},
        {"Z:", true},       {"[:", true},     {"`:", true},      {"@:", false},
        {"{:", false},      {"\x80:", false}, {"\xFF:", false},  {"C", false},
        {"", false},        {"CD", false},    {"\\\\SRV\\X", false}, {"1:", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isDriveLetterPath(SharedString(c.path)), c.expected);
    }
}

TEST(ReplaceAll, NonOverlappingAndNeverRescanned) {
    struct {
        const char* text;
        const char* what;
        const char* to;
        const char* expected;
    } cases[] = {
        {"a\\b\\c", "\\", "/", "a/b/c"},
        {"aaa", "aa", "b", "ba"},
        {"aXa", "a", "aa", "aaXaa"},          // a replacement is not scanned again
        {"aab", "ab", "b", "ab"},             // nor is what the replacement forms
        {"Aa", "a", "b", "Ab"},               // case-sensitive
        {"abc", "", "X", "abc"},              // empty what changes nothing
        {"abc", "abc", "", ""},
        {"abc", "abcd", "X", "abc"},
        {"", "a", "X", ""},
        {"$1-$1", "$1", "x$1", "x$1-x$1"},
        {"tail", "il", "IL", "taIL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" / ") + c.what);
        EXPECT_EQ(text(replaceAll(c.text, c.what, c.to)), c.expected);
    }
}

}  // namespace
