// Matching a path against the shares and writing the network path by a profile's rules.
#include "core/conversion_failure.h"
#include "core/version_record.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::BasicListedShares;
using testsupport::Share;
using testsupport::expectAppends;
using testsupport::expectConvertRaises;
using testsupport::ListedShares;
using testsupport::shownOnRoad;
using testsupport::textOf;
using testsupport::textOnRoad;
using testsupport::unitsOf;
using testsupport::unitsOnRoad;

// The converter of the road of C: bytes (OEM panel, ANSI shares) or UTF-16.
template <class C>
class ConverterOf : public testsupport::Balanced<> {
protected:
    void SetUp() override {
        Balanced::SetUp();
        converter = new BasicPathConverter<C>();
    }
    void TearDown() override {
        delete converter;
        Balanced::TearDown();
    }
    // The shares' texts: ANSI on the byte road, UTF-8 on the UTF-16 road.
    BasicListedShares<C>* install(std::vector<Share> shares, int throwAt = -1) {
        auto* source = new BasicListedShares<C>(std::move(shares), throwAt);
        converter->setEnumerator(Owned<BasicShareEnumerator<C>>(source));
        return source;
    }
    void setRules(bool hidden, bool special, bool firstMatch) {
        MatchRules rules;
        rules.allowHidden = hidden;
        rules.allowSpecial = special;
        rules.isFirstMatch = firstMatch;
        converter->setRules(rules, false);
    }
    // The share-relative path of a path as convert writes it: the folder up to its last
    // backslash, the rest as the item, a profile of "$1" alone without a computer name. The
    // path and the result as shownOnRoad has them (bytes, or UTF-8 on the UTF-16 road).
    bool matchPath(const std::string& path, std::string& relative) {
        size_t split = path.rfind('\\');
        split = split == std::string::npos ? 0 : split + 1;
        BasicProfile<C> bare(unitsOf<C>("Bare").c_str(), -1);
        bare.computerName = textOf<C>("");
        bare.pattern = textOf<C>("$1");
        BasicSharedString<C> result;
        bool converted = converter->convert(textOf<C>(path.substr(0, split)),
                                            unitsOf<C>(path.substr(split)).c_str(), bare,
                                            textOf<C>("\r\n"), result);
        relative = widetext::shown(result);
        return converted;
    }
    BasicPathConverter<C>* converter = nullptr;
};

// The byte road's own cases.
class Converter : public ConverterOf<char> {};

// The tables of both roads.
template <class C>
class Converters : public ConverterOf<C> {};
TYPED_TEST_SUITE(Converters, testsupport::CharacterTypes, testsupport::TypeNames);

// ---- Matching ----

// The UTF-16 road's texts of a case whose bytes are OEM or ANSI, in UTF-8.
struct MatchTwin {
    std::vector<Share> shares;
    const char* path = nullptr;
    const char* shortest = nullptr;
    const char* first = nullptr;
};

struct MatchCase {
    const char* label;
    std::vector<Share> shares;
    bool hidden;
    bool system;
    const char* path;
    bool found;
    const char* shortest;  // the winner when the shortest candidate wins
    const char* first;     // the winner with isFirstMatch
    const MatchTwin* wide = nullptr;  // nullptr: the case's texts are ASCII
};

// The shares of a case on the road of C: the table's, or on the UTF-16 road their twins.
template <class C>
std::vector<Share> sharesOnRoad(const std::vector<Share>& shares, const MatchTwin* twin) {
    if (sizeof(C) > 1 && twin) return twin->shares;
    for (const Share& share : shares)
        if (sizeof(C) > 1 && !testsupport::isAscii((share.name + share.path).c_str()))
            ADD_FAILURE() << "no UTF-8 twin of the share " << share.name;
    return shares;
}

const MatchTwin kCyrillicTwin = {{{0, "П", "c:\\п"}}, "C:\\П\\x", "П\\x", "П\\x"};

const std::vector<Share> kData = {{0, "DATA", "C:\\DATA"}};

