// The XML share source: the share passes of the fixture table in both forms and on both roads,
// restarting, COM's lifetime and a file that changes under a living source.
#include "config_fixture_support.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace {

class XmlShares : public testsupport::Balanced<> {};

class XmlShareFixtures
    : public testsupport::Balanced<::testing::TestWithParam<configfix::ExpectedFixture>> {};

// The shares of the fixtures beyond ASCII as the UTF-16 road gives them, in UTF-8: the texts
// the fixtures were written from, whatever the code pages.
struct WideTwin {
    const char* file;
    int profileIndex;
    configfix::ExpectedShare shares[configfix::kMaxShares];
};
const WideTwin kWideTwins[] = {
    {"enc_utf8.xml", -1, {{"Общий", "C:\\Данные°\\中"}}},
    {"enc_utf8_bom.xml", -1, {{"Общий", "C:\\Данные°\\中"}}},
    {"enc_utf16le_bom.xml", -1, {{"Общий", "C:\\Данные°\\中"}}},
    {"enc_windows1251.xml", -1, {{"Общий", "C:\\Данные°\\中"}}},
    {"enc_cp866.xml", -1, {{"Общий", "C:\\Данные°\\中"}}},
    {"enc_windows1252.xml", -1, {{"Euro€", "C:\\Preis€±µ§"}}},
    {"enc_iso88591.xml", -1, {{"Grad°", "C:\\Grad°±µ§«»"}}},
};

const configfix::ExpectedShare* wideTwins(const char* file, int profileIndex) {
    for (const WideTwin& twin : kWideTwins)
        if (std::string(twin.file) == file && twin.profileIndex == profileIndex) return twin.shares;
    return nullptr;
}

// Two passes of every share set of the row on the road of C, under the row's code pages.
template <class C>
void expectTwoPasses(const configfix::ExpectedFixture& row) {
    standin::setCodePages(row.oemCodePage, row.ansiCodePage);
    for (int s = 0; s < row.shareSetCount; ++s) {
        const configfix::ExpectedShareSet& set = row.shareSets[s];
        SCOPED_TRACE("profile index " + std::to_string(set.profileIndex));
        const configfix::ExpectedShare* twins =
            sizeof(C) > 1 ? wideTwins(row.file, set.profileIndex) : nullptr;
        std::unique_ptr<BasicXmlShareEnumerator<C>> source(
            configtest::makeSource<C>(configtest::fixturePath(row.file), set.profileIndex));
        configtest::expectPass(*source, set, row.outside, twins);
        if (!set.failsAfter)
            configtest::expectPass(*source, set, row.outside, twins);  // the same again
    }
}

TEST_P(XmlShareFixtures, TwoPassesGiveTheTablesShares) { expectTwoPasses<char>(GetParam()); }

TEST_P(XmlShareFixtures, TwoPassesGiveTheTablesSharesOnTheUtf16Road) {
    expectTwoPasses<WCHAR>(GetParam());
}

std::vector<configfix::ExpectedFixture> rowsWithShares() {
    std::vector<configfix::ExpectedFixture> rows;
    for (const configfix::ExpectedFixture& row : configtest::allRows())
        if (row.shareSetCount > 0) rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, XmlShareFixtures, ::testing::ValuesIn(rowsWithShares()),
                         [](const ::testing::TestParamInfo<configfix::ExpectedFixture>& info) {
                             return configtest::rowName(info.param);
                         });

TEST_F(XmlShares, ComLivesAsLongAsTheSource) {
    {
        XmlShareEnumerator source(configtest::fixturePath("shares.xml").c_str(),
                                  "/profiles/shares/share");
        EXPECT_EQ(standin::coInitializeCalls(), 1);
        EXPECT_EQ(standin::coUninitializeCalls(), 0);
    }
    EXPECT_EQ(standin::coUninitializeCalls(), 1);
}

TEST_F(XmlShares, FailedComInitialisationIsNotUndone) {
    standin::failCoInitialize(true);
    {
        XmlShareEnumerator source(configtest::fixturePath("shares.xml").c_str(),
                                  "/profiles/shares/share");
        uint32_t type;
        SharedString name, path;
        while (source.next(type, name, path)) {
        }
    }
    EXPECT_EQ(standin::coInitializeCalls(), 1);
    EXPECT_EQ(standin::coUninitializeCalls(), 0);
    standin::reset();  // the counters of this case are checked above
}

TEST_F(XmlShares, NoFileOrNoElementGivesEmptyPasses) {
    const std::string missing = configtest::fixturePath("no-such-config.xml");
    const std::string shares = configtest::fixturePath("shares.xml");
    std::unique_ptr<XmlShareEnumerator> sources[] = {
        std::unique_ptr<XmlShareEnumerator>(configtest::makeSource(missing, -1)),
        std::unique_ptr<XmlShareEnumerator>(configtest::makeSource(missing, 0)),
        std::unique_ptr<XmlShareEnumerator>(
            new XmlShareEnumerator(shares.c_str(), "/profiles/profile", -1, "shares/share")),
        std::unique_ptr<XmlShareEnumerator>(
            new XmlShareEnumerator(shares.c_str(), "/profiles/nothing/share")),
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        for (int pass = 0; pass < 2; ++pass) {
            uint32_t type = 7;
            SharedString name, path;
            EXPECT_FALSE(sources[i]->next(type, name, path));
            EXPECT_EQ(type, 0u);
        }
    }
}

TEST_F(XmlShares, KeepsTheSharesOfTheFileAsItWasAtConstruction) {
    char file[] = "/tmp/ravelin-shares-XXXXXX";
    int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    const char before[] = "<profiles><shares><share name=\"OLD\" path=\"C:\\OLD\"/></shares>"
                          "</profiles>";
    ASSERT_EQ(write(fd, before, sizeof(before) - 1), static_cast<ssize_t>(sizeof(before) - 1));
    close(fd);
    {
        XmlShareEnumerator source(file, "/profiles/shares/share");
        FILE* rewrite = fopen(file, "wb");
        fputs("<profiles><shares/></profiles>", rewrite);
        fclose(rewrite);
        uint32_t type;
        SharedString name, path;
        ASSERT_TRUE(source.next(type, name, path));
        EXPECT_EQ(text(name), "OLD");
        EXPECT_FALSE(source.next(type, name, path));
    }
    unlink(file);
}

}  // namespace
