// config.xml through the real XML component: the profiles and share passes of every fixture
// of the shared table for this machine's code pages, COM's lifetime, the start-up with the
// built-in profiles, and bad input made here.
#include "../common/shared_text.h"
#include "../fixtures/config/bad_inputs.h"
#include "../fixtures/config/expectations.h"
#include "core/owners.h"
#include "enumerators/xml_share_enumerator.h"
#include "profiles/profile.h"
#include "profiles/profile.h"
#include "profiles/profile_file.h"
#include "support/wine_check.h"

#include <objbase.h>

#include <memory>
#include <string>

namespace {

// The fixture folder as the Windows programs see the build machine's files.
std::string fixturePath(const char* file) {
    std::string path = std::string("Z:") + RAVELIN_SOURCE_DIR + "/tests/fixtures/config/" + file;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

const BuiltInProfileNames kBuiltInNames{1, 2};

// COM is not left initialised on this thread: a new initialisation is the first again.
bool comIsOff() {
    ComInitialization probe;
    return probe.result() == S_OK;
}

XmlShareEnumerator* makeSource(const std::string& path, int profileIndex) {
    if (profileIndex < 0) return new XmlShareEnumerator(path.c_str(), "/profiles/shares/share");
    return new XmlShareEnumerator(path.c_str(), "/profiles/profile", profileIndex, "shares/share");
}

bool holds(const SharedString& value, const char* outside) {
    return outside && text(value).find(outside) != std::string::npos;
}

// One pass: the expected shares in order, then the end, or the error that repeats. No share
// holds text from outside the file (outside, or nullptr).
void checkPass(ShareEnumerator& source, const configfix::ExpectedShareSet& set, bool refused,
               const char* outside) {
    int count = refused ? 0 : set.count;
    bool fails = !refused && set.failsAfter;
    uint32_t type = 7;
    SharedString name, path;
    for (int i = 0; i < count; ++i) {
        SCOPE("share %d", i);
        bool more = false;
        try {
            more = source.next(type, name, path);
        } catch (const XmlError&) {
            CHECK(!"next raised an error");
        }
        REQUIRE(more);
        CHECK(!holds(name, outside) && !holds(path, outside));
        CHECK_EQ_INT(type, 0);
        CHECK_EQ_STR(text(name), set.shares[i].name);
        CHECK_EQ_STR(text(path), set.shares[i].path);
    }
    for (int again = 0; again < (fails ? 2 : 1); ++again) {
        bool raised = false, more = true;
        try {
            more = source.next(type, name, path);
        } catch (const XmlError&) {
            raised = true;
        }
        if (fails) {
            CHECK(raised);
        } else {
            CHECK(!raised);
            CHECK(!more);
            CHECK(!holds(name, outside) && !holds(path, outside));
        }
    }
}

void checkProfile(const Profile& actual, const configfix::ExpectedProfile& expected,
                  const std::string& ownName) {
    CHECK_EQ_STR(text(actual.name), expected.name);
    CHECK_EQ_INT(actual.toCommandLine, expected.toCommandLine);
    CHECK_EQ_INT(actual.quoteSpaces, expected.quoteSpaces);
    CHECK_EQ_STR(text(actual.pattern), expected.pattern);
    CHECK_EQ_STR(text(actual.computerName),
                 expected.computerName ? std::string(expected.computerName) : ownName);
    REQUIRE(actual.whatList.size() == expected.ruleCount);
    REQUIRE(actual.toList.size() == expected.ruleCount);
    for (int k = 0; k < expected.ruleCount; ++k) {
        SCOPE("rule %d", k);
        CHECK_EQ_STR(text(actual.whatList[k]), expected.rules[k].what);
        CHECK_EQ_STR(text(actual.toList[k]), expected.rules[k].to);
    }
    CHECK_EQ_INT(actual.hasShares, expected.hasShares);
    CHECK_EQ_INT(actual.elementIndex, expected.elementIndex);
}

TEST_CASE(fixture_table) {
    int rows = 0;
    for (int f = 0; f < configfix::kFixtureCount; ++f) {
        const configfix::ExpectedFixture& row = configfix::kFixtures[f];
        if (row.oemCodePage != GetOEMCP() || row.ansiCodePage != GetACP()) continue;
        ++rows;
        SCOPE("%s", row.file);
        const std::string path = fixturePath(row.file);
        // Wine's component refuses the file: nothing comes of it, and nothing breaks.
        const bool refused = row.wineLacksEncoding;
        {
            SharedString defaultName = localComputerName();
            const std::string ownName = wc::computerName(CP_OEMCP);
            ProfileList list;
            defaultName = readProfileFile(list, defaultName, path.c_str());
            CHECK(comIsOff());
            CHECK_EQ_STR(text(defaultName),
                         row.defaultComputerName && !refused ? std::string(row.defaultComputerName)
                                                             : ownName);
            CHECK(!holds(defaultName, row.outside));
            for (int i = 0; i < list.size(); ++i) {
                SCOPE("profile %d", i);
                const Profile& profile = list[i];
                CHECK(!holds(profile.name, row.outside) && !holds(profile.pattern, row.outside) &&
                      !holds(profile.computerName, row.outside));
                for (int k = 0; k < profile.whatList.size(); ++k)
                    CHECK(!holds(profile.whatList[k], row.outside) &&
                          !holds(profile.toList[k], row.outside));
            }
            CHECK_EQ_INT(list.size(), refused ? 0 : row.profileCount);
            for (int i = 0; i < list.size() && i < row.profileCount; ++i) {
                SCOPE("profile %d", i);
                checkProfile(list[i], row.profiles[i], ownName);
            }
        }
        for (int s = 0; s < row.shareSetCount; ++s) {
            const configfix::ExpectedShareSet& set = row.shareSets[s];
            SCOPE("shares of profile index %d", set.profileIndex);
            std::unique_ptr<XmlShareEnumerator> source(makeSource(path, set.profileIndex));
            checkPass(*source, set, refused, row.outside);
            if (!set.failsAfter) checkPass(*source, set, refused, row.outside);  // the same again
        }
        CHECK(comIsOff());
    }
    CHECK(rows > 0);  // the table has rows for this machine's code pages
}

TEST_CASE(com_lives_as_long_as_the_source) {
    {
        XmlShareEnumerator source(fixturePath("shares.xml").c_str(), "/profiles/shares/share");
        ComInitialization inner;
        CHECK_EQ_INT(inner.result(), S_FALSE);  // already initialised by the source
    }
    CHECK(comIsOff());
}

TEST_CASE(missing_file) {
    const std::string path = fixturePath("no-such-config.xml");
    SharedString defaultName = localComputerName();
    const std::string ownName = wc::computerName(CP_OEMCP);
    REQUIRE(!ownName.empty());
    ProfileList list;
    defaultName = readProfileFile(list, defaultName, path.c_str());
    CHECK_EQ_INT(list.size(), 0);
    CHECK_EQ_STR(text(defaultName), ownName);
    XmlShareEnumerator global(path.c_str(), "/profiles/shares/share");
    XmlShareEnumerator own(path.c_str(), "/profiles/profile", 0, "shares/share");
    uint32_t type = 7;
    SharedString name, sharePath;
    CHECK(!global.next(type, name, sharePath));
    CHECK(!own.next(type, name, sharePath));
    CHECK_EQ_INT(type, 0);
}

TEST_CASE(built_in_profiles_keep_this_computers_name) {
    SharedString defaultName = localComputerName();
    const std::string ownName = wc::computerName(CP_OEMCP);
    REQUIRE(!ownName.empty());
    CHECK_EQ_STR(text(defaultName), ownName);
    ProfileList list;
    defaultName = loadProfiles(list, defaultName, fixturePath("computer_names.xml").c_str(), kBuiltInNames);
    REQUIRE(list.size() == 4);
    CHECK(list[0].nameMessage == 1);
    CHECK(list[1].nameMessage == 2);
    CHECK_EQ_STR(text(list[0].computerName), ownName);
    CHECK_EQ_STR(text(list[1].computerName), ownName);
    CHECK_EQ_STR(text(list[2].computerName), "OTHER");
    CHECK_EQ_STR(text(list[3].computerName), "HOST2");
}

// --- bad input, made here rather than kept in the repository ---

using badinput::BadInput;
using badinput::longAttributes;

TEST_CASE(bad_input_leaves_the_built_in_profiles) {
    const std::string folder = wc::makeTempDir();
    for (const BadInput& input : badinput::kBadInputs) {
        SCOPE("%s", input.label);
        const std::string path = folder + "\\" + input.label + ".xml";
        REQUIRE(wc::writeFile(path, input.make()));
        SharedString defaultName = localComputerName();
        ProfileList list;
        defaultName = loadProfiles(list, defaultName, path.c_str(), kBuiltInNames);
        CHECK(comIsOff());
        REQUIRE(list.size() >= 2);
        CHECK(list[0].nameMessage == 1);
        CHECK(list[1].nameMessage == 2);
        CHECK_EQ_INT(list.size() - 2, input.fileProfiles);
        if (list.size() > 2) CHECK_EQ_INT(list[list.size() - 1].elementIndex, list.size() - 3);
        if (input.fileProfiles == 1 && list.size() == 3 && input.make == longAttributes) {
            CHECK_EQ_INT(list[2].name.length(), 100000);
            CHECK_EQ_INT(list[2].pattern.length(), 100000);
            CHECK_EQ_INT(defaultName.length(), 100000);
        }
        XmlShareEnumerator source(path.c_str(), "/profiles/shares/share");
        uint32_t type;
        SharedString name, sharePath;
        int count = 0;
        try {
            while (source.next(type, name, sharePath)) ++count;
        } catch (const XmlError&) {
            CHECK(!"next raised an error");
        }
        CHECK_EQ_INT(count, input.globalShares);
    }
}

}  // namespace
