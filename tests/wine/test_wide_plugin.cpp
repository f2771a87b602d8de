// Ravelin3.dll, the Unicode plug-in, in the host double's Unicode face: the host accepts it and
// finds its six exports by plain name, its menu texts follow the UTF-8 language files and a
// language switch, the options dialog stores into the settings store and the next load reads
// them, the ANSI plug-in's registry options are taken once, a short start-up record leaves it
// inert and bad input gets NULL; names outside every code page reach the clipboard and the
// command line whole.
#include "support/wine_check.h"

#include "../common/dialog_cases.h"
#include "support/held_net_double.h"
#include "plugin/wide_guids.h"
#include "wide_face.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const char kDll[] = "Ravelin3\\Ravelin3.dll";
const char kAnsiRoot[] = "Software\\Far Manager\\Plugins";
const char* const kOptionNames[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                                     "enumNet",  "enumReg",  "useAdminShare"};
const farw::Uuid kUnknownGuid = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

std::string fileMessage(const char* file, int id) {
    std::vector<std::string> messages;
    std::string name;
    CHECK(readLanguageFile(std::string("Ravelin3\\") + file, &messages, &name));
    return id < static_cast<int>(messages.size()) ? messages[id] : std::string();
}

std::string stored(WideHostDouble& host) {
    std::string digits;
    for (const char* name : kOptionNames) {
        const WideSetting* value = host.setting(kRavelinGuid, name);
        digits += !value ? '-' : value->number ? '1' : '0';
    }
    return digits;
}

std::string shown(const WideDialog& dialog) {
    std::string digits;
    for (int item : dialogcases::kBoxItems)
        digits += dialog.items[item].selected == farw::BSTATE_CHECKED ? '1' : '0';
    return digits;
}

}  // namespace

TEST_CASE(ravelin3_loads_and_announces_its_items_in_the_language_of_the_host) {
    clearStoredOptions(kAnsiRoot);
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    CHECK_EQ_STR(host.rejection(), "");
    CHECK_EQ_STR(wideToUtf8(host.globalInfo().Title), "Ravelin");
    CHECK_EQ_STR(wideToUtf8(host.globalInfo().Author), "Ravelin developers");
    CHECK_EQ_INT(host.globalInfo().MinFarVersion.Build, 6270);
    WidePluginInfoCall info = host.getPluginInfo(0xCC);
    CHECK_EQ_INT(info.record.StructSize, sizeof(void*) == 8 ? 104 : 64);
    REQUIRE(info.pluginMenu.size() == 1);
    REQUIRE(info.configMenu.size() == 1);
    CHECK(sameUuid(info.pluginMenu[0].guid, kPluginMenuItemGuid));
    CHECK(sameUuid(info.configMenu[0].guid, kConfigMenuItemGuid));
    CHECK_EQ_STR(info.pluginMenu[0].text, fileMessage("RavelinEng.lng", 0));
    host.switchLanguage("Russian");
    WidePluginInfoCall russian = host.getPluginInfo();
    REQUIRE(russian.configMenu.size() == 1);
    CHECK_EQ_STR(russian.configMenu[0].text, fileMessage("RavelinRus.lng", 0));
    // Bad input: NULL, nothing shown.
    CHECK(host.open(nullptr) == nullptr);
    CHECK(host.open(&kUnknownGuid) == nullptr);
    CHECK(host.open(&kPluginMenuItemGuid, farw::OPEN_COMMANDLINE) == nullptr);
    CHECK_EQ_INT(host.configure(&kUnknownGuid), 0);
    CHECK_EQ_INT(host.menus.size(), 0);
    CHECK_EQ_INT(host.dialogs.size(), 0);
    CHECK_EQ_INT(host.wrongPluginIds, 0);
    host.exitFar();
    host.unload();
}

TEST_CASE(ravelin3_keeps_its_options_in_the_settings_store) {
    clearStoredOptions(kAnsiRoot);
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    using namespace dialogcases;
    host.queueAnswer(kCancel, {kHidden});
    CHECK_EQ_INT(host.configure(&kConfigMenuItemGuid), 0);
    CHECK_EQ_STR(stored(host), "-------");
    host.queueAnswer(kOk, {kHidden, kNet, kRegistry});
    CHECK_EQ_INT(host.configure(&kConfigMenuItemGuid), 1);
    CHECK_EQ_STR(stored(host), "1001010");
    REQUIRE(host.dialogs.size() == 2);
    CHECK(sameUuid(host.dialogs[1].id.value, kOptionsDialogGuid));
    CHECK_EQ_STR(host.dialogs[1].helpTopic.text, "Config");
    CHECK_EQ_STR(host.dialogs[1].items[0].data.text, fileMessage("RavelinEng.lng", 0));
    host.exitFar();
    host.unload();
    REQUIRE(host.load());
    host.queueAnswer(-1);
    CHECK_EQ_INT(host.configure(&kConfigMenuItemGuid), 0);
    REQUIRE(!host.dialogs.empty());
    CHECK_EQ_STR(shown(host.dialogs.back()), "1001010");
    host.exitFar();
    host.unload();
}

