// The plug-in's frame as the real host meets it: bin/Ravelin.dll loaded by the Win32 host
// double, its exports, what it announces, the options it reads from the real registry, and
// unloading and loading again in one process.
#include "../common/dialog_cases.h"
#include "core/owners.h"
#include "host_double.h"
#include "support/command_check.h"
#include "support/wine_check.h"

#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\Ravelin Frame Tests\\Plugins";
const char kSettings[] = "Software\\Ravelin Frame Tests\\Plugins\\Ravelin";
const char* const kEntryPoints[5] = {"SetStartupInfo", "GetPluginInfo", "OpenPlugin",
                                     "Configure", "ExitFAR"};

std::string dllPath() { return wc::besideExe("Ravelin.dll"); }

// The names in the export directory of a loaded image.
std::vector<std::string> exportedNames(HMODULE module) {
    std::vector<std::string> names;
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!dir.VirtualAddress) return names;
    const IMAGE_EXPORT_DIRECTORY* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const DWORD* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        names.push_back(reinterpret_cast<const char*>(base + nameRvas[i]));
    }
    return names;
}

// The options as the plug-in holds them, read off its configuration dialog (cancelled).
struct Shown {
    bool found = false;
    int flags[7] = {-1, -1, -1, -1, -1, -1, -1};  // registry order
    bool enumNetDisabled = false;
};

// Message numbers of the seven check boxes, in registry order.
const int kOptionMessages[7] = {9, 10, 11, 8, 7, 6, 22};

Shown showOptions(HostDouble& host) {
    Shown shown;
    host.queueAnswer(-1);
    size_t before = host.dialogs.size();
    int result = host.configure(0);
    CHECK_EQ_INT(result, 0);
    if (host.dialogs.size() != before + 1) return shown;
    const DialogCall& dialog = host.dialogs.back();
    shown.found = true;
    for (int option = 0; option < 7; ++option) {
        const std::string& caption = host.messages().at(kOptionMessages[option]);
        for (const FarDialogItem& item : dialog.items) {
            if (item.Type != DI_CHECKBOX || caption != item.Data) continue;
            shown.flags[option] = item.Selected;
            if (option == 4) shown.enumNetDisabled = (item.Flags & DIF_DISABLE) != 0;
        }
    }
    return shown;
}

struct Host {
    HostDouble host;
    bool loaded;
    explicit Host(const char* root = kRoot) : host(checkedDll(dllPath())) {
        host.setRootKey(root);
        loaded = host.load();
    }
    ~Host() {
        if (loaded) host.exitFar();
        host.unload();
    }
};

// Busy blocks of the process heap, from which the module takes all its memory.
long heapBusyBlocks() {
    HANDLE heap = GetProcessHeap();
    long busy = 0;
    PROCESS_HEAP_ENTRY entry = {};
    HeapLock(heap);
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++busy;
    }
    HeapUnlock(heap);
    return busy;
}

std::string flagsText(const int flags[7]) {
    return wc::format("%d%d%d%d%d%d%d", flags[0], flags[1], flags[2], flags[3], flags[4],
                      flags[5], flags[6]);
}

const char* const kOptionNames[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                                     "enumNet",  "enumReg",  "useAdminShare"};

// One way of closing the dialog from the table the native tests run as well: the options it
// leaves are what the next load reads.
void checkReadAtTheNextLoad(const dialogcases::DialogCase& c) {
    SCOPE("%s", c.name);
    REQUIRE(wc::regDeleteTree(HKEY_CURRENT_USER, kSettings));
    for (int i = 0; c.storedBefore && i < 7; ++i) {
        if (c.storedBefore[i] != '-')
            REQUIRE(wc::regSetDword(HKEY_CURRENT_USER, kSettings, kOptionNames[i],
                                    c.storedBefore[i] - '0'));
    }
    {
        Host h;
        REQUIRE(h.loaded);
        h.host.queueAnswer(c.closedBy, c.toggles);
        CHECK_EQ_INT(h.host.configure(0), c.result);
    }
    Host again;
    REQUIRE(again.loaded);
    Shown shown = showOptions(again.host);
    REQUIRE(shown.found);
    CHECK_EQ_STR(flagsText(shown.flags), c.held);
    CHECK_EQ_INT(shown.enumNetDisabled, c.win9x);
}

}  // namespace

