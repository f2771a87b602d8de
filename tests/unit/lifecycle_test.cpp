// Start-up, the options and shut-down of the module, through its entry points.
#include "core/shared_string.h"
#include "core/version_record.h"
#include "plugin/far_api.h"
#include "plugin/module.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string.h>

#include <string>

namespace {

const char* const kRoot = "Software\\Far Manager\\Plugins";
const char* const kSettingsKey = "Software\\Far Manager\\Plugins\\Ravelin";

const char* WINAPI fakeGetMsg(intptr_t, int id) {
    static std::string texts[32];
    texts[id] = "Message " + std::to_string(id);
    return texts[id].c_str();
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        releaseSharedEmpty();  // ExitFAR frees it, so it must not count in the baseline
        baseline = standin::liveHeapBlocks();
    }
    void TearDown() override {
        if (loaded) unload();
        EXPECT_EQ(standin::liveHeapBlocks(), baseline);
        EXPECT_EQ(standin::regOpenKeys(), 0);
    }

    void start(const char* moduleName = "C:\\Tools\\Net\\module.dll") {
        versionRecord() = OSVERSIONINFOA();
        moduleLoad();
        loaded = true;
        unsigned char record[372] = {};  // the host's record is longer than ours
        PluginStartupInfo info = {};
        info.StructSize = sizeof(record);
        strcpy(info.ModuleName, moduleName);
        info.ModuleNumber = 0x1234;
        info.RootKey = kRoot;
        info.GetMsg = fakeGetMsg;
        memcpy(record, &info, sizeof(info));
        SetStartupInfo(reinterpret_cast<PluginStartupInfo*>(record));
    }
    void unload() {
        ExitFAR();
        moduleUnload();
        loaded = false;
    }
    std::string flags() {
        const Settings& s = settings();
        return std::to_string(s.isHidden) + std::to_string(s.isSystem) +
               std::to_string(s.isFirstMatch) + std::to_string(s.enumXML) +
               std::to_string(s.enumNet) + std::to_string(s.enumReg);
    }

    long baseline = 0;
    bool loaded = false;
};

TEST_F(Lifecycle, OptionsWithoutKeyTakeTheirDefaults) {
    start();
    EXPECT_EQ(flags(), "000110");
}

TEST_F(Lifecycle, OptionsOffTheNtFamilyHaveNoNetworkListing) {
    standin::setPlatform(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
    standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, "enumNet", 1);
    start();
    EXPECT_EQ(flags(), "000100");
}

TEST_F(Lifecycle, StoredOptionsAreReadAsFlags) {
    struct Case {
        const char* name;
        DWORD type;
        std::string data;
        const char* expected;
    } cases[] = {
        {"isHidden", REG_DWORD, std::string("\x07\0\0\0", 4), "100110"},
        {"enumXML", REG_DWORD, std::string("\0\0\0\0", 4), "000010"},
        {"enumReg", REG_BINARY, std::string("\x01\0\0\0", 4), "000111"},
        // The type is not examined; a value longer than four bytes is the default.
        {"isSystem", REG_SZ, std::string("1\0", 2), "010110"},
        {"isFirstMatch", REG_BINARY, std::string("\x01\0\0\0\0\0\0\0", 8), "000110"},
        // Shorter data fills only the low bytes.
        {"isFirstMatch", REG_BINARY, std::string("\x02", 1), "001110"},
        {"enumNet", REG_BINARY, std::string(), "000100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.data.size()));
        standin::reset();
        standin::regSetValue(HKEY_CURRENT_USER, kSettingsKey, c.name, c.type, c.data.data(),
                             static_cast<DWORD>(c.data.size()));
        start();
        EXPECT_EQ(flags(), c.expected);
        unload();
    }
}

TEST_F(Lifecycle, AKeyThatRefusesAccessGivesTheDefaults) {
    standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, "isHidden", 1);
    standin::regDenyAccess(HKEY_CURRENT_USER, kSettingsKey, true);
    start();
    EXPECT_EQ(flags(), "000110");
}

TEST_F(Lifecycle, ConfigFileLiesBesideTheModule) {
    struct Case {
        const char* moduleName;
        const char* expected;
    } cases[] = {
        {"C:\\Tools\\Net\\module.dll", "C:\\Tools\\Net\\config.xml"},
        {"module.dll", "\\config.xml"},
        {"C:module.dll", "C:\\config.xml"},
        {"C:/Far/Plugins/Ravelin.dll", "C:/Far/Plugins/\\config.xml"},
        {"", "\\config.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moduleName);
        start(c.moduleName);
        EXPECT_STREQ(configFilePath().data(), c.expected);
        unload();
    }
}

TEST_F(Lifecycle, PluginInfoAnnouncesOneMenuItemAndOneConfigItem) {
    start();
    PluginInfo info;
    memset(&info, 0x5A, sizeof(info));
    for (int call = 0; call < 3; ++call) {  // the host asks many times
        GetPluginInfo(&info);
        EXPECT_EQ(info.StructSize, static_cast<int>(sizeof(PluginInfo)));
        EXPECT_EQ(info.Flags, 0u);
        EXPECT_EQ(info.DiskMenuStrings, nullptr);
        EXPECT_EQ(info.DiskMenuNumbers, nullptr);
        EXPECT_EQ(info.DiskMenuStringsNumber, 0);
        ASSERT_EQ(info.PluginMenuStringsNumber, 1);
        EXPECT_STREQ(info.PluginMenuStrings[0], "Message 0");
        ASSERT_EQ(info.PluginConfigStringsNumber, 1);
        EXPECT_STREQ(info.PluginConfigStrings[0], "Message 0");
        EXPECT_EQ(info.CommandPrefix, nullptr);
    }
}

TEST_F(Lifecycle, BuiltInProfilesAreLoadedAtStartUp) {
    start("C:\\Nowhere\\Ravelin.dll");
    ASSERT_EQ(profileList().size(), 2);
    EXPECT_STREQ(profileList()[0].name.data(), "Message 1");
    EXPECT_STREQ(profileList()[1].name.data(), "Message 2");
}

TEST_F(Lifecycle, ExitFarReleasesTheHostTextsAndTheSharedEmptyText) {
    start();
    ExitFAR();
    // What stays until unload: settings, profiles and the config path.
    EXPECT_EQ(profileList().size(), 2);
    EXPECT_STREQ(configFilePath().data(), "C:\\Tools\\Net\\config.xml");
    moduleUnload();
    loaded = false;
    EXPECT_EQ(standin::liveHeapBlocks(), baseline);
    // A second load works as the first.
    start();
    EXPECT_EQ(flags(), "000110");
}

}  // namespace