const std::vector<MatchCase> kMatchCases = {
    {"below the share", kData, false, false, "C:\\DATA\\REPORTS\\MAY.DOC", true,
     "DATA\\REPORTS\\MAY.DOC", "DATA\\REPORTS\\MAY.DOC"},
    {"the share's folder", kData, false, false, "C:\\DATA", true, "DATA", "DATA"},
    {"the folder with a backslash", kData, false, false, "C:\\DATA\\", true, "DATA\\", "DATA\\"},
    {"not at a boundary", kData, false, false, "C:\\DATA2\\X", false, "", ""},
    {"shorter than the share", kData, false, false, "C:\\DAT", false, "", ""},
    {"other drive", kData, false, false, "D:\\DATA\\X", false, "", ""},
    {"share path with backslash, below", {{0, "DATA", "C:\\DATA\\"}}, false, false,
     "C:\\DATA\\X", true, "DATA\\X", "DATA\\X"},
    {"share path with backslash, folder with one", {{0, "DATA", "C:\\DATA\\"}}, false, false,
     "C:\\DATA\\", true, "DATA\\", "DATA\\"},
    {"share path with backslash, folder without", {{0, "DATA", "C:\\DATA\\"}}, false, false,
     "C:\\DATA", false, "", ""},
    {"root share, both options", {{0x80000000u, "C$", "C:\\"}}, true, true, "C:\\DATA\\X", true,
     "C$\\DATA\\X", "C$\\DATA\\X"},
    {"root share, special filtered", {{0x80000000u, "C$", "C:\\"}}, true, false, "C:\\DATA\\X",
     true, "", ""},
    {"root share, hidden filtered", {{0x80000000u, "C$", "C:\\"}}, false, true, "C:\\DATA\\X",
     true, "", ""},
    {"case of name and rest kept", {{0, "Data", "c:\\data"}}, false, false, "C:\\Data\\Sub\\x",
     true, "Data\\Sub\\x", "Data\\Sub\\x"},
    {"non-ASCII: ANSI share, OEM path", {{0, "\xCF", "c:\\\xEF"}}, false, false,
     "C:\\\x8F\\x", true, "\x8F\\x", "\x8F\\x", &kCyrillicTwin},
    {"deeper share wins", {{0, "DATA", "C:\\DATA"}, {0, "REP", "C:\\DATA\\REPORTS"}}, false,
     false, "C:\\DATA\\REPORTS\\MAY.DOC", true, "REP\\MAY.DOC", "DATA\\REPORTS\\MAY.DOC"},
    {"shorter name beats deeper", {{0, "D", "C:\\DATA"}, {0, "ALLREPORTS", "C:\\DATA\\REPORTS"}},
     false, false, "C:\\DATA\\REPORTS\\X", true, "D\\REPORTS\\X", "D\\REPORTS\\X"},
    {"shorter name beats deeper, delivered last",
     {{0, "ALLREPORTS", "C:\\DATA\\REPORTS"}, {0, "D", "C:\\DATA"}}, false, false,
     "C:\\DATA\\REPORTS\\X", true, "D\\REPORTS\\X", "ALLREPORTS\\X"},
    {"tie: first delivered", {{0, "ONE", "C:\\DATA"}, {0, "TWO", "C:\\DATA"}}, false, false,
     "C:\\DATA\\X", true, "ONE\\X", "ONE\\X"},
    {"tie: first delivered, reversed", {{0, "TWO", "C:\\DATA"}, {0, "ONE", "C:\\DATA"}}, false,
     false, "C:\\DATA\\X", true, "TWO\\X", "TWO\\X"},
    {"hidden only", {{0, "DATA$", "C:\\DATA"}}, false, false, "C:\\DATA\\X", true, "", ""},
    {"hidden allowed", {{0, "DATA$", "C:\\DATA"}}, true, false, "C:\\DATA\\X", true, "DATA$\\X",
     "DATA$\\X"},
    {"filtered share is no first match", {{0, "DATA$", "C:\\DATA"}, {0, "LONGER", "C:\\DATA"}},
     false, false, "C:\\DATA\\X", true, "LONGER\\X", "LONGER\\X"},
    {"special filtered", {{0x80000000u, "ADMIN", "C:\\DATA"}}, false, false, "C:\\DATA\\X", true,
     "", ""},
    {"special with other bits is not special", {{0x80000003u, "IPC", "C:\\DATA"}}, false, false,
     "C:\\DATA\\X", true, "IPC\\X", "IPC\\X"},
    {"empty path never matches", {{0, "EMPTY", ""}, {0, "DATA", "C:\\DATA"}}, false, false,
     "C:\\DATA\\X", true, "DATA\\X", "DATA\\X"},
    {"empty name on the item itself", {{0, "", "C:\\DATA\\X"}}, false, false, "C:\\DATA\\X",
     true, "", ""},
    {"no shares", {}, false, false, "C:\\DATA\\X", false, "", ""},
};

