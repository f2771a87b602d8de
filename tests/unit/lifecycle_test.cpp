// Start-up, the options and shut-down of the module, through its entry points.
#include "test_support.h"

#include <string.h>

#include <string>

namespace {

const char* const kSettingsKey = "Software\\Far Manager\\Plugins\\Ravelin";

// The host's language here: its texts are "Message N".
class Lifecycle : public testsupport::HostedPlugin {
protected:
    void SetUp() override {
        HostedPlugin::SetUp();
        host.setMessages(testsupport::numberedMessages("Message "));
    }

    // Loads the module as the host does, lending it this ModuleName.
    void start(const char* moduleName = "C:\\Tools\\Net\\module.dll") {
        host.setStartupEdit(named(moduleName));
        HostedPlugin::start();
    }
    static std::function<void(PluginStartupInfo&)> named(const std::string& moduleName) {
        return [moduleName](PluginStartupInfo& info) {
            memset(info.ModuleName, 0, sizeof info.ModuleName);
            strncpy(info.ModuleName, moduleName.c_str(), sizeof info.ModuleName - 1);
        };
    }
    // Calls of the services that ask the user or the panel (texts not counted).
    size_t serviceCalls() const {
        return host.menus.size() + host.dialogs.size() + host.messageBoxes.size() +
               host.controls.size();
    }
    // What the plug-in shows when the host asks, "" when it announces nothing. The record is
    // filled with garbage first, so that every field must be written.
    std::string announced() {
        PluginInfoCall info = host.getPluginInfo(0x5A);
        if (info.record.PluginMenuStringsNumber == 0 && info.record.PluginConfigStringsNumber == 0)
            return "";
        std::string text;
        for (const std::string& item : info.pluginMenu) text += item;
        text += "|";
        for (const std::string& item : info.configMenu) text += item;
        return text;
    }
};

TEST_F(Lifecycle, OptionsWithoutKeyTakeTheirDefaults) {
    start();
    EXPECT_EQ(allOptions(), "0001100");
}

TEST_F(Lifecycle, OptionsOffTheNtFamilyHaveNoNetworkListing) {
    standin::setPlatform(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
    standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, "enumNet", 1);
    start();
    EXPECT_EQ(allOptions(), "0001000");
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
        // Only a REG_DWORD is a number: another type, or a value longer than four bytes, is
        // the default.
        {"enumReg", REG_BINARY, std::string("\x01\0\0\0", 4), "0001100"},
        {"isSystem", REG_SZ, std::string("1\0", 2), "0001100"},
        {"enumXML", REG_BINARY, std::string("\0\0\0\0", 4), "0001100"},
        {"isFirstMatch", REG_DWORD, std::string("\x01\0\0\0\0\0\0\0", 8), "0001100"},
        // Shorter data fills only the low bytes.
        {"isFirstMatch", REG_DWORD, std::string("\x02", 1), "0011100"},
        {"enumNet", REG_DWORD, std::string(), "0001000"},
        {"useAdminShare", REG_DWORD, std::string("\x01\0\0\0", 4), "0001101"},
        {"useAdminShare", REG_DWORD, std::string("\0\0\0\0", 4), "0001100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.data.size()));
        standin::reset();
        standin::regSetValue(HKEY_CURRENT_USER, kSettingsKey, c.name, c.type, c.data.data(),
                             static_cast<DWORD>(c.data.size()));
        start();
        EXPECT_EQ(allOptions(), c.expected);
        stop();
    }
}

TEST_F(Lifecycle, AKeyThatRefusesAccessGivesTheDefaults) {
    standin::regSetDword(HKEY_CURRENT_USER, kSettingsKey, "isHidden", 1);
    standin::regDenyAccess(HKEY_CURRENT_USER, kSettingsKey, true);
    start();
    EXPECT_EQ(allOptions(), "0001100");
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
        EXPECT_STREQ(state().configFilePath.data(), c.expected);
        stop();
    }
}

TEST_F(Lifecycle, PluginInfoAnnouncesOneMenuItemAndOneConfigItem) {
    start();
    for (int call = 0; call < 3; ++call) {  // the host asks many times
        PluginInfoCall shown = host.getPluginInfo(0x5A);
        const PluginInfo& info = shown.record;
        EXPECT_EQ(info.StructSize, static_cast<int>(sizeof(PluginInfo)));
        // The same item in the editor's and the viewer's menus, and the command line's prefix.
        EXPECT_EQ(info.Flags, 0xCu);  // PF_EDITOR | PF_VIEWER
        EXPECT_EQ(info.DiskMenuStrings, nullptr);
        EXPECT_EQ(info.DiskMenuNumbers, nullptr);
        EXPECT_EQ(info.DiskMenuStringsNumber, 0);
        ASSERT_EQ(info.PluginMenuStringsNumber, 1);
        EXPECT_STREQ(info.PluginMenuStrings[0], "Message 0");
        ASSERT_EQ(info.PluginConfigStringsNumber, 1);
        EXPECT_STREQ(info.PluginConfigStrings[0], "Message 0");
        EXPECT_STREQ(info.CommandPrefix, "unc");
    }
}

