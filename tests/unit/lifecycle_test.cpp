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

// The host's language: its texts are "<language> N".
std::string gLanguage = "Message";

const char* WINAPI fakeGetMsg(intptr_t, int id) {
    static std::string texts[32];
    texts[id] = gLanguage + " " + std::to_string(id);
    return texts[id].c_str();
}

// Services that must not be reached from start-up and the plug-in information.
int gServiceCalls = 0;
int WINAPI fakeMenu(intptr_t, int, int, int, DWORD, const char*, const char*, const char*,
                    const int*, int*, const FarMenuItem*, int) {
    ++gServiceCalls;
    return -1;
}
int WINAPI fakeDialog(intptr_t, int, int, int, int, const char*, FarDialogItem*, int) {
    ++gServiceCalls;
    return -1;
}
int WINAPI fakeMessage(intptr_t, DWORD, const char*, const char* const*, int, int) {
    ++gServiceCalls;
    return -1;
}
int WINAPI fakeControl(HANDLE, int, void* param) {
    ++gServiceCalls;
    return 0;
}

// A record as the host lends it, every service set.
PluginStartupInfo fullRecord(const char* moduleName) {
    PluginStartupInfo info;
    memset(&info, 0, sizeof info);
    info.StructSize = sizeof info;
    strcpy(info.ModuleName, moduleName);
    info.ModuleNumber = 0x1234;
    info.RootKey = kRoot;
    info.Menu = fakeMenu;
    info.Dialog = fakeDialog;
    info.Message = fakeMessage;
    info.GetMsg = fakeGetMsg;
    info.Control = fakeControl;
    return info;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        gLanguage = "Message";
        gServiceCalls = 0;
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
        alignas(8) unsigned char record[512] = {};  // the host's record is longer than ours
        PluginStartupInfo info = fullRecord(moduleName);
        info.StructSize = sizeof(record);
        memcpy(record, &info, sizeof(info));
        SetStartupInfo(reinterpret_cast<PluginStartupInfo*>(record));
    }
    void unload() {
        ExitFAR();
        moduleUnload();
        loaded = false;
    }
    std::string flags() {
        const Settings& s = module()->settings;
        return std::to_string(s.isHidden) + std::to_string(s.isSystem) +
               std::to_string(s.isFirstMatch) + std::to_string(s.enumXML) +
               std::to_string(s.enumNet) + std::to_string(s.enumReg) +
               std::to_string(s.useAdminShare);
    }

    long baseline = 0;
    bool loaded = false;
};

TEST_F(Lifecycle, OptionsWithoutKeyTakeTheirDefaults) {
    start();
    EXPECT_EQ(flags(), "0001100");
}

TEST_F(Lifecycle, OptionsOffTheNtFamilyHaveNoNetworkListing) {
    standin::setPlatform(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
    standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, "enumNet", 1);
    start();
    EXPECT_EQ(flags(), "0001000");
}