TEST_CASE(ravelin3_takes_the_ansi_plugins_options_once) {
    clearStoredOptions(kAnsiRoot);
    REQUIRE(writeStoredOption(kAnsiRoot, "isSystem", 1));
    REQUIRE(writeStoredOption(kAnsiRoot, "enumXML", 0));
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    CHECK_EQ_STR(stored(host), "0100100");
    REQUIRE(writeStoredOption(kAnsiRoot, "isSystem", 0));
    host.unload();
    REQUIRE(host.load());
    host.queueAnswer(-1);
    host.configure(&kConfigMenuItemGuid);
    REQUIRE(host.dialogs.size() == 1);
    CHECK_EQ_STR(shown(host.dialogs[0]), "0100100");
    host.unload();
    clearStoredOptions(kAnsiRoot);
}

TEST_CASE(ravelin3_stays_inert_with_a_short_startup_record) {
    const size_t unit = sizeof(void*);
    const size_t sizes[][2] = {
        {offsetof(farw::PluginStartupInfo, SettingsControl), 0},
        {0, offsetof(farw::FarStandardFunctions, CopyToClipboard)},
        {unit, 0},
    };
    for (const auto& size : sizes) {
        SCOPE("startup %d, FSF %d", static_cast<int>(size[0]), static_cast<int>(size[1]));
        WideHostDouble host(makeWidePluginModule(kDll));
        host.setStartupSizes(size[0], size[1]);
        REQUIRE(host.load());
        CHECK_EQ_INT(host.getPluginInfo().pluginMenu.size(), 0);
        CHECK_EQ_INT(host.configure(&kConfigMenuItemGuid), 0);
        CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
        CHECK_EQ_INT(host.dialogs.size(), 0);
        CHECK_EQ_INT(host.settingsCalls.size(), 0);
        host.exitFar();
        host.unload();
    }
}

TEST_CASE(ravelin3_keeps_every_character_from_the_panel_to_the_clipboard) {
    clearStoredOptions(kAnsiRoot);
    HeldNetDouble net;
    net.add(L"\u041f\u0420\u041e\u0415\u041a\u0422\u042b", L"C:\\windows");  // ПРОЕКТЫ
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    const std::wstring computer = wc::computerNameWide();
    const std::string unc = "\\\\" + wideToUtf8(std::u16string(computer.begin(), computer.end())) +
                            u8"\\ПРОЕКТЫ\\";
    const std::string deep(590, 'd');
    struct Case {
        const char* label;
        PanelSetup panel;
        int profile;  // 0 clipboard, 1 command line
        std::string expected;
    };
    auto panelOf = [](const std::string& folder, std::vector<PanelEntry> items, const std::string& cursor) {
        PanelSetup setup;
        setup.curDir = folder;
        setup.items = std::move(items);
        setup.cursor = cursor;
        return setup;
    };
    const Case cases[] = {
        {"names outside every code page",
         panelOf("c:\\WINDOWS", {{u8"日本語.txt", true}, {u8"Ωmega ŁÓDŹ.doc", true}, {u8"𝄞 clef.txt", true}}, ".."),
         0, unc + u8"日本語.txt\r\n" + unc + u8"Ωmega ŁÓDŹ.doc\r\n" + unc + u8"𝄞 clef.txt"},
        {"a folder of 600 characters to the command line",
         panelOf("C:\\windows\\" + deep, {{u8"Ωmega.txt"}}, u8"Ωmega.txt"), 1,
         unc + deep + u8"\\Ωmega.txt"},
    };
    for (const Case& c : cases) {
        SCOPE("%s", c.label);
        hostClipboardEmpty();
        host.clearRecords();
        host.setPanel(c.panel);
        host.queueAnswer(c.profile);
        CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
        CHECK_EQ_INT(host.menus.size(), 1);
        CHECK_EQ_INT(host.messageBoxes.size(), 0);
        if (c.profile == 0) {
            std::u16string pasted;
            CHECK(hostClipboardUnicode(&pasted));
            CHECK_EQ_STR(wideToUtf8(pasted), c.expected);
        } else {
            CHECK_EQ_STR(wideToUtf8(host.commandLineWide), c.expected);
        }
    }
    host.exitFar();
    host.unload();
}