TEST_F(Lifecycle, BuiltInProfilesAreLoadedAtTheFirstCommand) {
    start("C:\\Nowhere\\Ravelin.dll");
    // The start-up reads nothing of config.xml, not even whether it is there.
    EXPECT_EQ(state().profiles.size(), 0);
    EXPECT_EQ(standin::fileAttributeCalls(), 0);
    host.queueAnswer(-1);  // the profile menu, left
    host.openPlugin();
    EXPECT_EQ(standin::fileStampCalls(), 1);
    ASSERT_EQ(state().profiles.size(), 2);
    EXPECT_EQ(state().profiles[0].nameMessage, 1);
    EXPECT_EQ(state().profiles[1].nameMessage, 2);
}

TEST_F(Lifecycle, ExitFarReleasesTheHostTextsAndTheSharedEmptyText) {
    start();
    host.queueAnswer(-1);  // the profile menu, left
    host.openPlugin();
    host.exitFar();
    // What stays until unload: settings, profiles and the config path.
    EXPECT_EQ(state().profiles.size(), 2);
    EXPECT_STREQ(state().configFilePath.data(), "C:\\Tools\\Net\\config.xml");
    host.unload();
    started = false;
    EXPECT_EQ(standin::liveHeapBlocks(), heapBaseline);
    // A second load works as the first.
    start();
    EXPECT_EQ(allOptions(), "0001100");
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
        {"a longer record than the host's", HostDouble::kStartupRecordRoom, 0, true},
        {"Menu missing", HostDouble::kStartupInfoSize, 1, false},
        {"Dialog missing", HostDouble::kStartupInfoSize, 2, false},
        {"Message missing", HostDouble::kStartupInfoSize, 3, false},
        {"GetMsg missing", HostDouble::kStartupInfoSize, 4, false},
        {"Control missing", HostDouble::kStartupInfoSize, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto name = named("C:\\Tools\\Net\\module.dll");
        host.setStartupEdit([c, name](PluginStartupInfo& info) {
            name(info);
            info.StructSize = c.structSize;
            if (c.nullService == 1) info.Menu = nullptr;
            if (c.nullService == 2) info.Dialog = nullptr;
            if (c.nullService == 3) info.Message = nullptr;
            if (c.nullService == 4) info.GetMsg = nullptr;
            if (c.nullService == 5) info.Control = nullptr;
        });
        HostedPlugin::start();

        EXPECT_EQ(announced(), c.alive ? "Message 0|Message 0" : "");
        EXPECT_EQ(host.openPlugin(1, 0), INVALID_HANDLE_VALUE);
        EXPECT_EQ(host.configure(0), 0);
        // Alive: the panel, the profile menu and the dialog; inert, the host hears nothing.
        EXPECT_EQ(serviceCalls(), c.alive ? 3u : 0u);
        EXPECT_EQ(state().profiles.size(), c.alive ? 2 : 0);

        // A well-formed record later brings it to life.
        host.setStartupEdit(name);
        host.sendStartupInfo();
        EXPECT_EQ(announced(), "Message 0|Message 0");
        stop();
    }
}

TEST_F(Lifecycle, MenuTextsFollowTheHostsLanguageAtEachRequest) {
    start();
    PluginInfoCall first = host.getPluginInfo();
    ASSERT_EQ(first.record.PluginMenuStringsNumber, 1);
    const char* const* englishArray = first.record.PluginMenuStrings;
    EXPECT_EQ(announced(), "Message 0|Message 0");

    // The user switched languages; no new SetStartupInfo.
    host.setMessages(testsupport::numberedMessages("Сообщение "));
    EXPECT_EQ(announced(), "Сообщение 0|Сообщение 0");
    // The array handed over before stays readable until the host quits.
    EXPECT_STREQ(englishArray[0], "Message 0");
    host.setMessages(testsupport::numberedMessages("Message "));
    EXPECT_EQ(announced(), "Message 0|Message 0");
    EXPECT_STREQ(englishArray[0], "Message 0");
}

}  // namespace