// found: a share contains the path, filtered or not; convert tells only whether one serves.
TYPED_TEST(Converters, MatchingTable) {
    typedef TypeParam C;
    for (bool firstMatch : {false, true}) {
        for (const MatchCase& c : kMatchCases) {
            SCOPED_TRACE(std::string(c.label) + (firstMatch ? " (first match)" : ""));
            BasicListedShares<C>* source = this->install(sharesOnRoad<C>(c.shares, c.wide));
            this->setRules(c.hidden, c.system, firstMatch);
            const std::string expected =
                firstMatch ? shownOnRoad<C>(c.first, c.wide ? c.wide->first : nullptr)
                           : shownOnRoad<C>(c.shortest, c.wide ? c.wide->shortest : nullptr);
            std::string relative;
            EXPECT_EQ(this->matchPath(shownOnRoad<C>(c.path, c.wide ? c.wide->path : nullptr),
                                      relative),
                      c.found && !expected.empty());
            EXPECT_EQ(relative, expected);
            // The whole pass ran, so the source has restarted.
            EXPECT_EQ(source->passes, 1);
            EXPECT_EQ(source->calls, static_cast<int>(c.shares.size()) + 1);
        }
    }
}

TEST_F(Converter, EverySearchSeesEveryShare) {
    for (bool firstMatch : {false, true}) {
        SCOPED_TRACE(firstMatch);
        ListedShares* source =
            install({{0, "DATA", "C:\\DATA"}, {0, "REP", "C:\\DATA\\REPORTS"}});
        setRules(false, false, firstMatch);
        std::string firstResult, again, relative;
        EXPECT_TRUE(matchPath("C:\\DATA\\REPORTS\\A", firstResult));
        EXPECT_TRUE(matchPath("C:\\DATA\\REPORTS\\A", again));
        EXPECT_EQ(again, firstResult);
        EXPECT_TRUE(matchPath("C:\\DATA\\B", relative));
        EXPECT_EQ(relative, "DATA\\B");
        // A failed search writes nothing.
        EXPECT_FALSE(matchPath("D:\\X", relative));
        EXPECT_EQ(relative, "");
        // The shares were read once, at the first search.
        EXPECT_EQ(source->passes, 1);
        EXPECT_EQ(source->calls, 3);
    }
}

