// config.xml changes count at the next command: edited, removed or held open by another
// program between two commands of one start-up.
#include "host_double.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// sameTime: rewritten to another size within the write time's resolution (FAT keeps 2 s), so
// that the write time alone tells nothing.
enum class Change { none, edited, removed, locked, sameTime };

struct LiveCase {
    const char* label;
    Change change;
    std::vector<std::string> secondProfiles;  // the file's profiles the second menu shows
    size_t secondBoxes;
};

std::string profilesXml(const std::vector<std::string>& names) {
    std::string xml = "<profiles>";
    for (const std::string& name : names)
        xml += "<profile name='" + name + "' resultTo='Clipboard' QuoteSpaces='false'/>";
    return xml + "</profiles>";
}

class LiveConfig : public ::testing::TestWithParam<LiveCase> {
protected:
    void SetUp() override {
        standin::reset();
        dir = fs::temp_directory_path() / ("live-config-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* file : {"RavelinEng.lng", "RavelinRus.lng"})
            fs::copy_file(fs::path(RAVELIN_SOURCE_DIR) / "lang" / file, dir / file);
    }
    void TearDown() override {
        standin::lockFile(nullptr);
        fs::remove_all(dir);
        standin::reset();
    }
    // The module joins "config.xml" to its folder with a backslash, part of the name here.
    fs::path config() const { return dir / "\\config.xml"; }
    fs::path dir;
};

// The file's profiles in the last menu: the entries after the two built-ins and the separator.
std::vector<std::string> fileProfiles(const HostDouble& host) {
    std::vector<std::string> names;
    const std::vector<FarMenuItem>& items = host.menus.back().items;
    for (size_t i = 3; i < items.size(); ++i) names.push_back(items[i].Text);
    return names;
}

TEST_P(LiveConfig, TheSecondCommandSeesTheFileAsItIsThen) {
    const LiveCase& c = GetParam();
    std::ofstream(config()) << profilesXml({"One"});
    HostDouble host(testsupport::checkedPlugin((dir / "Ravelin.dll").string()));
    ASSERT_TRUE(host.load());
    PanelSetup panel;
    panel.curDir = "C:\\DATA";
    panel.items.push_back({"A.TXT", true, 0});
    host.setPanel(panel);

    host.queueAnswer(-1);  // the menu, left
    host.openPlugin();
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(fileProfiles(host), std::vector<std::string>{"One"});
    EXPECT_TRUE(host.messageBoxes.empty());

    if (c.change == Change::edited || c.change == Change::locked) std::ofstream(config()) << profilesXml({"Two", "Three"});
    if (c.change == Change::removed) fs::remove(config());
    if (c.change == Change::sameTime) {
        const fs::file_time_type written = fs::last_write_time(config());
        std::ofstream(config()) << profilesXml({"Two", "Three"});
        fs::last_write_time(config(), written);
    }
    // Changed, then held open without sharing by the program that wrote it.
    if (c.change == Change::locked) standin::lockFile(config().string().c_str());
    const int comBefore = standin::coInitializeCalls();
    host.clearRecords();
    if (c.secondBoxes) host.queueAnswer(0);  // the box comes before the menu
    host.queueAnswer(-1);                      // the menu, left
    host.openPlugin();
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(fileProfiles(host), c.secondProfiles);
    ASSERT_EQ(host.messageBoxes.size(), c.secondBoxes);
    if (c.secondBoxes) {
        EXPECT_EQ(host.messageBoxes[0].lines[1].text,
                  "config.xml could not be read; the profiles read last are kept.");
    }
    // An unchanged file is not read again; a removed one needs no reading.
    if (c.change == Change::none || c.change == Change::removed) {
        EXPECT_EQ(standin::coInitializeCalls(), comBefore);
    }
    host.exitFar();
    host.unload();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LiveConfig,
    ::testing::Values(LiveCase{"unchanged", Change::none, {"One"}, 0},
                      LiveCase{"edited", Change::edited, {"Two", "Three"}, 0},
                      LiveCase{"removed", Change::removed, {}, 0},
                      LiveCase{"held_open", Change::locked, {"One"}, 1},
                      LiveCase{"same_write_time_new_size", Change::sameTime, {"Two", "Three"}, 0}),
    [](const ::testing::TestParamInfo<LiveCase>& info) { return info.param.label; });

}  // namespace
