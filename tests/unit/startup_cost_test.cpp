// The start-up reads nothing of config.xml, there or not: no look, no COM, no XML component,
// not even COM's libraries, and no option; the first need reads the eight through one open key. The first
// command looks at the file once and reads it where it is there, loading COM's libraries for
// the reading alone.
#include "core/version_record.h"
#include "host_double.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kOptionNames[6] = {"isHidden", "isSystem", "isFirstMatch",
                                     "enumXML",  "enumNet",  "enumReg"};

class StartupCost : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        standin::reset();
        versionRecord() = OSVERSIONINFOA();
        dir = fs::temp_directory_path() /
              ("startup-cost-" + std::to_string(getpid()) + (GetParam() ? "-file" : "-none"));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* file : {"RavelinEng.lng", "RavelinRus.lng"})
            fs::copy_file(fs::path(RAVELIN_SOURCE_DIR) / "lang" / file, dir / file);
        // The module joins "config.xml" to its folder with a backslash, part of the name here.
        if (GetParam()) {
            std::ofstream(dir / "\\config.xml")
                << "<profiles><shares><share name='DATA' path='C:\\DATA'/></shares>"
                   "<profile name='Own' resultTo='Clipboard' QuoteSpaces='false'/></profiles>";
        }
    }
    void TearDown() override {
        fs::remove_all(dir);
        standin::reset();
    }
    fs::path dir;
};

TEST_P(StartupCost, ComOnlyWhereThereIsAFileToRead) {
    const bool file = GetParam();
    HostDouble host(testsupport::checkedPlugin((dir / "Ravelin.dll").string()));
    // Only the config.xml source: the listing and the registry stay out of the counts.
    for (int i = 0; i < 6; ++i) writeStoredOption(host.rootKey(), kOptionNames[i], i == 3);
    ASSERT_TRUE(host.load());
    EXPECT_EQ(standin::fileAttributeCalls(), 0);
    EXPECT_EQ(standin::coInitializeCalls(), 0);
    EXPECT_EQ(standin::comLibraryLoads(), 0);
    EXPECT_TRUE(standin::fileOpens().empty());
    host.getPluginInfo();

    PanelSetup panel;
    panel.curDir = "C:\\DATA";
    panel.items.push_back({"A.TXT", true, 0});
    host.setPanel(panel);
    host.queueAnswer(0);
    host.queueAnswer(0);  // the box when no share is found
    host.openPlugin();
    // The stamp, then the config.xml share source's own look.
    EXPECT_EQ(standin::fileStampCalls(), 1);
    EXPECT_EQ(standin::fileAttributeCalls(), 2);
    EXPECT_EQ(standin::coInitializeCalls(), file ? 2 : 0);
    EXPECT_EQ(standin::comLibraryLoads(), file ? 4 : 0);  // ole32 and oleaut32 for each start
    EXPECT_EQ(standin::liveComLibraries(), 0);
    std::string clip;
    if (file) {
        EXPECT_TRUE(host.messageBoxes.empty());
        EXPECT_TRUE(hostClipboardText(CF_OEMTEXT, &clip));
        EXPECT_EQ(clip, "\\\\HOST\\DATA\\A.TXT");
    } else {
        EXPECT_EQ(host.messageBoxes.size(), 1u);  // none of the items could be converted
        EXPECT_FALSE(hostClipboardText(CF_OEMTEXT, &clip));
    }
    host.exitFar();
    host.unload();
    EXPECT_EQ(standin::coInitializeCalls(), standin::coUninitializeCalls());
}

// The start-up reads no option; the first dialog (or command) opens the options key once, reads
// each option through it and closes it once, whether the key holds the options or is not there
// at all (the defaults then), and the next one reads nothing again; config.xml there or not.
TEST_P(StartupCost, OptionsThroughOneOpenKeyAtTheirFirstNeed) {
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "options stored" : "no options key");
        HostDouble host(testsupport::checkedPlugin((dir / "Ravelin.dll").string()));
        clearStoredOptions(host.rootKey());
        if (stored)
            for (int i = 0; i < 6; ++i) writeStoredOption(host.rootKey(), kOptionNames[i], 1);
        const int opensBefore = standin::regOpenCalls();
        const int callsBefore = standin::regCalls();
        ASSERT_TRUE(host.load());
        host.getPluginInfo();
        EXPECT_EQ(standin::regCalls() - callsBefore, 0);
        for (int dialog = 0; dialog < 2; ++dialog) {
            SCOPED_TRACE(dialog == 0 ? "the first dialog" : "the second dialog");
            EXPECT_EQ(host.configure(0), 0);  // left without storing
            ASSERT_EQ(host.dialogs.size(), static_cast<size_t>(dialog + 1));
            EXPECT_EQ(standin::regOpenCalls() - opensBefore, 1);
            // The open, eight reads and the close; a key that is not there: the open alone.
            EXPECT_EQ(standin::regCalls() - callsBefore, stored ? 10 : 1);
            EXPECT_EQ(standin::regOpenKeys(), 0);
        }
        host.exitFar();
        host.unload();
    }
}

INSTANTIATE_TEST_SUITE_P(ConfigFile, StartupCost, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "present" : "missing";
                         });

}  // namespace
