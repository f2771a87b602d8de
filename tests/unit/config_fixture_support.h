// Shared by the profile file and XML share source tests: the fixture table, its paths and the
// check of one share pass against a row.
#pragma once

#include "../common/shared_text.h"
#include "../fixtures/config/expectations.h"
#include "core/xml/xml_dom.h"
#include "enumerators/xml_share_enumerator.h"
#include "test_support.h"
#include "wide_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace configfix {
inline void PrintTo(const ExpectedFixture& row, std::ostream* os) {
    *os << row.file << " with code pages " << row.oemCodePage << "/" << row.ansiCodePage;
}
}  // namespace configfix

namespace configtest {

inline std::string fixturePath(const char* file) {
    return std::string(RAVELIN_SOURCE_DIR "/tests/fixtures/config/") + file;
}

inline std::string rowName(const configfix::ExpectedFixture& row) {
    std::string name = row.file;
    name = name.substr(0, name.find('.'));
    return name + "_" + std::to_string(row.oemCodePage) + "_" + std::to_string(row.ansiCodePage);
}

inline std::vector<configfix::ExpectedFixture> allRows() {
    return std::vector<configfix::ExpectedFixture>(configfix::kFixtures,
                                                   configfix::kFixtures + configfix::kFixtureCount);
}

// The source of the road of C (the file's path of the same type) over the global shares
// (profileIndex -1) or those of one profile.
template <class C = char>
BasicXmlShareEnumerator<C>* makeSource(const std::string& path, int profileIndex) {
    const std::basic_string<C> file = testsupport::unitsOf<C>(path);
    if (profileIndex < 0)
        return new BasicXmlShareEnumerator<C>(file.c_str(), "/profiles/shares/share");
    return new BasicXmlShareEnumerator<C>(file.c_str(), "/profiles/profile", profileIndex,
                                          "shares/share");
}

// One pass: the expected shares in order, then the end (or the error, which repeats). Every
// share the source gives is checked for text from outside the file (outside, or nullptr). The
// byte road gives the set's ANSI texts; the UTF-16 road its ASCII texts, or the UTF-8 twins
// given for a set beyond ASCII.
template <class C>
void expectPass(BasicShareEnumerator<C>& source, const configfix::ExpectedShareSet& set,
                const char* outside = nullptr, const configfix::ExpectedShare* twins = nullptr) {
    using widetext::shown;
    for (int i = 0; i < set.count; ++i) {
        SCOPED_TRACE(i);
        uint32_t type = 7;
        BasicSharedString<C> name, path;
        ASSERT_TRUE(source.next(type, name, path));
        if (outside) {
            EXPECT_EQ((shown(name) + shown(path)).find(outside), std::string::npos);
        }
        EXPECT_EQ(type, 0u);
        EXPECT_EQ(shown(name), testsupport::shownOnRoad<C>(set.shares[i].name,
                                                           twins ? twins[i].name : nullptr));
        EXPECT_EQ(shown(path), testsupport::shownOnRoad<C>(set.shares[i].path,
                                                           twins ? twins[i].path : nullptr));
    }
    uint32_t type = 7;
    BasicSharedString<C> name, path;
    if (set.failsAfter) {
        EXPECT_THROW(source.next(type, name, path), XmlError);
        EXPECT_THROW(source.next(type, name, path), XmlError);  // stays at that element
    } else {
        EXPECT_FALSE(source.next(type, name, path))
            << "one share more: " << shown(name) << " " << shown(path);
        if (outside) {
            EXPECT_EQ((shown(name) + shown(path)).find(outside), std::string::npos);
        }
        EXPECT_EQ(type, 0u);
    }
}

}  // namespace configtest
