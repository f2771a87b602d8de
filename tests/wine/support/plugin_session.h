// The real Ravelin.dll started by the host double for the end-to-end programs, and what their
// checks of its boxes, texts and clipboard share.
#pragma once

#include "../../common/box_text.h"
#include "host_double.h"
#include "support/command_check.h"
#include "support/wine_check.h"

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

// The stored options in registry order.
const char* const kOptionNames[8] = {"isHidden", "isSystem",     "isFirstMatch",
                                     "enumXML",  "enumNet",      "enumReg",
                                     "useAdminShare", "useDnsName"};

inline std::string ansiToOem(const std::string& ansi) {
    std::string oem(ansi);
    if (!ansi.empty()) CharToOemBuffA(ansi.data(), &oem[0], static_cast<DWORD>(ansi.size()));
    return oem;
}

inline std::string computerName() { return wc::computerName(CP_OEMCP); }

inline std::string unc(const std::string& rest) { return "\\\\" + computerName() + "\\" + rest; }

inline std::string clipboard(UINT format = CF_OEMTEXT) {
    std::string bytes;
    wc::clipboardBytes(format, &bytes);
    return bytes;
}

// The panel at curDir with the given items selected and the cursor on cursor.
inline PanelSetup panel(const std::string& curDir, const std::vector<std::string>& selected,
                        const std::string& cursor = "") {
    PanelSetup view;
    view.curDir = curDir;
    for (const std::string& name : selected) view.items.push_back({name, true, 0});
    view.cursor = cursor;
    return view;
}

// The clipboard in its three formats.
inline void checkClipboard(const std::string& oem, const std::string& ansi,
                           const std::wstring& wide) {
    CHECK_EQ_STR(clipboard(CF_OEMTEXT), oem);
    CHECK_EQ_STR(clipboard(CF_TEXT), ansi);
    std::wstring text;
    CHECK(wc::clipboardWide(&text));
    CHECK_EQ_WSTR(text, wide);
}

inline void checkBoxes(const std::vector<std::vector<std::string>>& actual,
                       const std::vector<std::vector<std::string>>& expected) {
    CHECK_EQ_INT(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        SCOPE("box %d", static_cast<int>(i));
        CHECK_EQ_INT(actual[i].size(), expected[i].size());
        for (size_t j = 0; j < actual[i].size() && j < expected[i].size(); ++j)
            CHECK_EQ_STR(actual[i][j], expected[i][j]);
    }
}

// A fresh folder with the given folders below it ("A\\B"), made one by one; the last one.
inline std::string makeFolderBelow(const std::string& below) {
    std::string folder = wc::makeTempDir();
    size_t start = 0;
    while (start < below.size()) {
        size_t end = below.find('\\', start);
        if (end == std::string::npos) end = below.size();
        folder += "\\" + below.substr(start, end - start);
        CHECK(CreateDirectoryA(folder.c_str(), nullptr) != 0);
        start = end + 1;
    }
    return folder;
}

// One start of the host: the plug-in in a folder of its own (below makes folders of those
// names on the way) with the given config.xml (none when empty), the options stored below
// rootKey beforehand (digits in registry order, '-' for no value; those past the end of the
// text are not stored), in the host's language (English unless named).
class PluginSession {
public:
    PluginSession(const char* rootKey, const std::string& configXml, const char* options,
                  const std::string& below = "", const char* language = nullptr)
        : folder(makeFolderBelow(below)), root(rootKey) {
        for (const char* file : {"Ravelin.dll", "RavelinEng.lng", "RavelinRus.lng"}) {
            bool copied = CopyFileA(wc::besideExe(file).c_str(),
                                    (folder + "\\" + file).c_str(), FALSE) != 0;
            CHECK(copied);
        }
        if (!configXml.empty()) CHECK(wc::writeFile(folder + "\\config.xml", configXml));
        clearStoredOptions(root);
        for (int i = 0; i < 8 && options[i]; ++i)
            if (options[i] != '-') writeStoredOption(root, kOptionNames[i], options[i] - '0');
        host.reset(new HostDouble(checkedDll(folder + "\\Ravelin.dll")));
        host->setRootKey(root);
        if (language) host->setLanguage(language);
        started = host->load();
        CHECK(started);
        if (!started) wc::fail(__FILE__, __LINE__, host->module().error());
    }
    ~PluginSession() {
        if (started) host->exitFar();
        host->unload();
        clearStoredOptions(root);
    }
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    // Runs one command: the menu answer, then the answers to the boxes that follow.
    HANDLE convert(const PanelSetup& panel, int menuAnswer, std::vector<int> boxAnswers = {}) {
        host->clearRecords();
        host->setPanel(panel);
        host->typeCommandLine("");  // each command on an empty command line
        host->queueAnswer(menuAnswer);
        for (int answer : boxAnswers) host->queueAnswer(answer);
        return host->openPlugin(1, 0);
    }

    const std::string& message(int id) const {
        static const std::string none;
        const std::vector<std::string>& all = host->messages();
        return id >= 0 && static_cast<size_t>(id) < all.size() ? all[id] : none;
    }
    // A warning box with the given lines between the title and the button.
    std::vector<std::string> box(const std::vector<std::string>& lines) const {
        std::vector<std::string> all{message(12)};
        for (const std::string& line : lines) appendLines(all, line);
        all.push_back(message(3));
        return all;
    }
    // The question after a failed item, naming it by folder and name, then why it failed.
    std::vector<std::string> question(const std::string& item, const std::string& why) const {
        std::vector<std::string> all{message(12), message(13), item};
        appendLines(all, why);
        all.push_back(message(14));
        all.push_back(message(15));
        return all;
    }
    // A reason's message with its folder (%1) and its second value (%2) in place.
    std::string reason(int id, const std::string& first, const std::string& second = "") const {
        std::string text = message(id);
        size_t at = text.find("%1");
        if (at != std::string::npos) text.replace(at, 2, first);
        at = text.find("%2");
        if (at != std::string::npos) text.replace(at, 2, second);
        return text;
    }
    // "No share contains FOLDER." and, when given, "Nearest: NAME -> PATH" on a line of its own.
    std::string noShare(const std::string& folder, const std::string& name = "",
                        const std::string& path = "") const {
        std::string text = reason(24, folder);
        if (!name.empty()) text += "\n" + reason(25, name, path);
        return text;
    }
    // The boxes shown by the last command, their lines in order; each is a warning.
    std::vector<std::vector<std::string>> boxes() const {
        std::vector<std::vector<std::string>> all;
        for (const MessageCall& call : host->messageBoxes) {
            std::vector<std::string> lines;
            for (const HostText& line : call.lines) lines.push_back(line.text);
            all.push_back(lines);
            CHECK_EQ_INT(call.flags, FMSG_WARNING);
        }
        return all;
    }

    std::string folder;
    std::unique_ptr<HostDouble> host;
    bool started = false;

private:
    std::string root;
};