TYPED_TEST(Converters, NetworkPathJoinsComputerAndMatch) {
    typedef TypeParam C;
    this->install({{0, "DATA", "C:\\DATA"}});
    const struct {
        const char* computerName;
        const char* item;
        bool converted;
        const char* expected;
    } cases[] = {
        {"HOST", "X", true, "HOST\\DATA\\X"},
        {"", "X", true, "DATA\\X"},
        {"HOST\\", "X", true, "HOST\\\\DATA\\X"},
    };
    BasicProfile<C> profile(unitsOnRoad<C>("Test").c_str(), -1);
    profile.pattern = textOnRoad<C>("$1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.computerName);
        profile.computerName = textOnRoad<C>(c.computerName);
        BasicSharedString<C> result;
        EXPECT_EQ(this->converter->convert(textOnRoad<C>("C:\\DATA"),
                                           unitsOnRoad<C>(c.item).c_str(), profile,
                                           textOnRoad<C>("\r\n"), result),
                  c.converted);
        EXPECT_EQ(widetext::shown(result), c.expected);
    }
    BasicSharedString<C> result;
    EXPECT_FALSE(this->converter->convert(textOnRoad<C>("D:\\OTHER"), unitsOnRoad<C>("X").c_str(),
                                          profile, textOnRoad<C>("\r\n"), result));
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(Converter, ConstructionReadsNameAndVersion) {
    EXPECT_EQ(text(localComputerName()), "HOST");
    versionRecord() = OSVERSIONINFOA();
    PathConverter filling;
    EXPECT_EQ(versionRecord().dwOSVersionInfoSize, 148u);
    EXPECT_EQ(platformId(), 2u);
    standin::setPlatform(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
    PathConverter later;  // a filled record stays as it is
    EXPECT_EQ(platformId(), 2u);
    EXPECT_FALSE(converter->rules().allowHidden || converter->rules().allowSpecial ||
                 converter->rules().isFirstMatch || converter->usesAdminShare());
    EXPECT_EQ(converter->currentEnumerator(), nullptr);

    standin::setComputerName("\xCF\xD1");  // ANSI, arrives in OEM
    EXPECT_EQ(text(localComputerName()), "\x8F\x91");
    standin::failComputerName(true);
    EXPECT_TRUE(localComputerName().isEmpty());
}

// ---- Converting ----

struct ProfileSetup {
    const char* computerName = "HOST";
    std::vector<std::pair<const char*, const char*>> rules;
    const char* pattern = "\\\\$1";
    bool quoteSpaces = false;
};

struct ConvertCase {
    const char* label;
    const char* folder;
    const char* item;  // may be null
    ProfileSetup profile;
    std::vector<Share> shares;
    std::vector<std::pair<const char*, std::string>> devices;
    bool converted;
    const char* expected;  // the result when it started empty
};

ProfileSetup withName(const char* name) {
    ProfileSetup p;
    p.computerName = name;
    return p;
}
ProfileSetup withRules(std::vector<std::pair<const char*, const char*>> rules,
                       const char* computerName = "HOST") {
    ProfileSetup p;
    p.rules = std::move(rules);
    p.computerName = computerName;
    return p;
}
ProfileSetup withPattern(const char* pattern, const char* computerName = "HOST") {
    ProfileSetup p;
    p.pattern = pattern;
    p.computerName = computerName;
    return p;
}
ProfileSetup quoting() {
    ProfileSetup p;
    p.quoteSpaces = true;
    return p;
}

const std::vector<ConvertCase> kConvertCases = {
    {"item in a shared folder", "C:\\DATA", "MAY.DOC", {}, kData, {}, true,
     "\\\\HOST\\DATA\\MAY.DOC"},
    {"the folder itself", "C:\\DATA\\REPORTS", "", {}, kData, {}, true,
     "\\\\HOST\\DATA\\REPORTS\\"},
    {"null item name", "C:\\DATA\\REPORTS", nullptr, {}, kData, {}, true,
     "\\\\HOST\\DATA\\REPORTS\\"},
    {"folder with its own backslash", "C:\\DATA\\", "MAY.DOC", {}, kData, {}, true,
     "\\\\HOST\\DATA\\MAY.DOC"},
    {"root folder", "C:\\", "DATA", {}, kData, {}, true, "\\\\HOST\\DATA"},
    {"SUBST folder", "S:\\REPORTS", "MAY.DOC", {}, kData, {{"S:", "\\??\\C:\\DATA"}}, true,
     "\\\\HOST\\DATA\\REPORTS\\MAY.DOC"},
    {"SUBST root", "S:\\", "MAY.DOC", {}, kData, {{"S:", "\\??\\C:\\DATA"}}, true,
     "\\\\HOST\\DATA\\MAY.DOC"},
    {"SUBST for a root", "R:\\DATA", "MAY.DOC", {}, kData, {{"R:", "\\??\\C:\\"}}, true,
     "\\\\HOST\\DATA\\MAY.DOC"},
    {"SUBST for a folder with a backslash", "S:\\REPORTS", "X", {}, kData,
     {{"S:", "\\??\\C:\\DATA\\"}}, true, "\\\\HOST\\DATA\\REPORTS\\X"},
    {"drive that is no SUBST", "C:\\DATA", "MAY.DOC", {}, kData,
     {{"C:", "\\Device\\HarddiskVolume1"}}, true, "\\\\HOST\\DATA\\MAY.DOC"},
    {"no containing share", "D:\\DATA", "MAY.DOC", {}, kData, {}, false, ""},
    {"empty computer name", "C:\\DATA", "MAY.DOC", withName(""), kData, {}, true,
     "\\\\DATA\\MAY.DOC"},
    {"other computer name", "C:\\DATA", "MAY.DOC", withName("OTHER"), kData, {}, true,
     "\\\\OTHER\\DATA\\MAY.DOC"},
    {"quoting a space", "C:\\DATA", "MAY 2.DOC", quoting(), kData, {}, true,
     "\"\\\\HOST\\DATA\\MAY 2.DOC\""},
    {"quoting without a space", "C:\\DATA", "MAY.DOC", quoting(), kData, {}, true,
     "\\\\HOST\\DATA\\MAY.DOC"},
    {"rule before the pattern", "C:\\DATA", "MAY.DOC", withRules({{"\\", "/"}}), kData, {}, true,
     "\\\\HOST/DATA/MAY.DOC"},
    {"rules in order, case-sensitive", "C:\\DATA", "AaBb.DOC",
     withRules({{"A", "B"}, {"B", "C"}}), kData, {}, true, "\\\\HOST\\DCTC\\CaCb.DOC"},
    {"rule with empty what", "C:\\DATA", "MAY.DOC", withRules({{"", "X"}}), kData, {}, true,
     "\\\\HOST\\DATA\\MAY.DOC"},
    {"rules empty the text", "C:\\DATA", "MAY.DOC", withRules({{"DATA\\MAY.DOC", ""}}, ""),
     kData, {}, true, "\\\\"},
    {"rules empty the text, no pattern", "C:\\DATA", "MAY.DOC",
     [] {
         ProfileSetup p = withRules({{"DATA\\MAY.DOC", ""}}, "");
         p.pattern = "";
         return p;
     }(),
     kData, {}, true, ""},
    {"no pattern", "C:\\DATA", "MAY.DOC", withPattern(""), kData, {}, true,
     "HOST\\DATA\\MAY.DOC"},
    {"pattern without $1", "C:\\DATA", "MAY.DOC", withPattern("fixed"), kData, {}, true,
     "fixed"},
    {"pattern with $1 twice", "C:\\DATA", "MAY.DOC", withPattern("$1|$1"), kData, {}, true,
     "HOST\\DATA\\MAY.DOC|HOST\\DATA\\MAY.DOC"},
    {"computer name holding $1", "C:\\DATA", "MAY.DOC", withName("H$1"), kData, {}, true,
     "\\\\H$1\\DATA\\MAY.DOC"},
    {"hidden share only", "C:\\DATA", "MAY.DOC", {}, {{0, "DATA$", "C:\\DATA"}}, {}, false,
     ""},
    {"share-relative path empty", "C:\\DATA", "MAY.DOC", {}, {{0, "", "C:\\DATA\\MAY.DOC"}}, {},
     false, ""},
};

// The cases' texts are ASCII: the same on both roads.
TYPED_TEST(Converters, ConvertTable) {
    typedef TypeParam C;
    for (const ConvertCase& c : kConvertCases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        for (const auto& device : c.devices) standin::setDosDevice(device.first, device.second);
        BasicListedShares<C>* source = this->install(sharesOnRoad<C>(c.shares, nullptr));
        BasicProfile<C> profile(unitsOnRoad<C>("Test").c_str(), -1);
        profile.computerName = textOnRoad<C>(c.profile.computerName);
        profile.pattern = textOnRoad<C>(c.profile.pattern);
        profile.quoteSpaces = c.profile.quoteSpaces;
        for (const auto& rule : c.profile.rules) {
            profile.whatList.append(textOnRoad<C>(rule.first));
            profile.toList.append(textOnRoad<C>(rule.second));
        }
        const BasicSharedString<C> folder = textOnRoad<C>(c.folder);
        const std::basic_string<C> item = unitsOnRoad<C>(c.item);
        const C* itemName = c.item ? item.c_str() : nullptr;
        const std::string expected = shownOnRoad<C>(c.expected);
        BasicSharedString<C> result;
        EXPECT_EQ(
            this->converter->convert(folder, itemName, profile, textOnRoad<C>("\r\n"), result),
            c.converted);
        EXPECT_EQ(widetext::shown(result), expected);
        expectAppends(*this->converter, folder, itemName, profile, "\r\n", c.converted, expected);
        EXPECT_EQ(source->passes, 1);  // both items matched against one reading
    }
}

TYPED_TEST(Converters, FoldersThatAreNoDrivePath) {
    typedef TypeParam C;
    this->install(kData);
    BasicProfile<C> profile(unitsOnRoad<C>("Test").c_str(), -1);
    const struct {
        const char* folder;
        const char* wide;  // the UTF-8 twin of an OEM folder
        bool byteOnly;
    } cases[] = {
        {"", nullptr, false},
        {"C", nullptr, false},
        // The UTF-16 road takes \\?\C:\... for C:\..., a drive-letter path.
        {"\\\\?\\C:\\DATA", nullptr, true},
        {"1:\\DATA", nullptr, false},
        {"\xC3:\\DATA", "├:\\DATA", false},
        {"CD\\X", nullptr, false},
    };
    // A device path is none; a UNC folder is a network path already.
    for (const auto& c : cases) {
        if (sizeof(C) > 1 && c.byteOnly) continue;
        SCOPED_TRACE(c.folder);
        expectConvertRaises(*this->converter, textOnRoad<C>(c.folder, c.wide),
                            unitsOnRoad<C>("X").c_str(), profile, kNotLocalPath);
    }
    EXPECT_EQ(standin::dosDeviceCalls(), 0);
}

TEST_F(Converter, ByteBetweenZAndAIsADrive) {
    install({{0, "ODD", "[:\\"}});
    Profile profile("Test", -1);
    profile.pattern = "\\\\$1";
    SharedString result;
    EXPECT_TRUE(converter->convert("[:\\DIR", "X", profile, "\r\n", result));
    EXPECT_EQ(text(result), "\\\\HOST\\ODD\\DIR\\X");
}

TEST_F(Converter, SeparatorOnlyBetweenSuccesses) {
    install(kData);
    Profile profile("Test", -1);
    profile.pattern = "\\\\$1";
    SharedString result;
    EXPECT_TRUE(converter->convert("C:\\DATA", "A", profile, "\r\n", result));
    EXPECT_FALSE(converter->convert("D:\\OTHER", "B", profile, "\r\n", result));
    EXPECT_TRUE(converter->convert("C:\\DATA", "C", profile, "\r\n", result));
    EXPECT_EQ(text(result), "\\\\HOST\\DATA\\A\r\n\\\\HOST\\DATA\\C");
    EXPECT_TRUE(converter->convert("C:\\DATA", "D", profile, " ", result));
    EXPECT_EQ(text(result), "\\\\HOST\\DATA\\A\r\n\\\\HOST\\DATA\\C \\\\HOST\\DATA\\D");
}

TEST_F(Converter, FailingShareSourceRaisesShareEnum) {
    Profile profile("Test", -1);
    for (int throwAt : {0, 1, 2}) {
        SCOPED_TRACE(throwAt);
        install({{0, "DATA", "C:\\DATA"}, {0, "OTHER", "C:\\OTHER"}}, throwAt);
        expectConvertRaises(*converter, "C:\\DATA", "X", profile, kShareListFailed);
    }
}

TEST_F(Converter, NewEnumeratorReplacesTheOld) {
    install(kData);
    ListedShares* second = install({{0, "NEW", "C:\\DATA"}});
    EXPECT_EQ(converter->currentEnumerator(), second);
    std::string relative;
    EXPECT_TRUE(matchPath("C:\\DATA\\X", relative));
    EXPECT_EQ(relative, "NEW\\X");
    converter->setEnumerator(Owned<ShareEnumerator>());
    EXPECT_EQ(converter->currentEnumerator(), nullptr);
}

}  // namespace
