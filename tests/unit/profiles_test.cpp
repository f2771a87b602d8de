// The profile record and the two built-in profiles.
#include "profiles/profile.h"
#include "profiles/profile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string>

namespace {

const BuiltInProfileNames kBuiltInNames{1, 2};

class Profiles : public testsupport::Balanced<> {};

const char* const kNoFile = RAVELIN_SOURCE_DIR "/tests/fixtures/config/no-such-config.xml";

TEST_F(Profiles, BuiltInProfilesWithoutAFile) {
    SharedString defaultName = localComputerName();
    ProfileList list;
    defaultName = loadProfiles(list, defaultName, kNoFile, kBuiltInNames);
    ASSERT_EQ(list.size(), 2);
    // The two entries differ in two fields only: nameMessage is the index plus one, giving the 1
    // and 2 of kBuiltInNames in that order, and toCommandLine is set for index 1 alone.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Profile& p = list[i];
        EXPECT_TRUE(p.name.isEmpty());
        EXPECT_EQ(p.nameMessage, i + 1);
        EXPECT_EQ(p.toCommandLine, i == 1);
        EXPECT_EQ(text(p.pattern), "\\\\$1");
        EXPECT_EQ(p.whatList.size(), 0);
        EXPECT_EQ(p.toList.size(), 0);
        EXPECT_FALSE(p.quoteSpaces);
        EXPECT_FALSE(p.hasShares);
        EXPECT_EQ(p.elementIndex, -1);
        EXPECT_EQ(text(p.computerName), "HOST");
    }
}

TEST_F(Profiles, ComputerName) {
    struct {
        const char* label;
        const char* ansiName;  // null: the call fails
        const char* expected;
    } cases[] = {
        {"plain", "HOST", "HOST"},
        {"converted to OEM", "\xCF\xD1", "\x8F\x91"},
        {"empty", "", ""},
        {"fifteen bytes", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
        {"call fails", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops the name or the failure left by the row before, so that the rows do not depend on
        // their order.
        standin::reset();
        if (c.ansiName)
            standin::setComputerName(c.ansiName);
        else
            standin::failComputerName(true);
        EXPECT_EQ(text(localComputerName()), c.expected);
        Profile profile("Name", 3);
        // The constructor looks the name up by itself, and a failed lookup leaves the field empty
        // instead of stopping the construction.
        EXPECT_EQ(text(profile.computerName), c.expected);
        EXPECT_EQ(text(profile.name), "Name");
        EXPECT_EQ(profile.elementIndex, 3);
        EXPECT_TRUE(profile.pattern.isEmpty());
        EXPECT_FALSE(profile.toCommandLine || profile.quoteSpaces || profile.hasShares);
    }
}

TEST_F(Profiles, BuiltInsWithFailingComputerName) {
    standin::failComputerName(true);
    SharedString defaultName = localComputerName();
    ProfileList list;
    defaultName = loadProfiles(list, defaultName, kNoFile, kBuiltInNames);
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].computerName.isEmpty());
    EXPECT_TRUE(list[1].computerName.isEmpty());
}

TEST_F(Profiles, CopiesShareTexts) {
    Profile original("Name", -1);
    original.whatList.append("A");
    original.toList.append("B");
    Profile copy(original);
    // Equal block addresses show that the copy refers to the same storage. Comparing characters
    // would also pass for a deep copy.
    EXPECT_EQ(copy.name.block(), original.name.block());
    ASSERT_EQ(copy.whatList.size(), 1);
    EXPECT_EQ(copy.whatList[0].block(), original.whatList[0].block());
    EXPECT_EQ(text(copy.toList[0]), "B");
}

}  // namespace
