// Ravelin3.dll, the Unicode plug-in, in the host double's Unicode face: the host accepts it and
// finds its six exports by plain name, its menu texts follow the UTF-8 language files and a
// language switch, the options dialog stores into the settings store and the next load reads
// them, the ANSI plug-in's registry options are taken once, a short start-up record leaves it
// inert and bad input gets NULL; names outside every code page reach the clipboard and the
// command line whole.
#include "support/wine_check.h"

#include "../common/box_text.h"
#include "../common/dialog_cases.h"
#include "core/owners.h"
#include "support/held_net_double.h"
#include "plugin/wide_guids.h"
#include "wide_face.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The path is relative, so the tests expect to run from the directory that holds the Ravelin3
// folder. The language files and config.xml are looked for in the same folder.
const char kDll[] = "Ravelin3\\Ravelin3.dll";
// Registry values survive a test run, and the DLL takes what it finds here while its own store is
// empty. That is why tests which depend on default options clear this key before they load the
// DLL.
const char kAnsiRoot[] = "Software\\Far Manager\\Plugins";
// The order here is the order of the digits in stored() and shown() and in the options strings of
// the cases: "0000100" is enumNet alone, at index 4. Moving a name changes the meaning of each
// such string, and dialogcases::kBoxItems has to keep the same order for shown() to compare with
// stored().
const char* const kOptionNames[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                                     "enumNet",  "enumReg",  "useAdminShare"};
const farw::Uuid kUnknownGuid = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// The id is the zero-based position of the message in the file. Expected texts are read from the
// language file itself, so rewording a message needs no change in the tests, while inserting one
// shifts the ids used here. An id past the end gives an empty string.
std::string fileMessage(const char* file, int id) {
    std::vector<std::string> messages;
    std::string name;
    CHECK(readLanguageFile(std::string("Ravelin3\\") + file, &messages, &name));
    return id < static_cast<int>(messages.size()) ? messages[id] : std::string();
}

// Reads the store behind the DLL's back and gives one digit for each of the seven options. A dash
// means that no value was ever written, which is different from a stored 0: "-------" is an
// untouched store, "0000000" would be seven options saved as off.
std::string stored(WideHostDouble& host) {
    std::string digits;
    for (const char* name : kOptionNames) {
        const WideSetting* value = host.setting(kRavelinGuid, name);
        digits += !value ? '-' : value->number ? '1' : '0';
    }
    return digits;
}

// The options dialog opened and left: the options' first need, which takes the ANSI ones.
void leaveDialog(WideHostDouble& host) {
    // The answer -1 leaves the dialog without OK, so the dialog itself saves nothing. What
    // stored() finds afterwards was therefore written by taking over the ANSI options and not by a
    // save.
    host.queueAnswer(-1);
    host.configure(&kConfigMenuItemGuid);
}

// Gives the state of the check boxes in the same digits as stored(), so what a dialog displays
// after a load can be compared with what an earlier one saved.
std::string shown(const WideDialog& dialog) {
    std::string digits;
    for (int item : dialogcases::kBoxItems)
        digits += dialog.items[item].selected == farw::BSTATE_CHECKED ? '1' : '0';
    return digits;
}

}  // namespace

TEST_CASE(ravelin3_loads_and_announces_its_items_in_the_language_of_the_host) {
    // Without this, options left in the registry by an earlier test or an installed ANSI plug-in
    // could be taken and change the outcome.
    clearStoredOptions(kAnsiRoot);
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    CHECK_EQ_STR(host.rejection(), "");
    CHECK_EQ_STR(wideToUtf8(host.globalInfo().Title), "Ravelin");
    CHECK_EQ_STR(wideToUtf8(host.globalInfo().Author), "Ravelin developers");
    CHECK_EQ_INT(host.globalInfo().MinFarVersion.Build, 6270);
    WidePluginInfoCall info = host.getPluginInfo(0xCC);
    // The record holds pointers and counts, so its size follows the width of the build: 104 bytes
    // with 8-byte pointers, 64 with 4-byte ones.
    CHECK_EQ_INT(info.record.StructSize, sizeof(void*) == 8 ? 104 : 64);
    REQUIRE(info.pluginMenu.size() == 1);
    REQUIRE(info.configMenu.size() == 1);
    CHECK(sameUuid(info.pluginMenu[0].guid, kPluginMenuItemGuid));
    CHECK(sameUuid(info.configMenu[0].guid, kConfigMenuItemGuid));
    // Message 0 serves the plug-in menu, the configuration menu and the caption of the options
    // dialog alike, so the three checks in this file compare with the same id.
    CHECK_EQ_STR(info.pluginMenu[0].text, fileMessage("RavelinEng.lng", 0));
    // The language changes while the DLL stays loaded. The next getPluginInfo() has to give the
    // new texts, so texts fetched for the first language must not be kept for the life of the DLL.
    host.switchLanguage("Russian");
    WidePluginInfoCall russian = host.getPluginInfo();
    REQUIRE(russian.configMenu.size() == 1);
    CHECK_EQ_STR(russian.configMenu[0].text, fileMessage("RavelinRus.lng", 0));
    // Bad input: NULL, nothing shown.
    CHECK(host.open(nullptr) == nullptr);
    CHECK(host.open(&kUnknownGuid) == nullptr);
    // The GUID is a valid one here; the item is refused because it is opened from the command line
    // and not from the plug-in menu.
    CHECK(host.open(&kPluginMenuItemGuid, farw::OPEN_COMMANDLINE) == nullptr);
    CHECK_EQ_INT(host.configure(&kUnknownGuid), 0);
    // No records are cleared after the load, so these counts cover all the refused calls above
    // together.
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
    // The box for hidden shares is changed and the dialog then cancelled. Nothing may reach the
    // store, not even the defaults, hence seven dashes.
    host.queueAnswer(kCancel, {kHidden});
    CHECK_EQ_INT(host.configure(&kConfigMenuItemGuid), 0);
    CHECK_EQ_STR(stored(host), "-------");
    // The listed boxes are flipped from their defaults, in which only enumXML and enumNet are on
    // ("0001100"). Flipping isHidden, enumNet and enumReg gives "1001010". Had the cancelled
    // change above been remembered, this second flip would have turned isHidden off again.
    host.queueAnswer(kOk, {kHidden, kNet, kRegistry});
    CHECK_EQ_INT(host.configure(&kConfigMenuItemGuid), 1);
    CHECK_EQ_STR(stored(host), "1001010");
    REQUIRE(host.dialogs.size() == 2);
    CHECK(sameUuid(host.dialogs[1].id.value, kOptionsDialogGuid));
    CHECK_EQ_STR(host.dialogs[1].helpTopic.text, "Config");
    // Item 0 of the dialog carries its caption.
    CHECK_EQ_STR(host.dialogs[1].items[0].data.text, fileMessage("RavelinEng.lng", 0));
    host.exitFar();
    host.unload();
    // The settings store belongs to the host object and not to the DLL, so it survives the unload.
    // The digits shown after this load can only come from what the first session stored.
    REQUIRE(host.load());
    host.queueAnswer(-1);
    CHECK_EQ_INT(host.configure(&kConfigMenuItemGuid), 0);
    REQUIRE(!host.dialogs.empty());
    // The last dialog is the one opened after the second load. It is cancelled, but its boxes were
    // already filled from the store when it was shown.
    CHECK_EQ_STR(shown(host.dialogs.back()), "1001010");
    host.exitFar();
    host.unload();
}

