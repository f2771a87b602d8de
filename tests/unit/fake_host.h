// A scripted host for the command and dialog tests: its services record every call and answer
// from queues, and the module is started through SetStartupInfo from a temporary folder.
#pragma once

#include "core/version_record.h"
#include "plugin/far_api.h"
#include "plugin/module.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fakehost {

const char* const kRoot = "Software\\Far Manager\\Plugins";
const char* const kSettingsKey = "Software\\Far Manager\\Plugins\\Ravelin";
const intptr_t kModuleNumber = 0x5EED;

struct MenuCall {
    intptr_t moduleNumber;
    int x, y, maxHeight;
    DWORD flags;
    std::string title, bottom, helpTopic;
    bool breakKeysNull;
    int breakCodeBefore;
    std::vector<FarMenuItem> items;
};

struct MessageCall {
    intptr_t moduleNumber;
    DWORD flags;
    std::string helpTopic;
    std::vector<std::string> lines;
    int itemsNumber, buttonsNumber;
};

struct DialogCall {
    intptr_t moduleNumber;
    int x1, y1, x2, y2;
    std::string helpTopic;
    std::vector<FarDialogItem> records;  // as the host received them
};

struct Host {
    std::map<int, std::string> texts;
    std::deque<int> menuAnswers, messageAnswers, dialogAnswers;
    int defaultMessageAnswer = 0;  // when the queue is empty: go on at every question
    std::vector<MenuCall> menus;
    std::vector<MessageCall> messages;
    std::vector<DialogCall> dialogs;
    // Runs inside Dialog on the live records, as the user's clicks would.
    std::function<void(FarDialogItem*, int)> dialogUser;
    std::vector<std::string> commandLines;
    int badHandles = 0;

    PanelInfo panel;
    std::vector<PluginPanelItem> selected, items;

    std::string text(int id) {
        auto it = texts.find(id);
        if (it == texts.end()) it = texts.emplace(id, "Msg" + std::to_string(id)).first;
        return it->second;
    }
};

inline Host*& current() {
    static Host* host = nullptr;
    return host;
}

inline int WINAPI menu(intptr_t moduleNumber, int x, int y, int maxHeight, DWORD flags,
                       const char* title, const char* bottom, const char* helpTopic,
                       const int* breakKeys, int* breakCode, const FarMenuItem* items,
                       int itemsNumber) {
    Host& h = *current();
    MenuCall call{moduleNumber, x, y, maxHeight, flags, title ? title : "<null>",
                  bottom ? bottom : "<null>", helpTopic ? helpTopic : "<null>",
                  breakKeys == nullptr, breakCode ? *breakCode : -999,
                  std::vector<FarMenuItem>(items, items + itemsNumber)};
    h.menus.push_back(call);
    if (h.menuAnswers.empty()) return -1;
    int answer = h.menuAnswers.front();
    h.menuAnswers.pop_front();
    return answer;
}

inline int WINAPI message(intptr_t moduleNumber, DWORD flags, const char* helpTopic,
                          const char* const* items, int itemsNumber, int buttonsNumber) {
    Host& h = *current();
    MessageCall call{moduleNumber, flags, helpTopic ? helpTopic : "<null>", {}, itemsNumber,
                     buttonsNumber};
    for (int i = 0; i < itemsNumber; ++i) call.lines.push_back(items[i]);
    h.messages.push_back(call);
    if (h.messageAnswers.empty()) return h.defaultMessageAnswer;
    int answer = h.messageAnswers.front();
    h.messageAnswers.pop_front();
    return answer;
}

inline int WINAPI dialog(intptr_t moduleNumber, int x1, int y1, int x2, int y2,
                         const char* helpTopic, FarDialogItem* items, int itemsNumber) {
    Host& h = *current();
    h.dialogs.push_back(DialogCall{moduleNumber, x1, y1, x2, y2,
                                   helpTopic ? helpTopic : "<null>",
                                   std::vector<FarDialogItem>(items, items + itemsNumber)});
    if (h.dialogUser) h.dialogUser(items, itemsNumber);
    if (h.dialogAnswers.empty()) return -1;
    int answer = h.dialogAnswers.front();
    h.dialogAnswers.pop_front();
    return answer;
}

inline const char* WINAPI getMsg(intptr_t, int id) {
    Host& h = *current();
    h.text(id);
    return h.texts[id].c_str();
}