TEST_CASE(exports_are_the_five_plain_names) {
    UniqueLibrary module(LoadLibraryA(dllPath().c_str()));
    REQUIRE(module);
    for (const char* name : kEntryPoints) {
        SCOPE("%s", name);
        CHECK(GetProcAddress(module.get(), name) != nullptr);
    }
    const char* const decorated[] = {"SetStartupInfo@4", "_SetStartupInfo@4", "GetPluginInfo@4",
                                     "OpenPlugin@8",     "Configure@4",       "ExitFAR@0",
                                     "_ExitFAR@0"};
    for (const char* name : decorated) {
        SCOPE("%s", name);
        CHECK(GetProcAddress(module.get(), name) == nullptr);
    }
    std::vector<std::string> names = exportedNames(module.get());
    CHECK_EQ_INT(names.size(), 5);
    for (const std::string& name : names) {
        bool known = false;
        for (const char* entry : kEntryPoints) known = known || name == entry;
        SCOPE("export %s", name.c_str());
        CHECK(known);
    }
}

TEST_CASE(plugin_info_names_both_menus_by_message_0) {
    const char* const languages[] = {"English", "Russian"};
    for (const char* language : languages) {
        SCOPE("%s", language);
        HostDouble host(checkedDll(dllPath()));
        host.setRootKey(kRoot);
        host.setLanguage(language);
        REQUIRE(host.load());
        std::string file = std::string("Ravelin") + std::string(language).substr(0, 3) + ".lng";
        CHECK(host.languageFile().find(file) != std::string::npos);
        REQUIRE(!host.messages().empty());
        const std::string& name = host.messages()[0];
        for (int round = 0; round < 2; ++round) {  // the host asks again and again
            SCOPE("call %d", round + 1);
            PluginInfoCall info = host.getPluginInfo();
            const PluginInfo& record = info.record;
            CHECK_EQ_INT(record.StructSize, sizeof(void*) == 8 ? 80 : 44);  // the host's size
            CHECK_EQ_INT(record.Flags, 0xC);  // PF_EDITOR | PF_VIEWER
            CHECK(record.DiskMenuStrings == nullptr);
            CHECK(record.DiskMenuNumbers == nullptr);
            CHECK_EQ_INT(record.DiskMenuStringsNumber, 0);
            CHECK_EQ_INT(record.PluginMenuStringsNumber, 1);
            CHECK_EQ_INT(record.PluginConfigStringsNumber, 1);
            REQUIRE(record.CommandPrefix != nullptr);
            CHECK_EQ_STR(std::string(record.CommandPrefix), "unc");
            REQUIRE(info.pluginMenu.size() == 1 && info.configMenu.size() == 1);
            CHECK_EQ_STR(info.pluginMenu[0], name);
            CHECK_EQ_STR(info.configMenu[0], name);
            CHECK(record.PluginMenuStrings[0] != name.c_str());  // the plug-in's own copies
        }
        // Start-up asks for texts only, always with the host's ModuleNumber.
        CHECK(host.menus.empty() && host.messageBoxes.empty() && host.dialogs.empty());
        CHECK(host.controls.empty());
        CHECK(!host.getMsgs.empty());
        CHECK_EQ_INT(host.wrongModuleNumbers, 0);
        for (const GetMsgCall& call : host.getMsgs) CHECK(call.known);
        host.exitFar();
        host.unload();
    }
}

