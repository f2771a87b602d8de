// The file functions take paths in the code page the process chose for them: the module asks
// AreFileApisANSI rather than assume ANSI, since a host such as FAR switches them to OEM.
#include "core/file_probe.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

class FileProbe : public testsupport::Balanced<> {};

TEST_F(FileProbe, PathsGoOutInTheFileFunctionsCodePage) {
    // cp1251 0xCF and cp866 0x8F are both the letter PE: one folder, named in each page.
    char pattern[] = "/tmp/ravelin-probe-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string base = pattern;
    const std::string ansiPath = base + "/\xCF.xml";
    const std::string oemPath = base + "/\x8F.xml";
    struct Case {
        const char* label;
        bool ansiApis;
        const char* onDisk;  // the name the file system holds
        std::string given;   // what GetFileAttributesA receives
        bool missing;
    };
    const Case cases[] = {
        {"ANSI file functions, ANSI name on disk", true, "\xCF.xml", ansiPath, false},
        {"ANSI file functions, OEM name on disk", true, "\x8F.xml", ansiPath, true},
        {"OEM file functions, OEM name on disk", false, "\x8F.xml", oemPath, false},
        {"OEM file functions, ANSI name on disk", false, "\xCF.xml", oemPath, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        std::string onDisk = base + "/" + c.onDisk;
        FILE* file = fopen(onDisk.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fclose(file);
        if (c.ansiApis)
            SetFileApisToANSI();
        else
            SetFileApisToOEM();
        EXPECT_EQ(fileIsMissing(ansiPath.c_str()), c.missing);
        EXPECT_EQ(standin::fileAttributePaths(), std::vector<std::string>{c.given});
        EXPECT_EQ(standin::fileApisQueries(), 1);
        remove(onDisk.c_str());
    }
    remove(base.c_str());
}

}  // namespace