TEST_F(Lifecycle, StoredOptionsAreReadAsFlags) {
    struct Case {
        const char* name;
        DWORD type;
        std::string data;
        const char* expected;
    } cases[] = {
        {"isHidden", REG_DWORD, std::string("\x07\0\0\0", 4), "1001100"},
        {"enumXML", REG_DWORD, std::string("\0\0\0\0", 4), "0000100"},
        {"enumReg", REG_BINARY, std::string("\x01\0\0\0", 4), "0001110"},
        // The type is not examined; a value longer than four bytes is the default.
        {"isSystem", REG_SZ, std::string("1\0", 2), "0101100"},
        {"isFirstMatch", REG_BINARY, std::string("\x01\0\0\0\0\0\0\0", 8), "0001100"},
        // Shorter data fills only the low bytes.
        {"isFirstMatch", REG_BINARY, std::string("\x02", 1), "0011100"},
        {"enumNet", REG_BINARY, std::string(), "0001000"},
        {"useAdminShare", REG_DWORD, std::string("\x01\0\0\0", 4), "0001101"},
        {"useAdminShare", REG_DWORD, std::string("\0\0\0\0", 4), "0001100"},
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
    EXPECT_EQ(flags(), "0001100");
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
        EXPECT_STREQ(module()->configFilePath.data(), c.expected);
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
    ASSERT_EQ(module()->profiles.size(), 2);
    EXPECT_EQ(module()->profiles[0].nameMessage, 1);
    EXPECT_EQ(module()->profiles[1].nameMessage, 2);
}

TEST_F(Lifecycle, ExitFarReleasesTheHostTextsAndTheSharedEmptyText) {
    start();
    ExitFAR();
    // What stays until unload: settings, profiles and the config path.
    EXPECT_EQ(module()->profiles.size(), 2);
    EXPECT_STREQ(module()->configFilePath.data(), "C:\\Tools\\Net\\config.xml");
    moduleUnload();
    loaded = false;
    EXPECT_EQ(standin::liveHeapBlocks(), baseline);
    // A second load works as the first.
    start();
    EXPECT_EQ(flags(), "0001100");
}

// What the plug-in shows when the host asks, "" when it announces nothing.
std::string announced() {
    PluginInfo info;
    memset(&info, 0x5A, sizeof info);
    GetPluginInfo(&info);
    if (info.PluginMenuStringsNumber == 0 && info.PluginConfigStringsNumber == 0) return "";
    std::string text;
    for (int i = 0; i < info.PluginMenuStringsNumber; ++i) text += info.PluginMenuStrings[i];
    text += "|";
    for (int i = 0; i < info.PluginConfigStringsNumber; ++i) text += info.PluginConfigStrings[i];
    return text;
}

TEST_F(Lifecycle, ARecordWithoutEveryServiceLeavesThePluginInert) {
    const int kUpToControl = static_cast<int>(offsetof(PluginStartupInfo, Control));
    const int kThroughControl = kUpToControl + static_cast<int>(sizeof(FarControlFn));
    struct Case {
        const char* label;
        int structSize;
        int nullService;  // 0 none, 1 Menu, 2 Dialog, 3 Message, 4 GetMsg, 5 Control
        bool alive;
    };
    const Case cases[] = {
        {"0 bytes", 0, 0, false},
        {"negative size", -1, 0, false},
        {"just before Control", kUpToControl, 0, false},
        {"one byte short of Control's end", kThroughControl - 1, 0, false},
        {"exactly through Control", kThroughControl, 0, true},
        {"the host's longer record", 512, 0, true},
        {"Menu missing", 512, 1, false},
        {"Dialog missing", 512, 2, false},
        {"Message missing", 512, 3, false},
        {"GetMsg missing", 512, 4, false},
        {"Control missing", 512, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gServiceCalls = 0;
        versionRecord() = OSVERSIONINFOA();
        moduleLoad();
        loaded = true;
        alignas(8) unsigned char record[512] = {};
        PluginStartupInfo info = fullRecord("C:\\Tools\\Net\\module.dll");
        info.StructSize = c.structSize;
        if (c.nullService == 1) info.Menu = nullptr;
        if (c.nullService == 2) info.Dialog = nullptr;
        if (c.nullService == 3) info.Message = nullptr;
        if (c.nullService == 4) info.GetMsg = nullptr;
        if (c.nullService == 5) info.Control = nullptr;
        memcpy(record, &info, sizeof info);
        SetStartupInfo(reinterpret_cast<PluginStartupInfo*>(record));

        EXPECT_EQ(announced(), c.alive ? "Message 0|Message 0" : "");
        EXPECT_EQ(OpenPlugin(1, 0), INVALID_HANDLE_VALUE);
        EXPECT_EQ(Configure(0), 0);
        // Alive: the panel, the profile menu and the dialog; inert, the host hears nothing.
        EXPECT_EQ(gServiceCalls, c.alive ? 3 : 0);
        EXPECT_EQ(module()->profiles.size(), c.alive ? 2 : 0);

        // A well-formed record later brings it to life.
        start();
        EXPECT_EQ(announced(), "Message 0|Message 0");
        unload();
    }
}

TEST_F(Lifecycle, MenuTextsFollowTheHostsLanguageAtEachRequest) {
    start();
    PluginInfo first;
    GetPluginInfo(&first);
    ASSERT_EQ(first.PluginMenuStringsNumber, 1);
    const char* const* englishArray = first.PluginMenuStrings;
    EXPECT_EQ(announced(), "Message 0|Message 0");

    gLanguage = "Сообщение";  // the user switched languages; no new SetStartupInfo
    EXPECT_EQ(announced(), "Сообщение 0|Сообщение 0");
    // The array handed over before stays readable until the host quits.
    EXPECT_STREQ(englishArray[0], "Message 0");
    gLanguage = "Message";
    EXPECT_EQ(announced(), "Message 0|Message 0");
    EXPECT_STREQ(englishArray[0], "Message 0");
}

}  // namespace
