// Reading config.xml's profiles: every fixture of the shared table under both code page pairs,
// the start-up with the built-in profiles, and bad input made here.
#include "config_fixture_support.h"
#include "test_support.h"
#include "../fixtures/config/bad_inputs.h"

#include "core/owners.h"
#include "profiles/profile.h"
#include "profiles/profile.h"
#include "profiles/profile_file.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

// In the input's own namespace, where GoogleTest looks for it.
namespace badinput {
void PrintTo(const BadInput& input, std::ostream* os) { *os << input.label; }
}  // namespace badinput

namespace {

const BuiltInProfileNames kBuiltInNames{1, 2};

class ProfileFileFixtures
    : public testsupport::Balanced<::testing::TestWithParam<configfix::ExpectedFixture>> {};

void expectProfile(const Profile& actual, const configfix::ExpectedProfile& expected,
                   const std::string& ownName) {
    EXPECT_EQ(text(actual.name), expected.name);
    EXPECT_EQ(actual.toCommandLine, expected.toCommandLine);
    EXPECT_EQ(actual.quoteSpaces, expected.quoteSpaces);
    EXPECT_EQ(text(actual.pattern), expected.pattern);
    EXPECT_EQ(text(actual.computerName), expected.computerName ? expected.computerName : ownName);
    ASSERT_EQ(actual.whatList.size(), expected.ruleCount);
    ASSERT_EQ(actual.toList.size(), expected.ruleCount);
    for (int k = 0; k < expected.ruleCount; ++k) {
        EXPECT_EQ(text(actual.whatList[k]), expected.rules[k].what) << "rule " << k;
        EXPECT_EQ(text(actual.toList[k]), expected.rules[k].to) << "rule " << k;
    }
    EXPECT_EQ(actual.hasShares, expected.hasShares);
    EXPECT_EQ(actual.elementIndex, expected.elementIndex);
}

// Text from a file that config.xml names appears in no profile and in the computer name.
void expectNowhere(const ProfileList& list, const SharedString& defaultName, const char* outside) {
    auto holds = [outside](const SharedString& value) {
        return text(value).find(outside) != std::string::npos;
    };
    EXPECT_FALSE(holds(defaultName));
    for (int i = 0; i < list.size(); ++i) {
        const Profile& profile = list[i];
        EXPECT_FALSE(holds(profile.name) || holds(profile.pattern) ||
                     holds(profile.computerName))
            << "profile " << i;
        for (int k = 0; k < profile.whatList.size(); ++k)
            EXPECT_FALSE(holds(profile.whatList[k]) || holds(profile.toList[k])) << "rule " << k;
    }
}

TEST_P(ProfileFileFixtures, ReadsTheFixtureAsTheTableSays) {
    const configfix::ExpectedFixture& row = GetParam();
    standin::setCodePages(row.oemCodePage, row.ansiCodePage);
    {
        SharedString defaultName = localComputerName();
        const std::string ownName = text(defaultName);
        ASSERT_EQ(ownName, "HOST");
        ProfileList list;
        defaultName = readProfileFile(list, defaultName, configtest::fixturePath(row.file).c_str());

        EXPECT_EQ(standin::coInitializeCalls(), 1);
        EXPECT_EQ(text(defaultName),
                  row.defaultComputerName ? row.defaultComputerName : ownName);
        if (row.outside) expectNowhere(list, defaultName, row.outside);
        ASSERT_EQ(list.size(), row.profileCount);
        for (int i = 0; i < row.profileCount; ++i) {
            SCOPED_TRACE(i);
            expectProfile(list[i], row.profiles[i], ownName);
        }
    }
}

// The profiles' texts of the fixtures beyond ASCII as the UTF-16 road gives them, in UTF-8: the
// texts the fixtures were written from, whatever the code pages; nullptr where a text is ASCII.
struct ProfileTwin {
    const char* name;
    const char* pattern;
    const char* computerName;
    configfix::Rule rules[configfix::kMaxRules];
};
struct WideTwin {
    const char* file;
    const char* defaultComputerName;
    ProfileTwin profiles[configfix::kMaxProfiles];
};
const ProfileTwin kCyrillicTwin = {"Сеть°·", nullptr, nullptr, {{"Ё", "ё"}, {nullptr, nullptr}}};
const WideTwin kWideTwins[] = {
    {"computer_name_non_ascii.xml", "СЕРВЕР°",
     {{nullptr, nullptr, "УЗЕЛ·1", {}}, {nullptr, nullptr, "СЕРВЕР°", {}}}},
    {"enc_utf8.xml", nullptr, {kCyrillicTwin}},
    {"enc_utf8_bom.xml", nullptr, {kCyrillicTwin}},
    {"enc_utf16le_bom.xml", nullptr, {kCyrillicTwin}},
    {"enc_windows1251.xml", nullptr, {kCyrillicTwin}},
    {"enc_cp866.xml", nullptr, {kCyrillicTwin}},
    {"enc_windows1252.xml", nullptr, {{"Preis°·", nullptr, nullptr, {}}}},
    {"enc_iso88591.xml", nullptr, {{"Grad°·", nullptr, nullptr, {}}}},
};

const WideTwin* wideTwin(const char* file) {
    for (const WideTwin& twin : kWideTwins)
        if (std::string(twin.file) == file) return &twin;
    return nullptr;
}

// The same fixtures on the UTF-16 road: every ASCII text as on the byte road, every text beyond
// ASCII as its UTF-8 twin (a text beyond ASCII without one fails), and the same flags, rules'
// count and profiles' order.
TEST_P(ProfileFileFixtures, ReadsTheFixtureOnTheUtf16RoadAsOnTheByteRoad) {
    const configfix::ExpectedFixture& row = GetParam();
    const WideTwin* twin = wideTwin(row.file);
    standin::setCodePages(row.oemCodePage, row.ansiCodePage);
    {
        SharedString byteName = localComputerName();
        ProfileList bytes;
        byteName = readProfileFile(bytes, byteName, configtest::fixturePath(row.file).c_str());
        WideString wideName = localComputerName<WCHAR>();
        WideProfileList wide;
        WideString widePath = widetext::wide(configtest::fixturePath(row.file));
        wideName = readProfileFile(wide, wideName, widePath.data());
        auto same = [](const SharedString& b, const WideString& w, const char* utf8Twin) {
            EXPECT_EQ(widetext::utf8(w),
                      testsupport::shownOnRoad<WCHAR>(text(b).c_str(), utf8Twin));
        };
        same(byteName, wideName, twin ? twin->defaultComputerName : nullptr);
        ASSERT_EQ(wide.size(), bytes.size());
        for (int i = 0; i < bytes.size(); ++i) {
            SCOPED_TRACE(i);
            const ProfileTwin* texts =
                twin && i < configfix::kMaxProfiles ? &twin->profiles[i] : nullptr;
            same(bytes[i].name, wide[i].name, texts ? texts->name : nullptr);
            same(bytes[i].pattern, wide[i].pattern, texts ? texts->pattern : nullptr);
            same(bytes[i].computerName, wide[i].computerName,
                 texts ? texts->computerName : nullptr);
            EXPECT_EQ(wide[i].toCommandLine, bytes[i].toCommandLine);
            EXPECT_EQ(wide[i].quoteSpaces, bytes[i].quoteSpaces);
            EXPECT_EQ(wide[i].hasShares, bytes[i].hasShares);
            EXPECT_EQ(wide[i].elementIndex, bytes[i].elementIndex);
            ASSERT_EQ(wide[i].whatList.size(), bytes[i].whatList.size());
            for (int k = 0; k < bytes[i].whatList.size(); ++k) {
                const configfix::Rule* rule =
                    texts && k < configfix::kMaxRules ? &texts->rules[k] : nullptr;
                same(bytes[i].whatList[k], wide[i].whatList[k], rule ? rule->what : nullptr);
                same(bytes[i].toList[k], wide[i].toList[k], rule ? rule->to : nullptr);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileFileFixtures, ::testing::ValuesIn(configtest::allRows()),
                         [](const ::testing::TestParamInfo<configfix::ExpectedFixture>& info) {
                             return configtest::rowName(info.param);
                         });

class ProfileFile : public testsupport::Balanced<> {};

TEST_F(ProfileFile, MissingFileGivesNothingAndLeavesTheDefault) {
    SharedString defaultName = localComputerName();
    ProfileList list;
    defaultName = readProfileFile(list, defaultName, configtest::fixturePath("no-such-config.xml").c_str());
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(text(defaultName), "HOST");
    EXPECT_EQ(standin::coInitializeCalls(), 0);  // no file: COM is not started
}

TEST_F(ProfileFile, AppendsAfterTheBuiltInProfilesWhichKeepTheirComputerName) {
    SharedString defaultName = localComputerName();
    ProfileList list;
    defaultName = loadProfiles(list, defaultName, configtest::fixturePath("computer_names.xml").c_str(),
                 kBuiltInNames);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].nameMessage, 1);
    EXPECT_EQ(list[1].nameMessage, 2);
    EXPECT_EQ(text(list[0].computerName), "HOST");
    EXPECT_EQ(text(list[1].computerName), "HOST");
    EXPECT_EQ(text(list[2].computerName), "OTHER");
    EXPECT_EQ(text(list[3].computerName), "HOST2");
    EXPECT_EQ(text(defaultName), "HOST2");
}

TEST_F(ProfileFile, FailedComInitialisationIsNotUndone) {
    standin::failCoInitialize(true);
    SharedString defaultName = localComputerName();
    ProfileList list;
    defaultName = readProfileFile(list, defaultName, configtest::fixturePath("pattern.xml").c_str());
    EXPECT_EQ(standin::coInitializeCalls(), 1);
    EXPECT_EQ(standin::coUninitializeCalls(), 0);
    standin::reset();  // the counters of this case are checked above
}

TEST_F(ProfileFile, InnerComUseIsBalancedInsideAnOuterOne) {
    ComInitialization outer;
    ASSERT_EQ(outer.result(), S_OK);
    SharedString defaultName = localComputerName();
    ProfileList list;
    defaultName = readProfileFile(list, defaultName, configtest::fixturePath("pattern.xml").c_str());
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(standin::coUninitializeCalls(), 1);
}

TEST_F(ProfileFile, MissingNeededAttributeThrowsAndAppendsNothing) {
    XmlDocument document;
    ASSERT_TRUE(document.create());
    ASSERT_TRUE(document.load(configtest::fixturePath("second_lacks_quote_spaces.xml").c_str()));
    XmlNodeList elements = document.selectNodes("/profiles/profile");
    SharedString defaultName = localComputerName();
    ProfileList list;
    EXPECT_THROW(readProfile(list, defaultName, elements.item(1), 1), XmlError);
    EXPECT_EQ(list.size(), 0);
    readProfile(list, defaultName, elements.item(2), 2);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(text(list[0].name), "Third");
    EXPECT_EQ(list[0].elementIndex, 2);
}

// --- bad input, made here rather than kept in the repository ---

std::string tempFile(const std::string& bytes) {
    char name[] = "/tmp/ravelin-config-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    FILE* file = fdopen(fd, "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return name;
}

using badinput::BadInput;
using badinput::longAttributes;


class BadInputs : public testsupport::Balanced<::testing::TestWithParam<BadInput>> {};

// The address sanitizer's own call: drain its quarantine and give free memory back to the system.
extern "C" void __sanitizer_purge_allocator();

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKilobytes() {
    long kilobytes = -1;
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return kilobytes;
    char line[256];
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "VmRSS:", 6) == 0) kilobytes = atol(line + 6);
    fclose(status);
    return kilobytes;
}