TEST_CASE(ravelin3_takes_the_ansi_plugins_options_once) {
    clearStoredOptions(kAnsiRoot);
    // Both values differ from the defaults, isSystem being off and enumXML on without them. If
    // either were not taken over, a digit would show it.
    REQUIRE(writeStoredOption(kAnsiRoot, "isSystem", 1));
    REQUIRE(writeStoredOption(kAnsiRoot, "enumXML", 0));
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    CHECK_EQ_STR(stored(host), "-------");  // the start-up reads no option
    leaveDialog(host);
    // isSystem=1 and enumXML=0 come from the registry and enumNet=1 is a default, which gives
    // "0100100". All seven options are written, also those the registry has no value for, so no
    // dash remains.
    CHECK_EQ_STR(stored(host), "0100100");
    // The registry now disagrees with the store. If the DLL took the ANSI options again after the
    // next load, the dialog would show "0000100" and not "0100100".
    REQUIRE(writeStoredOption(kAnsiRoot, "isSystem", 0));
    host.unload();
    REQUIRE(host.load());
    host.queueAnswer(-1);
    host.configure(&kConfigMenuItemGuid);
    // One dialog was opened before the reload and one after it, yet one is expected: the host's
    // records start afresh between the two sessions.
    REQUIRE(host.dialogs.size() == 1);
    CHECK_EQ_STR(shown(host.dialogs[0]), "0100100");
    host.unload();
    clearStoredOptions(kAnsiRoot);
}

TEST_CASE(ravelin3_stays_inert_with_a_short_startup_record) {
    const size_t unit = sizeof(void*);
    // Each pair is the size of the start-up record and the size of the table of standard
    // functions. An offsetof makes the record end just before that member, so the DLL has to see
    // that SettingsControl or CopyToClipboard is not there. The last pair leaves room for a single
    // pointer-sized field.
    const size_t sizes[][2] = {
        {offsetof(farw::PluginStartupInfo, SettingsControl), 0},
        {0, offsetof(farw::FarStandardFunctions, CopyToClipboard)},
        {unit, 0},
    };
    for (const auto& size : sizes) {
        SCOPE("startup %d, FSF %d", static_cast<int>(size[0]), static_cast<int>(size[1]));
        WideHostDouble host(makeWidePluginModule(kDll));
        host.setStartupSizes(size[0], size[1]);
        // A record that is too short does not make the load fail. The DLL stays loaded but offers
        // no menu item and answers 0 or NULL to each call below.
        REQUIRE(host.load());
        CHECK_EQ_INT(host.getPluginInfo().pluginMenu.size(), 0);
        CHECK_EQ_INT(host.configure(&kConfigMenuItemGuid), 0);
        CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
        CHECK_EQ_INT(host.dialogs.size(), 0);
        // The DLL must not reach for SettingsControl when the record's size says the pointer may
        // be missing, since it would then call through memory the host never filled.
        CHECK_EQ_INT(host.settingsCalls.size(), 0);
        host.exitFar();
        host.unload();
    }
}