inline int WINAPI control(HANDLE plugin, int command, void* param) {
    Host& h = *current();
    if (plugin != INVALID_HANDLE_VALUE) ++h.badHandles;
    if (command == FCTL_GETPANELINFO) {
        PanelInfo info = h.panel;
        if (info.SelectedItems == nullptr && !h.selected.empty()) {
            info.SelectedItems = h.selected.data();
        }
        if (info.PanelItems == nullptr && !h.items.empty()) info.PanelItems = h.items.data();
        memcpy(param, &info, sizeof info);
    } else if (command == FCTL_SETCMDLINE) {
        h.commandLines.push_back(static_cast<const char*>(param));
    }
    return 1;
}

inline PluginPanelItem panelItem(const std::string& name) {
    PluginPanelItem item;
    memset(&item, 0, sizeof item);
    strncpy(item.FindData.cFileName, name.c_str(), MAX_PATH - 1);
    return item;
}

// The clipboard's block up to its terminator.
inline std::string clipText(UINT format) {
    std::string bytes = standin::clipboardData(format);
    size_t end = bytes.find('\0');
    return end == std::string::npos ? bytes : bytes.substr(0, end);
}

// Starts the module as the host would, from a fresh temporary folder (config.xml beside it).
class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        releaseSharedEmpty();  // ExitFAR frees it at the end; count from where it is gone
        baseline = standin::liveHeapBlocks();
        char pattern[] = "/tmp/ravelin-cmd-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        writeConfig("<profiles/>");
        memset(&host.panel, 0, sizeof host.panel);
        current() = &host;
    }
    void TearDown() override {
        if (started) stop();
        releaseSharedEmpty();
        EXPECT_EQ(host.badHandles, 0);
        EXPECT_EQ(standin::regOpenKeys(), 0);
        EXPECT_EQ(standin::liveHeapBlocks(), baseline);
        std::string cleanup = "rm -rf '" + folder + "'";
        if (system(cleanup.c_str()) != 0) ADD_FAILURE() << cleanup;
        current() = nullptr;
    }

    std::string moduleName() const { return folder + "/Ravelin.dll"; }
    // Where the module will look for config.xml beside itself (its own rule of joining).
    std::string configPath() const {
        SharedString path(moduleName().c_str());
        path.replaceFileName("config.xml");
        return path.data();
    }
    void writeConfig(const std::string& xml) {
        std::ofstream(configPath(), std::ios::binary) << xml;
    }

    void start() {
        versionRecord() = OSVERSIONINFOA();
        moduleLoad();
        started = true;
        PluginStartupInfo info;
        memset(&info, 0, sizeof info);
        info.StructSize = sizeof info;
        strncpy(info.ModuleName, moduleName().c_str(), MAX_PATH - 1);
        info.ModuleNumber = kModuleNumber;
        info.RootKey = kRoot;
        info.Menu = menu;
        info.Dialog = dialog;
        info.Message = message;
        info.GetMsg = getMsg;
        info.Control = control;
        SetStartupInfo(&info);
    }
    Module& state() { return *module(); }
    void stop() {
        ExitFAR();
        moduleUnload();
        started = false;
    }

    // "isHidden isSystem isFirstMatch enumXML enumNet enumReg" as six digits.
    void setOptions(const char* digits) {
        Settings& s = module()->settings;
        uint8_t* flags[] = {&s.isHidden, &s.isSystem, &s.isFirstMatch,
                            &s.enumXML,  &s.enumNet,  &s.enumReg};
        for (int i = 0; i < 6; ++i) *flags[i] = digits[i] == '1';
    }
    std::string options() {
        const Settings& s = module()->settings;
        std::string digits;
        for (uint8_t f : {s.isHidden, s.isSystem, s.isFirstMatch, s.enumXML, s.enumNet,
                          s.enumReg})
            digits += static_cast<char>('0' + f);
        return digits;
    }

    void setPanel(const std::string& curDir, const std::vector<std::string>& selectedNames,
                  const std::vector<std::string>& itemNames = {}, int currentItem = 0) {
        memset(&host.panel, 0, sizeof host.panel);
        host.panel.PanelType = PTYPE_FILEPANEL;
        strncpy(host.panel.CurDir, curDir.c_str(), MAX_PATH - 1);
        host.selected.clear();
        host.items.clear();
        for (const std::string& name : selectedNames) host.selected.push_back(panelItem(name));
        for (const std::string& name : itemNames) host.items.push_back(panelItem(name));
        host.panel.SelectedItemsNumber = static_cast<int>(host.selected.size());
        host.panel.ItemsNumber = static_cast<int>(host.items.size());
        host.panel.CurrentItem = currentItem;
    }

    Host host;
    std::string folder;
    long baseline = 0;
    bool started = false;
};

}  // namespace fakehost
