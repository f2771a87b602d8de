// Shared by the profile file and XML share source tests: the fixture table, its paths and the
// check of one share pass against a row.
#pragma once

#include "../common/shared_text.h"
#include "../fixtures/config/expectations.h"
#include "core/xml/xml_dom.h"
#include "enumerators/xml_share_enumerator.h"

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

inline XmlShareEnumerator* makeSource(const std::string& path, int profileIndex) {
    if (profileIndex < 0) return new XmlShareEnumerator(path.c_str(), "/profiles/shares/share");
    return new XmlShareEnumerator(path.c_str(), "/profiles/profile", profileIndex, "shares/share");
}

// One pass: the expected shares in order, then the end (or the error, which repeats). Every
// share the source gives is checked for text from outside the file (outside, or nullptr).
inline void expectPass(ShareEnumerator& source, const configfix::ExpectedShareSet& set,
                       const char* outside = nullptr) {
    for (int i = 0; i < set.count; ++i) {
        SCOPED_TRACE(i);
        uint32_t type = 7;
        SharedString name, path;
        ASSERT_TRUE(source.next(type, name, path));
        if (outside) {
            EXPECT_EQ((text(name) + text(path)).find(outside), std::string::npos);
        }
        EXPECT_EQ(type, 0u);
        EXPECT_EQ(text(name), set.shares[i].name);
        EXPECT_EQ(text(path), set.shares[i].path);
    }
    uint32_t type = 7;
    SharedString name, path;
    if (set.failsAfter) {
        EXPECT_THROW(source.next(type, name, path), XmlError);
        EXPECT_THROW(source.next(type, name, path), XmlError);  // stays at that element
    } else {
        EXPECT_FALSE(source.next(type, name, path))
            << "one share more: " << text(name) << " " << text(path);
        if (outside) {
            EXPECT_EQ((text(name) + text(path)).find(outside), std::string::npos);
        }
        EXPECT_EQ(type, 0u);
    }
}

}  // namespace configtest