// The process's peak is never lowered and earlier tests leave freed memory resident (the
// sanitizer's quarantine, the allocator's free lists), which a case could reuse unseen: give
// it back, start the peak again from what is resident now (Linux's clear_refs "5"), and return
// that, so a case's growth is its own whatever ran before it.
long startPeakAfresh() {
    __sanitizer_purge_allocator();
    FILE* refs = fopen("/proc/self/clear_refs", "w");
    bool reset = refs && fputs("5", refs) >= 0;
    if (refs && fclose(refs) != 0) reset = false;
    EXPECT_TRUE(reset) << "the peak resident set could not be reset";
    return residentKilobytes();
}

TEST_P(BadInputs, StartUpSurvivesWithTheBuiltInProfiles) {
    const BadInput& input = GetParam();
    const long residentAtStart = startPeakAfresh();
    ASSERT_GT(residentAtStart, 0);
    std::string path = tempFile(input.make());
    {
        SharedString defaultName = localComputerName();
        ProfileList list;
        defaultName = loadProfiles(list, defaultName, path.c_str(), kBuiltInNames);
        ASSERT_GE(list.size(), 2);
        EXPECT_EQ(list[0].nameMessage, 1);
        EXPECT_EQ(list[1].nameMessage, 2);
        EXPECT_EQ(list.size() - 2, input.fileProfiles);
        if (list.size() > 2) {
            EXPECT_EQ(list[list.size() - 1].elementIndex, list.size() - 3);
        }
        {
            XmlShareEnumerator source(path.c_str(), "/profiles/shares/share");
            uint32_t type;
            SharedString name, sharePath;
            int count = 0;
            while (source.next(type, name, sharePath)) ++count;
            EXPECT_EQ(count, input.globalShares);
        }
    }
    unlink(path.c_str());
    // The 10 MB file's tree takes some 200 MB, four times that with the sanitizers' shadow and
    // quarantine; an input that ran away would pass this by far.
    EXPECT_LT(peakKilobytes() - residentAtStart, 1536L * 1024);
}

INSTANTIATE_TEST_SUITE_P(Made, BadInputs, ::testing::ValuesIn(badinput::kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ProfileFile, LongAttributesArriveWhole) {
    std::string path = tempFile(longAttributes());
    {
        SharedString defaultName = localComputerName();
        ProfileList list;
        defaultName = readProfileFile(list, defaultName, path.c_str());
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].name.length(), 100000);
        EXPECT_EQ(list[0].pattern.length(), 100000);
        EXPECT_EQ(list[0].whatList[0].length(), 100000);
        EXPECT_EQ(list[0].computerName.length(), 100000);
        EXPECT_EQ(defaultName.length(), 100000);
        XmlShareEnumerator source(path.c_str(), "/profiles/shares/share");
        uint32_t type;
        SharedString name, sharePath;
        ASSERT_TRUE(source.next(type, name, sharePath));
        EXPECT_EQ(sharePath.length(), 100000);
    }
    unlink(path.c_str());
}

}  // namespace