TEST_CASE(texts_follow_a_language_switch_without_a_new_start_up) {
    HostDouble host(checkedDll(dllPath()));
    host.setRootKey(kRoot);
    host.setLanguage("English");
    REQUIRE(host.load());
    const std::vector<std::string> english = host.messages();
    host.switchLanguage("Russian");
    const std::vector<std::string> russian = host.messages();
    REQUIRE(english.size() > 2 && russian.size() > 2);
    CHECK(english[1] != russian[1]);
    PluginInfoCall info = host.getPluginInfo();
    REQUIRE(info.pluginMenu.size() == 1 && info.configMenu.size() == 1);
    CHECK_EQ_STR(info.pluginMenu[0], russian[0]);
    CHECK_EQ_STR(info.configMenu[0], russian[0]);
    // The built-in profiles are named in the language of the moment.
    for (int round = 0; round < 2; ++round) {
        SCOPE("round %d", round + 1);
        const std::vector<std::string>& texts = round == 0 ? russian : english;
        if (round == 1) host.switchLanguage("English");
        host.clearRecords();
        host.queueAnswer(-1);
        host.openPlugin(1, 0);
        REQUIRE(host.menus.size() == 1);
        REQUIRE(host.menus[0].items.size() >= 2);
        CHECK_EQ_STR(host.menus[0].items[0].Text, texts[1]);
        CHECK_EQ_STR(host.menus[0].items[1].Text, texts[2]);
    }
    CHECK_EQ_STR(host.getPluginInfo().pluginMenu[0], english[0]);
    host.exitFar();
    host.unload();
}

TEST_CASE(unload_and_load_again_in_one_process) {
    std::vector<long> heapAfter;
    for (int round = 0; round < 4; ++round) {
        SCOPE("round %d", round + 1);
        {
            Host h;
            REQUIRE(h.loaded);
            CHECK(GetModuleHandleA("Ravelin.dll") != nullptr);
            PluginInfoCall info = h.host.getPluginInfo();
            CHECK_EQ_INT(info.record.PluginMenuStringsNumber, 1);
            if (CHECK(!info.pluginMenu.empty())) CHECK_EQ_STR(info.pluginMenu[0], "Ravelin");
            Shown shown = showOptions(h.host);
            CHECK(shown.found);
        }
        CHECK(GetModuleHandleA("Ravelin.dll") == nullptr);
        heapAfter.push_back(heapBusyBlocks());
    }
    // The first round may leave the system's one-time blocks; later rounds leave nothing.
    CHECK_EQ_INT(heapAfter[2], heapAfter[1]);
    CHECK_EQ_INT(heapAfter[3], heapAfter[1]);
}

TEST_CASE(options_read_from_the_registry) {
    struct Row {
        const char* label;
        const char* name;  // null: no key at all
        DWORD type;
        std::string data;
        const char* shown;  // isHidden isSystem isFirstMatch enumXML enumNet enumReg useAdminShare
    };
    auto dword = [](DWORD value) { return std::string(reinterpret_cast<char*>(&value), 4); };
    const Row rows[] = {
        {"no key", nullptr, 0, "", "0001100"},
        {"isHidden 7", "isHidden", REG_DWORD, dword(7), "1001100"},
        {"isSystem 1", "isSystem", REG_DWORD, dword(1), "0101100"},
        {"isFirstMatch 0xFFFFFFFF", "isFirstMatch", REG_DWORD, dword(0xFFFFFFFFu), "0011100"},
        {"enumXML 0", "enumXML", REG_DWORD, dword(0), "0000100"},
        {"enumNet 0", "enumNet", REG_DWORD, dword(0), "0001000"},
        {"enumReg 7", "enumReg", REG_DWORD, dword(7), "0001110"},
        {"useAdminShare 1", "useAdminShare", REG_DWORD, dword(1), "0001101"},
        // Only a REG_DWORD is a number: another type, or a value that is not 4 bytes, gives
        // the default.
        {"enumReg binary 1", "enumReg", REG_BINARY, dword(1), "0001100"},
        {"isHidden text of 4 bytes", "isHidden", REG_SZ, std::string("abc", 4), "0001100"},
        {"enumXML binary 0", "enumXML", REG_BINARY, dword(0), "0001100"},
        {"enumXML 8 bytes of 0", "enumXML", REG_BINARY, std::string(8, '\0'), "0001100"},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        REQUIRE(wc::regDeleteTree(HKEY_CURRENT_USER, kSettings));
        if (row.name) {
            REQUIRE(wc::regSetValue(HKEY_CURRENT_USER, kSettings, row.name, row.type,
                                    row.data.data(), static_cast<DWORD>(row.data.size())));
        }
        Host h;
        REQUIRE(h.loaded);
        Shown shown = showOptions(h.host);
        REQUIRE(shown.found);
        CHECK_EQ_STR(flagsText(shown.flags), row.shown);
        CHECK(!shown.enumNetDisabled);
    }
    wc::regDeleteTree(HKEY_CURRENT_USER, "Software\\Ravelin Frame Tests");
}