TEST_CASE(ravelin3_keeps_every_character_from_the_panel_to_the_clipboard) {
    clearStoredOptions(kAnsiRoot);
    // Declared before the host and so destroyed after it: the shares stay in place until the host
    // object with its DLL is gone. The other tests keep the same order.
    HeldNetDouble net;
    net.add(L"\u041f\u0420\u041e\u0415\u041a\u0422\u042b", L"C:\\windows");  // ПРОЕКТЫ
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    // The computer name is part of each expected path and differs from machine to machine, so it
    // is asked for at run time. Copying it unit by unit into a u16string works because wchar_t has
    // 16 bits on Windows.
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
    // Builds the panel of one case. The flag of an entry marks it as selected: with the cursor on
    // ".." the selected entries are converted, and with nothing selected the entry under the
    // cursor is.
    auto panelOf = [](const std::string& folder, std::vector<PanelEntry> items, const std::string& cursor) {
        PanelSetup setup;
        setup.curDir = folder;
        setup.items = std::move(items);
        setup.cursor = cursor;
        return setup;
    };
    // The first case writes the folder as c:\WINDOWS while the share is on C:\windows, so the
    // share must be found whatever the letter case. Several paths are joined by CR LF with none
    // after the last. The second case has no selection and uses the entry under the cursor.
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
        // Both cases run on one loaded DLL, so the clipboard and the host's records are emptied
        // first. Otherwise a result of the first case could pass for one of the second, and the
        // menu count below would be 2.
        hostClipboardEmpty();
        host.clearRecords();
        host.setPanel(c.panel);
        // The answer has to be queued before open(), because the menu is shown and answered inside
        // that call.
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

// Why an item did not convert, on the real Ravelin3.dll: the question after the first item and
// the count box after the second give the reason with the item's folder in the language file's
// words, every character kept; an unread share list gives the system's own text.
TEST_CASE(ravelin3_says_why_an_item_did_not_convert) {
    clearStoredOptions(kAnsiRoot);
    // This bit in the type is what makes a share special. The case that uses it names the share
    // ADMIN, without a dollar sign, so the reason it expects depends on the type and not on a
    // hidden name.
    const DWORD kSpecial = 0x80000000u;
    // Fills the first %1 and then the first %2 of a message. The second search starts again at the
    // beginning of the text, so the value put in for %1 must not contain "%2" itself. A message
    // without a mark comes back unchanged.
    auto message = [](int id, const std::string& first, const std::string& second = "") {
        std::string text = fileMessage("RavelinEng.lng", id);
        size_t at = text.find("%1");
        if (at != std::string::npos) text.replace(at, 2, first);
        at = text.find("%2");
        if (at != std::string::npos) text.replace(at, 2, second);
        return text;
    };
    // Gives the text Windows has for an error code. The inserts are ignored because no arguments
    // are passed for marks in the system's text. The line break and spaces at its end are cut,
    // since the message is compared inside a line of a box.
    auto systemText = [](DWORD code) {
        WCHAR text[512] = {};
        CHECK(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, text, 512, nullptr) != 0);
        std::wstring trimmed = text;
        while (!trimmed.empty() && (trimmed.back() == L'\r' || trimmed.back() == L'\n' || trimmed.back() == L' '))
            trimmed.pop_back();
        return wideToUtf8(std::u16string(trimmed.begin(), trimmed.end()));
    };
    // Expected for the config.xml whose second share has no path: the share list as a whole counts
    // as unreadable, although its first share is complete.
    const std::string invalidText = systemText(ERROR_INVALID_DATA);
    struct Share {
        const wchar_t* name;
        const wchar_t* path;
        DWORD type;
    };
    struct Case {
        const char* label;
        std::vector<Share> shares;
        const char* config;   // config.xml beside the DLL, none when null
        const char* options;  // the seven options' digits
        std::string folder;
        std::string why;
        bool asks;  // the first item's failure is asked about; else the listing ends the command
        DWORD refusal;  // the listing's answer
    };
    // The reasons are messages 24 (no share covers the folder), 25 (added to it when a nearby
    // share can be named), 26 (only hidden shares), 27 (only special shares) and 28 (the list was
    // not read, with the system's text). For C:\Дела\Личное a share on C:\Дела\Данные is near
    // because both lie in C:\Дела; for C:\Личное and C:\Данные only the drive is common, so
    // message 25 is left out.
    const Case cases[] = {
        // Each part of the reason on a line of its own.
        {"no share, the nearest named", {{L"\u0414\u0410\u041d\u041d\u042b\u0415 \u03a9", L"C:\\\u0414\u0435\u043b\u0430\\\u0414\u0430\u043d\u043d\u044b\u0435", 0}},
         nullptr, "0000100", u8"C:\\Дела\\Личное",
         message(24, u8"C:\\Дела\\Личное") + "\n" + message(25, u8"ДАННЫЕ Ω", u8"C:\\Дела\\Данные"), true, 0},
        {"the drive alone in common names none", {{L"\u0414\u0410\u041d\u041d\u042b\u0415", L"C:\\\u0414\u0430\u043d\u043d\u044b\u0435", 0}},
         nullptr, "0000100", u8"C:\\Личное", message(24, u8"C:\\Личное"), true, 0},
        {"a listing the system refuses", {{L"\u0414\u0410\u041d\u041d\u042b\u0415", L"C:\\\u0414\u0430\u043d\u043d\u044b\u0435", 0}},
         nullptr, "0000100", u8"C:\\Данные", message(28, u8"C:\\Данные", systemText(ERROR_ACCESS_DENIED)),
         true, ERROR_ACCESS_DENIED},
        {"no share and none near", {{L"DD", L"D:\\Data", 0}}, nullptr, "0000100", u8"C:\\Личное",
         message(24, u8"C:\\Личное"), true, 0},
        {"hidden shares only", {{L"DATA$", L"C:\\\u0414\u0430\u043d\u043d\u044b\u0435", 0}}, nullptr,
         "0000100", u8"C:\\Данные", message(26, u8"C:\\Данные"), true, 0},
        {"special shares only", {{L"ADMIN", L"C:\\\u0414\u0430\u043d\u043d\u044b\u0435", kSpecial}},
         nullptr, "0000100", u8"C:\\Данные", message(27, u8"C:\\Данные"), true, 0},
        {"the share list could not be read", {},
         "<profiles><shares><share name='D' path='D:\\'/><share name='X'/></shares></profiles>",
         "0001000", u8"C:\\Данные", message(28, u8"C:\\Данные", invalidText), false, 0},
    };
    const std::string title = fileMessage("RavelinEng.lng", 12);
    using Lines = std::vector<std::string>;
    for (const Case& c : cases) {
        SCOPE("%s", c.label);
        HeldNetDouble net;
        for (const Share& share : c.shares) net.add(share.name, share.path, share.type);
        // With 0 the listing succeeds; another code makes it fail with that error, whose text must
        // then appear in the reason.
        if (net.control) net.control.setResult(c.refusal);
        // Removes what the previous case or an earlier run left. The result is not checked, as
        // there is often no such file.
        DeleteFileA("Ravelin3\\config.xml");
        if (c.config) {
            // The file is opened without sharing, so it has to be closed again before the DLL
            // tries to read it.
            HANDLE file = CreateFileA("Ravelin3\\config.xml", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            REQUIRE(file != INVALID_HANDLE_VALUE);
            DWORD written = 0;
            WriteFile(file, c.config, static_cast<DWORD>(strlen(c.config)), &written, nullptr);
            CloseHandle(file);
        }
        WideHostDouble host(makeWidePluginModule(kDll));
        // The options are put straight into the store before the load, so the DLL works from the
        // case's digits and not from its defaults. "0000100" leaves the network listing as the
        // only source, "0001000" config.xml.
        for (int i = 0; i < 7; ++i) {
            WideSetting value;
            value.number = c.options[i] == '1';
            host.settings(kRavelinGuid).values[utf8ToWide(kOptionNames[i])] = value;
        }
        REQUIRE(host.load());
        PanelSetup setup;
        setup.curDir = c.folder;
        // Two selected items, neither of which converts: the first brings up the question, and the
        // second, after going on, the box with the count. With a single item the two could not be
        // told apart.
        setup.items = {{"a.txt", true}, {u8"ω.txt", true}};
        setup.cursor = "a.txt";
        host.setPanel(setup);
        host.queueAnswer(0);              // the first profile
        if (c.asks) host.queueAnswer(0);  // go on at the question
        CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
        std::vector<Lines> boxes;
        for (const WideMessageCall& call : host.messageBoxes) {
            Lines lines;
            for (const HostText& line : call.lines) lines.push_back(line.text);
            boxes.push_back(lines);
        }
        // A reason may have several parts joined by a line break, such as messages 24 and 25. Each
        // part has to be a line of its own in the box, so the reason is split before it is put
        // into the expected lines.
        const Lines why = linesOf(c.why);
        // The expected question in order: the title, message 13, the path of the first item, the
        // lines of the reason, then messages 14 and 15.
        Lines question = {title, fileMessage("RavelinEng.lng", 13), c.folder + "\\a.txt"};
        question.insert(question.end(), why.begin(), why.end());
        question.push_back(fileMessage("RavelinEng.lng", 14));
        question.push_back(fileMessage("RavelinEng.lng", 15));
        // The count box names no single item. It has the title, message 20, the same reason and
        // message 3.
        Lines box = {title, fileMessage("RavelinEng.lng", 20)};
        box.insert(box.end(), why.begin(), why.end());
        box.push_back(fileMessage("RavelinEng.lng", 3));
        // An unreadable share list in config.xml ends the command before any item is tried, so
        // there is no question and the count box comes alone.
        const std::vector<Lines> expected =
            c.asks ? std::vector<Lines>{question, box} : std::vector<Lines>{box};
        // The sizes are required to match first, because the loops below index both lists
        // together.
        REQUIRE(boxes.size() == expected.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            REQUIRE(boxes[i].size() == expected[i].size());
            for (size_t j = 0; j < boxes[i].size(); ++j) CHECK_EQ_STR(boxes[i][j], expected[i][j]);
        }
        host.exitFar();
        host.unload();
    }
    // The next test starts from a folder without config.xml, and the file would also add shares to
    // other tests.
    DeleteFileA("Ravelin3\\config.xml");
}

// Each command sees config.xml beside Ravelin3.dll as it is then: none read at start-up, then
// written, edited, changed while held without sharing (the last profiles and one box), removed.
TEST_CASE(ravelin3_reads_config_xml_again_when_it_changes) {
    clearStoredOptions(kAnsiRoot);
    const std::string path = wc::besideExe("Ravelin3\\config.xml");
    DeleteFileA(path.c_str());
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    PanelSetup view;
    view.curDir = "C:\\windows";
    view.items = {{u8"win.ini", true}};
    // Runs one command with the given answers and returns the names of the profiles that came from
    // config.xml. Without that file the menu has 2 entries; with it the profiles start at index 3,
    // after one more entry at index 2. A file with one profile therefore makes a menu of 4. The
    // last menu is read, and no menu at all gives an empty list.
    auto command = [&](std::vector<int> answers) {
        host.clearRecords();
        host.setPanel(view);
        for (int answer : answers) host.queueAnswer(answer);
        CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
        std::vector<std::string> names;
        if (host.menus.empty()) return names;
        const std::vector<WideMenuItem>& items = host.menus.back().items;
        for (size_t i = 3; i < items.size(); ++i) names.push_back(items[i].text.text);
        return names;
    };
    auto xml = [](const char* names) {
        return std::string("<profiles>") + names + "</profiles>";
    };
    // The escapes are the UTF-8 bytes of Один. The text has no XML declaration, so it is read as
    // UTF-8, and the name must come out as those four letters below.
    const std::string one = xml("<profile name='\xd0\x9e\xd0\xb4\xd0\xb8\xd0\xbd' resultTo='Clipboard' QuoteSpaces='false'/>");
    const std::string two = xml("<profile name='Two' resultTo='Clipboard' QuoteSpaces='false'/>"
                                "<profile name='Three' resultTo='Clipboard' QuoteSpaces='false'/>");
    const std::string four = xml("<profile name='Four' resultTo='Clipboard' QuoteSpaces='false'/>");

    // The first command runs with no file there: the menu has just its 2 built-in entries and the
    // helper returns an empty list.
    CHECK(command({-1}).empty());
    CHECK_EQ_INT(host.menus.back().items.size(), 2);
    CHECK(wc::writeFile(path, one));
    // The DLL was loaded before the file existed and is not loaded again, so the profile can only
    // come from a fresh look at the file during this command.
    std::vector<std::string> names = command({-1});
    CHECK_EQ_INT(names.size(), 1);
    if (names.size() == 1) CHECK_EQ_STR(names[0], u8"\u041e\u0434\u0438\u043d");
    CHECK(wc::writeFile(path, two));
    CHECK_EQ_INT(command({-1}).size(), 2);
    // The new content is written before the file is locked. The DLL can then tell that something
    // changed, but cannot read what.
    CHECK(wc::writeFile(path, four));
    {
        // Share mode 0 makes any other attempt to open the file fail until the handle is closed at
        // the end of this block.
        UniqueFile held(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        REQUIRE(static_cast<bool>(held));
        // The answer 0 goes to the box that reports the failure, and -1 then leaves the menu. The
        // two profiles of the last good read are still offered; a single one would mean the locked
        // content was read, and none that the old profiles were dropped.
        CHECK_EQ_INT(command({0, -1}).size(), 2);  // the box, then the menu
        CHECK_EQ_INT(host.messageBoxes.size(), 1);
        if (!host.messageBoxes.empty() && host.messageBoxes[0].lines.size() > 1)
            CHECK_EQ_STR(host.messageBoxes[0].lines[1].text, fileMessage("RavelinEng.lng", 33));
    }
    // The file has not been written since the failed attempt. It must be read now all the same, so
    // a failed read may not be remembered as having seen this content.
    names = command({-1});
    CHECK_EQ_INT(names.size(), 1);
    if (names.size() == 1) CHECK_EQ_STR(names[0], "Four");
    CHECK_EQ_INT(host.messageBoxes.size(), 0);
    // Deleting would not take effect at once while another handle to the file were open, so the
    // DLL must not keep one between commands. The next menu falls back to its 2 built-in entries.
    CHECK(DeleteFileA(path.c_str()) != 0);
    CHECK(command({-1}).empty());
    CHECK_EQ_INT(host.menus.back().items.size(), 2);
    host.exitFar();
    host.unload();
}

// F3 in Ravelin3.dll's profile menu: FarKey break keys, the preview through every share of one
// item (shortest first), Esc back to the same profile, Enter delivering the chosen path, and the
// count past 20 lines.
TEST_CASE(ravelin3_previews_every_share_and_delivers_the_chosen_path) {
    clearStoredOptions(kAnsiRoot);
    HeldNetDouble net;
    // The three shares lie inside one another, so one file can be reached through each of them.
    // They are not added in the order of the panel's path, and the preview has to sort by the
    // length of the result.
    net.add(L"\u03a9", L"C:\\windows\\system32");  // Ω
    net.add(L"\u041f\u0420\u041e\u0415\u041a\u0422\u042b", L"C:\\windows");  // ПРОЕКТЫ
    net.add(L"ALLC", L"C:\\");
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    const std::wstring computer = wc::computerNameWide();
    const std::string root = "\\\\" + wideToUtf8(std::u16string(computer.begin(), computer.end())) + "\\";
    // The deeper the shared folder, the less of C:\windows\system32 is left to write after the
    // share name: nothing for Ω, system32 for ПРОЕКТЫ, windows\system32 for ALLC. The list is in
    // the expected order, shortest path first.
    const std::vector<std::string> through = {root + u8"Ω\\日本.txt",
                                              root + u8"ПРОЕКТЫ\\system32\\日本.txt",
                                              root + u8"ALLC\\windows\\system32\\日本.txt"};
    // 22 items less the 20 lines shown leaves 2 for the closing line. The message must contain %d,
    // since replace() throws when find() gives no position.
    std::string more = fileMessage("RavelinEng.lng", 31);
    more.replace(more.find("%d"), 2, "2");
    std::vector<PanelEntry> many;
    std::vector<std::string> manyLines;
    // The names run from ф10 to ф31. With several items each gets one line, through Ω alone, and
    // not one line for each share.
    for (int i = 0; i < 22; ++i) {
        many.push_back({u8"ф" + std::to_string(i + 10), true});
        if (i < 20) manyLines.push_back(root + u8"Ω\\ф" + std::to_string(i + 10));
    }
    manyLines.push_back(more);
    struct Case {
        const char* label;
        std::vector<PanelEntry> items;
        std::vector<std::pair<int, bool>> answers;  // each menu's answer; true: closed by F3
        std::vector<std::string> preview;
        int highlightedAfter;  // the second profile menu's MIF_SELECTED entry (-2: none shown)
        std::string clipboard;    // "" : not looked at
        std::string commandLine;  // "" : none
    };
    const Case cases[] = {
        {"Enter on the second share", {{u8"日本.txt", true}}, {{0, true}, {1, false}}, through, -2,
         through[1], ""},
        {"to the command line", {{u8"日本.txt", true}}, {{1, true}, {2, false}}, through, -2, "",
         through[2]},
        {"Esc back to the same profile, then Esc", {{u8"日本.txt", true}},
         {{1, true}, {-1, false}, {-1, false}}, through, 1, "", ""},
        {"twenty lines and the rest counted", many, {{0, true}, {-1, false}, {-1, false}},
         manyLines, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPE("%s", c.label);
        hostClipboardEmpty();
        host.clearRecords();
        // The command line is compared in each case, also where it must be empty, so a path
        // delivered by the case before must not remain.
        host.commandLineWide.clear();
        PanelSetup setup;
        setup.curDir = "C:\\windows\\system32";
        setup.items = c.items;
        setup.cursor = "..";
        host.setPanel(setup);
        for (const auto& answer : c.answers) {
            // The extra 0 is the index of the break key that closes the menu; F3 is the only one
            // the profile menu has.
            if (answer.second)
                host.queueAnswer(answer.first, {0});
            else
                host.queueAnswer(answer.first);
        }
        CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
        // As many menus as answers: no menu was shown beyond those expected, and none was skipped.
        // The access to menus[0] to menus[2] below relies on it.
        REQUIRE(host.menus.size() == c.answers.size());
        CHECK_EQ_INT(host.messageBoxes.size(), 0);
        const WideMenuCall& menu = host.menus[0];
        CHECK_EQ_STR(menu.bottom.text, fileMessage("RavelinEng.lng", 30));
        REQUIRE(menu.breakKeys.size() == 1);
        CHECK_EQ_INT(menu.breakKeys[0].VirtualKeyCode, 0x72);  // VK_F3
        CHECK_EQ_INT(menu.breakCode, 0);
        const WideMenuCall& preview = host.menus[1];
        CHECK(sameUuid(preview.id.value, kPreviewMenuGuid));
        // F3 works in the profile menu alone; the preview passes no break keys.
        CHECK(preview.breakKeysNull);
        REQUIRE(preview.items.size() == c.preview.size());
        for (size_t i = 0; i < c.preview.size(); ++i)
            CHECK_EQ_STR(preview.items[i].text.text, c.preview[i]);
        if (c.highlightedAfter != -2) CHECK_EQ_INT(host.menus[2].selected, c.highlightedAfter);
        if (!c.clipboard.empty()) {
            std::u16string pasted;
            CHECK(hostClipboardUnicode(&pasted));
            CHECK_EQ_STR(wideToUtf8(pasted), c.clipboard);
        }
        CHECK_EQ_STR(wideToUtf8(host.commandLineWide), c.commandLine);
    }
    host.exitFar();
    host.unload();
}

// The DNS name option through the settings store: off, the NetBIOS name; on, the fully
// qualified name Windows gives (the NetBIOS name where it gives none).
TEST_CASE(ravelin3_puts_the_dns_name_in_front_when_asked) {
    clearStoredOptions(kAnsiRoot);
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    wchar_t dns[256] = {};
    DWORD size = 256;
    // Starts with the NetBIOS name and is replaced only when Windows returns a DNS name that is
    // not empty. The test thus also holds on a machine without one, where both passes expect the
    // same path.
    std::wstring expectedOn = wc::computerNameWide();
    if (GetComputerNameExW(ComputerNameDnsFullyQualified, dns, &size) && dns[0]) expectedOn = dns;
    for (bool on : {false, true}) {
        SCOPE("%s", on ? "on" : "off");
        WideHostDouble host(makeWidePluginModule(kDll));
        WideSetting value;
        value.number = on ? 1 : 0;
        // This option is not among the seven in kOptionNames, so it is set by its own name, and
        // before the load, so that the DLL finds it in the store.
        host.settings(kRavelinGuid).values[utf8ToWide("useDnsName")] = value;
        REQUIRE(host.load());
        hostClipboardEmpty();
        PanelSetup view;
        view.curDir = "C:\\windows";
        view.items = {{u8"win.ini", true}};
        host.setPanel(view);
        host.queueAnswer(0);
        CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
        CHECK_EQ_INT(host.messageBoxes.size(), 0);
        const std::wstring name = on ? expectedOn : wc::computerNameWide();
        std::u16string pasted;
        CHECK(hostClipboardUnicode(&pasted));
        CHECK_EQ_STR(wideToUtf8(pasted),
                     "\\\\" + wideToUtf8(std::u16string(name.begin(), name.end())) + "\\WIN\\win.ini");
        host.exitFar();
        host.unload();
    }
}

// Plugin.Call(<GUID>, N or name) on Ravelin3.dll: the profile's result without the menu,
// delivered and given back as a string freed through the answer's Callback; each kind of bad
// argument gives an empty string and shows nothing.
TEST_CASE(ravelin3_answers_a_macro_call_by_number_or_name) {
    clearStoredOptions(kAnsiRoot);
    HeldNetDouble net;
    net.add(L"\u041f\u0420\u041e\u0415\u041a\u0422\u042b", L"C:\\windows");  // ПРОЕКТЫ
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    const std::wstring computer = wc::computerNameWide();
    const std::string unc = "\\\\" + wideToUtf8(std::u16string(computer.begin(), computer.end())) +
                            u8"\\ПРОЕКТЫ\\日本.txt";
    std::vector<std::u16string> names;
    // The macro values point into the strings of this vector. If it grew and moved its elements,
    // the pointers to short strings, whose characters lie inside the string object, would dangle.
    // The room reserved has to cover each call of the string helper below.
    names.reserve(8);
    auto value = [](farw::FARMACROVARTYPE type) {
        farw::FarMacroValue v{};
        v.Type = type;
        return v;
    };
    // Keeps the converted text alive in names and hands out a pointer to it, so names must outlive
    // the cases. The cast is possible because char16_t and WCHAR both have 16 bits here.
    auto string = [&](const std::string& utf8) {
        names.push_back(utf8ToWide(utf8));
        farw::FarMacroValue v = value(farw::FMVT_STRING);
        v.Value.String = reinterpret_cast<const WCHAR*>(names.back().c_str());
        return v;
    };
    farw::FarMacroValue one = value(farw::FMVT_INTEGER), two = value(farw::FMVT_DOUBLE),
                        past = value(farw::FMVT_INTEGER), yes = value(farw::FMVT_BOOLEAN);
    farw::FarMacroValue last = value(farw::FMVT_INTEGER);
    // Profiles are counted from 1 in a macro call, while the menu answers count from 0: 1 is the
    // clipboard profile and 2 the command-line one. With these two profiles 3 is the first number
    // past the end.
    one.Value.Integer = 1;
    two.Value.Double = 2;
    last.Value.Integer = 2;
    past.Value.Integer = 3;
    yes.Value.Boolean = 1;
    struct Case {
        const char* label;
        std::vector<farw::FarMacroValue> values;
        std::string result;
        int delivered;  // 0 none, 1 clipboard, 2 command line
    };
    // The same profile is asked for in different ways, with a double, an integer or the menu text
    // of the language file. The bad arguments must give an empty string and deliver nothing.
    const Case cases[] = {
        {"number 1", {one}, unc, 1},
        {"number 2 as a double", {two}, unc, 2},
        {"number 2 as an integer, the last profile", {last}, unc, 2},
        {"the name", {string(fileMessage("RavelinEng.lng", 1))}, unc, 1},
        {"a number past the profiles", {past}, "", 0},
        {"an unknown name", {string("nothing of the kind")}, "", 0},
        {"a boolean", {yes}, "", 0},
        {"no argument", {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPE("%s", c.label);
        hostClipboardEmpty();
        host.clearRecords();
        host.commandLineWide.clear();
        PanelSetup setup;
        setup.curDir = "C:\\windows";
        setup.items = {{u8"日本.txt", true}};
        setup.cursor = u8"日本.txt";
        host.setPanel(setup);
        WideHostDouble::MacroAnswer answer = host.callFromMacro(c.values);
        REQUIRE(answer.answered);
        CHECK(answer.callbackCalled);
        // The values lie 8-aligned after the call, also where the call is 20 bytes long.
        CHECK(answer.aligned);
        // The answer is always a pair, the text and then the number of items that did not convert.
        // A refused argument has the same form, with an empty string and 0.
        REQUIRE(answer.types.size() == 2);
        CHECK_EQ_INT(answer.types[0], farw::FMVT_STRING);
        CHECK_EQ_INT(answer.types[1], farw::FMVT_INTEGER);
        CHECK_EQ_STR(answer.strings[0], c.result);
        CHECK_EQ_INT(answer.integers[1], 0);
        CHECK_EQ_INT(host.menus.size(), 0);
        CHECK_EQ_INT(host.messageBoxes.size(), 0);
        std::u16string pasted;
        // An empty text counts as nothing delivered. The check below works both ways: the
        // clipboard must be filled for the clipboard profile and must stay empty for the others.
        bool onClipboard = hostClipboardUnicode(&pasted) && !pasted.empty();
        CHECK(onClipboard == (c.delivered == 1));
        if (c.delivered == 1) CHECK_EQ_STR(wideToUtf8(pasted), unc);
        CHECK_EQ_STR(wideToUtf8(host.commandLineWide), c.delivered == 2 ? unc : std::string());
    }
    host.exitFar();
    host.unload();
}

namespace {

// A message of a UTF-8 language file beside the DLL, as UTF-8, every character kept.
std::string wideFileMessage(const char* file, int id) {
    std::vector<std::u16string> messages;
    std::string name;
    CHECK(readLanguageFileWide(std::string("Ravelin3\\") + file, &messages, &name));
    return id < static_cast<int>(messages.size()) ? wideToUtf8(messages[id]) : std::string();
}

// Characters of a UTF-8 text: the second unit of a surrogate pair is no character of its own.
size_t characters(const std::string& utf8) {
    // Skips the units from 0xDC00 to 0xDFFF, the second halves of pairs. "𝄞x" is three units,
    // 0xD834, 0xDD1E and 'x', and counts as 2.
    size_t count = 0;
    for (char16_t unit : utf8ToWide(utf8))
        if (unit < 0xDC00 || unit > 0xDFFF) ++count;
    return count;
}

}  // namespace

// FAR's plug-in information shows the description in a field of about 35 columns.
TEST_CASE(ravelin3_describes_itself_in_a_field_of_35_columns) {
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    const std::string description = wideToUtf8(host.globalInfo().Description);
    CHECK(!description.empty());
    // Characters are counted and not bytes, since a letter outside ASCII takes two or more bytes
    // in UTF-8 but one column in the field.
    CHECK(characters(description) <= 35);
    host.exitFar();
    host.unload();
}

// No line of any box is wider than the 69 characters an 80-column console shows, in both
// languages: each part of the reason on a line of its own, long folders and names shortened.
TEST_CASE(ravelin3_keeps_every_box_line_within_an_80_column_console) {
    clearStoredOptions(kAnsiRoot);
    // The folder is 70 characters long by itself, one more than a line may have, so a message that
    // contains it must shorten it. The clef near its end is a surrogate pair in UTF-16.
    const std::string longFolder =
        u8"C:\\Дела\\Квартальные отчёты для совета 2026 года и комиссии 𝄞 ревизоров";
    struct Case {
        const char* label;
        std::vector<std::pair<std::wstring, std::wstring>> shares;
        std::string folder;
        int opens;  // the message the reason begins with
        bool nearest;
    };
    // In the first case the folder has only the drive in common with either share, so no nearest
    // share may be named. The share name of the second is 71 characters, too long for a line of
    // its own, with a surrogate pair exactly in the middle.
    const Case cases[] = {
        {"two shares, the drive alone in common",
         {{L"DATA", L"C:\\data"}, {L"ARCHIVE", L"C:\\data\\archive"}}, u8"C:\\private", 24, false},
        {"a long folder, a long share name and folder nearest",
         {{std::wstring(35, L'\u0416') + L"\U0001D11E" + std::wstring(35, L'\u0416'),
           L"C:\\\u0414\u0435\u043b\u0430\\Archive of the quarterly reports for the board 2025 and before"}},
         longFolder, 24, true},
        {"hidden shares only", {{L"D$", L"C:\\\u0414\u0435\u043b\u0430"}}, longFolder, 26, false},
    };
    for (const char* language : {"English", "Russian"}) {
        const char* file = std::string(language) == "English" ? "RavelinEng.lng" : "RavelinRus.lng";
        // The part of message 25 before its first mark. It is enough to recognise the line,
        // whatever is left of the share name and folder after shortening.
        const std::string nearPrefix = wideFileMessage(file, 25).substr(0, wideFileMessage(file, 25).find('%'));
        for (const Case& c : cases) {
            SCOPE("%s: %s", language, c.label);
            HeldNetDouble net;
            for (const auto& share : c.shares) net.add(share.first.c_str(), share.second.c_str());
            WideHostDouble host(makeWidePluginModule(kDll));
            host.setLanguage(language);
            for (int i = 0; i < 7; ++i) {
                WideSetting value;
                value.number = i == 4;  // the network listing alone
                host.settings(kRavelinGuid).values[utf8ToWide(kOptionNames[i])] = value;
            }
            REQUIRE(host.load());
            PanelSetup setup;
            setup.curDir = c.folder;
            setup.items = {{"a.txt", true}, {u8"ω.txt", true}};
            setup.cursor = "a.txt";
            host.setPanel(setup);
            // The first answer picks the profile and the second goes on at the question about the
            // first item. Both boxes then contain the reason and are measured.
            host.queueAnswer(0);
            host.queueAnswer(0);
            CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
            REQUIRE(host.messageBoxes.size() == 2);
            const std::string opens = wideFileMessage(file, c.opens).substr(0, wideFileMessage(file, c.opens).find('%'));
            for (const WideMessageCall& box : host.messageBoxes) {
                // Each box is judged by itself: one of its lines must begin with the expected
                // reason, and the line about the nearest share must be there or missing as the
                // case says.
                bool opened = false, named = false;
                for (const HostText& line : box.lines) {
                    SCOPE("%s", line.text.c_str());
                    CHECK(characters(line.text) <= 69);
                    if (line.text.compare(0, opens.size(), opens) == 0) opened = true;
                    if (line.text.compare(0, nearPrefix.size(), nearPrefix) == 0) named = true;
                }
                CHECK(opened);
                CHECK(named == c.nearest);
            }
            host.exitFar();
            host.unload();
        }
    }
}

// FAR 3 takes texts whole: a box line of the language file past FAR 1.x's 255 units is laid
// out in lines without a half of a surrogate pair at any end, and a preview line past the 126
// units FAR 1.x draws arrives whole.
TEST_CASE(ravelin3_gives_far3_its_texts_whole) {
    clearStoredOptions(kAnsiRoot);
    HeldNetDouble net;
    net.add(L"\u03a9", L"C:\\windows\\system32");
    WideHostDouble host(makeWidePluginModule(kDll));
    std::vector<std::u16string> words;
    std::string name;
    REQUIRE(readLanguageFileWide("Ravelin3\\RavelinEng.lng", &words, &name));
    std::vector<std::string> messages;
    for (const std::u16string& text : words) messages.push_back(wideToUtf8(text));
    // The clef follows 254 letters and so takes units 255 and 256. A cut at 255 units would fall
    // between its two halves. The whole word is 276 units without a space to break at.
    const std::string word = std::string(254, 'x') + u8"𝄞" + std::string(20, 'y');
    messages[19] = word + " %d of %d";
    // The real messages are passed on with only number 19 replaced, so the menu and the other
    // texts stay as they are.
    host.setMessages(messages);
    REQUIRE(host.load());
    PanelSetup setup;
    setup.curDir = "C:\\windows";
    // C:\windows\system32 is itself the shared folder and converts, while zzz.txt beside it lies
    // in no share. As the first item succeeds no question is asked, and one queued answer is
    // enough.
    setup.items = {{"system32", true}, {"zzz.txt", true}};
    setup.cursor = "system32";
    host.setPanel(setup);
    host.queueAnswer(0);
    CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
    // zzz.txt is no share's: the count box holds the long line.
    REQUIRE(host.messageBoxes.size() == 1);
    const WideMessageCall& box = host.messageBoxes[0];
    std::string joined;
    // Leaves out the first line, the title, and the last, message 3. The lines between hold the
    // long message followed by the reason.
    for (size_t i = 1; i + 1 < box.lines.size(); ++i) {
        const std::u16string units = utf8ToWide(box.lines[i].text);
        REQUIRE(!units.empty());
        CHECK(!(units.back() >= 0xD800 && units.back() <= 0xDBFF));
        CHECK(!(units.front() >= 0xDC00 && units.front() <= 0xDFFF));
        // Spaces are dropped because a line may have been broken at one or inside the word, and
        // both must give the same joined text.
        for (char c : box.lines[i].text)
            if (c != ' ') joined += c;
    }
    // The 4 is the length of "1of2", the filled-in "1 of 2" without its spaces. Only the beginning
    // is compared, since the reason follows it in the joined text.
    CHECK_EQ_STR(joined.substr(0, word.size() + 4), word + "1of2");
    // The preview of a long item alone.
    const std::string longName = std::string(116, 'n') + u8"𝄞x.txt";
    // The item's name has 123 units: 116 letters, 2 for the clef and 5 for "x.txt". The computer
    // and share names add at least 6 more, so the line is past 126 on any machine.
    setup.curDir = "C:\\windows\\system32";
    setup.items = {{longName, true}};
    setup.cursor = longName;
    host.setPanel(setup);
    host.clearRecords();
    // F3 on the first profile opens the preview, then Esc leaves the preview and Esc the profile
    // menu shown again: three menus, the preview being the second.
    host.queueAnswer(0, {0});
    host.queueAnswer(-1);
    host.queueAnswer(-1);
    CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
    REQUIRE(host.menus.size() == 3);
    const std::wstring computer = wc::computerNameWide();
    const std::string root = "\\\\" + wideToUtf8(std::u16string(computer.begin(), computer.end())) + "\\";
    REQUIRE(host.menus[1].items.size() == 1);
    CHECK_EQ_STR(host.menus[1].items[0].text.text, root + u8"Ω\\" + longName);
    host.exitFar();
    host.unload();
}

// The preview: its bottom line names the profile without the hot-key mark, two sources that
// name one share give one line whatever the letter case, and when nothing converts it says why.
TEST_CASE(ravelin3_previews_each_result_once_and_says_why_nothing_converts) {
    clearStoredOptions(kAnsiRoot);
    HeldNetDouble net;
    // The first two shares have names and folders that differ in letter case alone, so both lead
    // to the same file. One line is expected, in the spelling of the share added first.
    net.add(L"\u0414\u0410\u041d\u041d\u042b\u0415", L"C:\\windows");      // ДАННЫЕ
    net.add(L"\u0434\u0430\u043d\u043d\u044b\u0435", L"C:\\WINDOWS");      // данные
    net.add(L"\u041e\u0411\u0429\u0415\u0415", L"C:\\\u0414\u0435\u043b\u0430\\\u041e\u0431\u0449\u0435\u0435");
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    const std::wstring computer = wc::computerNameWide();
    const std::string root = "\\\\" + wideToUtf8(std::u16string(computer.begin(), computer.end())) + "\\";
    // Message 1 is the first profile's menu text with its hot-key mark. It has to contain an '&',
    // as erase() throws when find() gives no position.
    std::string bottom = fileMessage("RavelinEng.lng", 1);
    bottom.erase(bottom.find('&'), 1);
    std::string noShare = fileMessage("RavelinEng.lng", 24);
    noShare.replace(noShare.find("%1"), 2, u8"C:\\Дела\\Личное");
    std::string nearest = fileMessage("RavelinEng.lng", 25);
    nearest.replace(nearest.find("%1"), 2, u8"ОБЩЕЕ");
    nearest.replace(nearest.find("%2"), 2, u8"C:\\Дела\\Общее");
    struct Case {
        const char* label;
        std::string folder;
        std::vector<std::string> items;
    };
    // When nothing converts, the preview lists message 20, the reason and the nearest share as its
    // lines. These are the lines the count box would show between its title and message 3.
    const Case cases[] = {
        {"two sources name one share", "C:\\windows", {root + u8"ДАННЫЕ\\win.ini"}},
        {"nothing converts", u8"C:\\Дела\\Личное",
         {fileMessage("RavelinEng.lng", 20), noShare, nearest}},
    };
    for (const Case& c : cases) {
        SCOPE("%s", c.label);
        host.clearRecords();
        PanelSetup setup;
        setup.curDir = c.folder;
        setup.items = {{"win.ini", true}};
        setup.cursor = "win.ini";
        host.setPanel(setup);
        host.queueAnswer(0, {0});
        host.queueAnswer(-1);
        host.queueAnswer(-1);
        CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
        REQUIRE(host.menus.size() == 3);
        CHECK_EQ_STR(host.menus[1].bottom.text, bottom);
        REQUIRE(host.menus[1].items.size() == c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i)
            CHECK_EQ_STR(host.menus[1].items[i].text.text, c.items[i]);
    }
    host.exitFar();
    host.unload();
}

// A macro call on Ravelin3.dll asks nothing and shows no box: what converts is delivered, and
// the number of items that did not comes back with the text; a command line that refuses the
// text sends it to the clipboard.
TEST_CASE(ravelin3_answers_a_macro_without_a_box_and_counts_what_failed) {
    clearStoredOptions(kAnsiRoot);
    HeldNetDouble net;
    // The share leads to the file itself, so its path ends with the share name and the other files
    // in C:\windows have no share at all. This lets one command mix items that convert with items
    // that do not.
    net.add(L"\u041e\u0414\u0418\u041d", L"C:\\windows\\one.txt");  // ОДИН, on the file itself
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    const std::wstring computer = wc::computerNameWide();
    const std::string one =
        "\\\\" + wideToUtf8(std::u16string(computer.begin(), computer.end())) + u8"\\ОДИН";
    struct Case {
        const char* label;
        std::vector<std::string> selected;
        long long profile;
        bool refused;
        std::string text;
        long long failed;
        std::string clipboard, commandLine;
    };
    // In the first case a failing item comes before the one that converts, so a failure must not
    // end the command: one path is delivered and 2 failures counted. With nothing converted the
    // text is empty and the clipboard is left alone.
    const Case cases[] = {
        {"one of three converts", {"two.txt", "one.txt", "three.txt"}, 1, false, one, 2, one, ""},
        {"none converts", {"two.txt"}, 1, false, "", 1, "", ""},
        {"to the command line", {"one.txt", "two.txt"}, 2, false, one, 1, "", one},
        {"a command line that refuses: the clipboard", {"one.txt", "two.txt"}, 2, true, one, 1, one, ""},
    };
    for (const Case& c : cases) {
        SCOPE("%s", c.label);
        hostClipboardEmpty();
        host.clearRecords();
        host.commandLineWide.clear();
        // Set in each case, also to false, because all cases share one host.
        host.refuseCommandLine = c.refused;
        PanelSetup setup;
        setup.curDir = "C:\\windows";
        for (const std::string& name : c.selected) setup.items.push_back({name, true});
        setup.cursor = c.selected[0];
        host.setPanel(setup);
        farw::FarMacroValue number{};
        number.Type = farw::FMVT_INTEGER;
        number.Value.Integer = c.profile;
        WideHostDouble::MacroAnswer answer = host.callFromMacro({number});
        REQUIRE(answer.answered);
        CHECK(answer.aligned);
        REQUIRE(answer.types.size() == 2);
        CHECK_EQ_INT(answer.types[1], farw::FMVT_INTEGER);
        // The text returned is the same wherever it was delivered. When the command line refuses
        // it, the macro still gets the path and the count, and only the clipboard comparison below
        // differs.
        CHECK_EQ_STR(answer.strings[0], c.text);
        CHECK_EQ_INT(answer.integers[1], c.failed);
        CHECK_EQ_INT(host.menus.size(), 0);
        CHECK_EQ_INT(host.messageBoxes.size(), 0);
        CHECK_EQ_INT(host.unansweredCalls, 0);
        std::u16string pasted;
        // Reading fails when the clipboard has no text, which counts as empty here and matches the
        // cases that deliver nothing to it.
        CHECK_EQ_STR(hostClipboardUnicode(&pasted) ? wideToUtf8(pasted) : std::string(), c.clipboard);
        CHECK_EQ_STR(wideToUtf8(host.commandLineWide), c.commandLine);
    }
    host.refuseCommandLine = false;
    host.exitFar();
    host.unload();
}

// The host refuses Ravelin3.dll's command line: the paths go to the clipboard, and a box of its
// own says so.
TEST_CASE(ravelin3_sends_a_refused_command_line_to_the_clipboard) {
    clearStoredOptions(kAnsiRoot);
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    WideHostDouble host(makeWidePluginModule(kDll));
    REQUIRE(host.load());
    const std::wstring computer = wc::computerNameWide();
    const std::string unc =
        "\\\\" + wideToUtf8(std::u16string(computer.begin(), computer.end())) + u8"\\WIN\\日本.txt";
    hostClipboardEmpty();
    // A known text, so that the check at the end can tell a command line left as it was from one
    // that was emptied or overwritten.
    host.commandLineWide = u"before";
    host.refuseCommandLine = true;
    PanelSetup setup;
    setup.curDir = "C:\\windows";
    setup.items = {{u8"日本.txt", true}};
    setup.cursor = u8"日本.txt";
    host.setPanel(setup);
    host.queueAnswer(1);  // the command-line profile
    host.queueAnswer(0);  // OK
    CHECK(host.open(&kPluginMenuItemGuid) == nullptr);
    host.refuseCommandLine = false;
    REQUIRE(host.messageBoxes.size() == 1);
    const WideMessageCall& box = host.messageBoxes[0];
    // The title, messages 38 and 39, and message 3 as the last line. This box is told apart from
    // the count box by its own GUID and help topic.
    REQUIRE(box.lines.size() == 4);
    CHECK_EQ_STR(box.lines[0].text, fileMessage("RavelinEng.lng", 12));
    CHECK_EQ_STR(box.lines[1].text, fileMessage("RavelinEng.lng", 38));
    CHECK_EQ_STR(box.lines[2].text, fileMessage("RavelinEng.lng", 39));
    CHECK_EQ_STR(box.lines[3].text, fileMessage("RavelinEng.lng", 3));
    CHECK(sameUuid(box.id.value, kCommandLineRefusedBoxGuid));
    CHECK_EQ_STR(box.helpTopic.text, "CommandLineRefused");
    CHECK(host.commandLineWide == u"before");
    std::u16string pasted;
    CHECK(hostClipboardUnicode(&pasted));
    CHECK_EQ_STR(wideToUtf8(pasted), unc);
    host.exitFar();
    host.unload();
}

// FAR started with -u NAME names the user in FARUSER, and its wrapper kept the ANSI plug-ins'
// options under that user's key: Ravelin3.dll takes them from there. A store that refuses one
// of them keeps none, and the next start takes them again.
TEST_CASE(ravelin3_takes_the_ansi_options_of_the_user_far_runs_as) {
    // The user name inside this path must be the value FARUSER is given below, since the key is
    // found through it.
    const char kUserRoot[] = "Software\\Far Manager\\Users\\anna\\Plugins";
    clearStoredOptions(kAnsiRoot);
    clearStoredOptions(kUserRoot);
    // The two keys hold different options, so the digits show which key was read: isHidden stands
    // for the ordinary key and isSystem for the user's.
    REQUIRE(writeStoredOption(kAnsiRoot, "isHidden", 1));
    REQUIRE(writeStoredOption(kUserRoot, "isSystem", 1));
    // The variable belongs to the whole process, which the DLL shares. It is set before the load
    // and removed again below, so that later tests run without a user.
    REQUIRE(SetEnvironmentVariableW(L"FARUSER", L"anna"));
    {
        WideHostDouble host(makeWidePluginModule(kDll));
        REQUIRE(host.load());
        leaveDialog(host);
        // isSystem comes from the user's key, enumXML and enumNet are defaults. The first digit is
        // 0, so isHidden was not taken from the ordinary key as well.
        CHECK_EQ_STR(stored(host), "0101100");
        host.exitFar();
        host.unload();
    }
    REQUIRE(SetEnvironmentVariableW(L"FARUSER", nullptr));
    {
        WideHostDouble host(makeWidePluginModule(kDll));
        // Makes the store refuse a write while the options are being taken. A fresh host is used,
        // as the one above has its options already.
        host.failSettingsCall(farw::SCTL_SET, 3);
        REQUIRE(host.load());
        leaveDialog(host);
        // Values written before the refusal must be gone too. A partly filled store would look
        // like finished work at the next start, and the remaining ANSI options would be lost.
        CHECK_EQ_STR(stored(host), "-------");
        host.exitFar();
        host.unload();
        // The same host and store, now without the failure. With FARUSER removed the ordinary key
        // counts: isHidden from it and the two defaults give "1001100".
        REQUIRE(host.load());
        leaveDialog(host);
        CHECK_EQ_STR(stored(host), "1001100");
        host.exitFar();
        host.unload();
    }
    clearStoredOptions(kAnsiRoot);
    clearStoredOptions(kUserRoot);
}