TEST_CASE(options_follow_the_root_key) {
    // The host's RootKey decides where the options live (a user profile has its own).
    const char* const roots[] = {"Software\\Far Manager\\Plugins",
                                 "Software\\Ravelin Frame Tests\\Users\\Ann\\Plugins"};
    for (const char* root : roots) {
        SCOPE("%s", root);
        std::string key = std::string(root) + "\\Ravelin";
        REQUIRE(wc::regDeleteTree(HKEY_CURRENT_USER, key.c_str()));
        REQUIRE(wc::regSetDword(HKEY_CURRENT_USER, key.c_str(), "isSystem", 1));
        REQUIRE(wc::regSetDword(HKEY_CURRENT_USER, key.c_str(), "enumXML", 0));
        Host h(root);
        REQUIRE(h.loaded);
        Shown shown = showOptions(h.host);
        CHECK_EQ_STR(flagsText(shown.flags), "0100100");
        wc::regDeleteTree(HKEY_CURRENT_USER, key.c_str());
    }
    wc::regDeleteTree(HKEY_CURRENT_USER, "Software\\Ravelin Frame Tests");
}

TEST_CASE(options_saved_by_configure_are_read_at_the_next_load) {
    for (const dialogcases::DialogCase& c : dialogcases::dialogCases())
        if (!c.win9x) checkReadAtTheNextLoad(c);
    wc::regDeleteTree(HKEY_CURRENT_USER, "Software\\Ravelin Frame Tests");
}

CHILD_CASE(win9x_options_child) {
    REQUIRE(wc::platformId() == VER_PLATFORM_WIN32_WINDOWS);
    struct Row {
        const char* label;
        bool storeOnes;
        const char* shown;
    };
    const Row rows[] = {{"no key", false, "0001000"}, {"all stored as 1", true, "1111011"}};
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        REQUIRE(wc::regDeleteTree(HKEY_CURRENT_USER, kSettings));
        for (const char* name : kOptionNames) {
            if (row.storeOnes) REQUIRE(wc::regSetDword(HKEY_CURRENT_USER, kSettings, name, 1));
        }
        Host h;
        REQUIRE(h.loaded);
        Shown shown = showOptions(h.host);
        REQUIRE(shown.found);
        CHECK_EQ_STR(flagsText(shown.flags), row.shown);
        CHECK(shown.enumNetDisabled);
    }
    for (const dialogcases::DialogCase& c : dialogcases::dialogCases())
        if (c.win9x) checkReadAtTheNextLoad(c);
    wc::regDeleteTree(HKEY_CURRENT_USER, "Software\\Ravelin Frame Tests");
}

TEST_CASE(win9x_family_forces_enum_net_off) {
    CHECK_EQ_INT(wc::runSelfInWin9xMode("win9x_options_child"), 0);
}
