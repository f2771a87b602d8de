// Panels of other kinds and the command line, a table every face runs: natively through the host
// double's ANSI and Unicode faces, and under Wine on the real Ravelin.dll and Ravelin3.dll. The
// machine: the share WIN holds C:\windows, a SUBST drive stands for C:\windows, another drive
// holds no share, \\SERVER\TEAM is on the network already. Texts are UTF-8; "%H" stands for the
// computer's name, "%S" for the SUBST drive's letter and "%U" for the unshared drive's (each
// runner picks them).
#pragma once

#include "host_machinery.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace panelcases {

enum class Kind {
    files,        // a file panel: the names follow its folder
    temporary,    // the temporary panel of the find results: a plug-in's, real names, folder ""
    safeMode,     // the same without real names (its "safe mode"): the names are still paths
    pluginItems,  // a plug-in's panel without real names: an archive's entries
};

// The message numbers of the boxes' first lines after the title.
enum : int { kQuestion = 13, kSomeFailed = 19, kPluginItems = 42 };

struct PanelCase {
    const char* name;  // letters only: also the name of a native test
    Kind kind;
    const char* folder;
    std::vector<const char*> selected;  // none: nothing selected, the cursor on ".."
    int profile;                        // 0 the clipboard, 1 the command line
    const char* typed;                  // the command line before the command
    int cursor;                         // where its cursor stands, -1: at its end
    bool menu;                          // the profile menu is shown
    std::vector<int> boxes;             // each box's first line; kSomeFailed with 1 of 2
    const char* clipboard;              // nullptr: it keeps "old"
    const char* commandLine;            // the command line after it
};

inline const std::vector<PanelCase>& panelCases() {
    static const std::vector<PanelCase> cases = {
        {"FindResultsFromSeveralDrivesConvertAsTheirPaths", Kind::temporary, "",
         {"C:\\windows\\win.ini", "%S:\\system32\\kernel32.dll", "\\\\SERVER\\TEAM\\Plans\\Plan.txt",
          "C:\\windows"},
         0, "", -1, true, {},
         "\\\\%H\\WIN\\win.ini\r\n\\\\%H\\WIN\\system32\\kernel32.dll\r\n"
         "\\\\SERVER\\TEAM\\Plans\\Plan.txt\r\n\\\\%H\\WIN",
         ""},
        {"FindResultsGoInAtTheCursorQuotedAsTheHostQuotes", Kind::temporary, "",
         {"C:\\windows\\win.ini", "\\\\SERVER\\TEAM\\a b.txt", "\\\\SERVER\\TEAM\\a&b.txt"}, 1,
         "copy ", -1, true, {}, nullptr,
         "copy \\\\%H\\WIN\\win.ini \"\\\\SERVER\\TEAM\\a b.txt\" \"\\\\SERVER\\TEAM\\a&b.txt\""},
        {"AnUnsharedDriveFailsItsItemAlone", Kind::temporary, "",
         {"%U:\\ravelin\\notes.txt", "C:\\windows\\win.ini"}, 0, "", -1, true,
         {kQuestion, kSomeFailed}, "\\\\%H\\WIN\\win.ini", ""},
        {"SafeModeNamesStillConvertAsTheirPaths", Kind::safeMode, "",
         {"%S:\\win.ini", "C:\\windows\\system.ini"}, 1, "", -1, true, {}, nullptr,
         "\\\\%H\\WIN\\win.ini \\\\%H\\WIN\\system.ini"},
        {"TheParentOfAnEmptyFolderConvertsNothing", Kind::temporary, "", {}, 1, "dir ", -1, true,
         {}, nullptr, "dir "},
        {"APluginsItemsAreNoFiles", Kind::pluginItems, "\\docs", {"entry.txt", "other.txt"}, 1,
         "copy ", -1, false, {kPluginItems}, nullptr, "copy "},
        {"APluginsItemBesideAFullPathIsNoFile", Kind::pluginItems, "",
         {"C:\\windows\\win.ini", "entry.txt"}, 0, "", -1, false, {kPluginItems}, nullptr, ""},
        {"APluginsFolderIsNoFolderOfFiles", Kind::pluginItems, "\\docs", {}, 0, "", -1, false,
         {kPluginItems}, nullptr, ""},
        {"AFilePanelInsertsAtTheCursorAndKeepsTheTypedText", Kind::files, "C:\\windows",
         {"win.ini", "system.ini"}, 1, "copy  D:\\", 5, true, {}, nullptr,
         "copy \\\\%H\\WIN\\win.ini \\\\%H\\WIN\\system.ini D:\\"},
        {"TheCommandLineProfileQuotesTheHostsSet", Kind::files, "\\\\SERVER\\TEAM",
         {"plain.txt", "a b", "a&b", "(x)", "[x]", "{x}", "x^y", "x=y", "x;y", "x!y", "it's",
          "x+y", "x,y", "x`y", "x\xC2\xA0y", "\"q\"", "%x%"},
         1, "", -1, true, {}, nullptr,
         "\\\\SERVER\\TEAM\\plain.txt \"\\\\SERVER\\TEAM\\a b\" \"\\\\SERVER\\TEAM\\a&b\" "
         "\"\\\\SERVER\\TEAM\\(x)\" \"\\\\SERVER\\TEAM\\[x]\" \"\\\\SERVER\\TEAM\\{x}\" "
         "\"\\\\SERVER\\TEAM\\x^y\" \"\\\\SERVER\\TEAM\\x=y\" \"\\\\SERVER\\TEAM\\x;y\" "
         "\"\\\\SERVER\\TEAM\\x!y\" \"\\\\SERVER\\TEAM\\it's\" \"\\\\SERVER\\TEAM\\x+y\" "
         "\"\\\\SERVER\\TEAM\\x,y\" \"\\\\SERVER\\TEAM\\x`y\" \"\\\\SERVER\\TEAM\\x\xC2\xA0y\" "
         "\\\\SERVER\\TEAM\\\"q\" \\\\SERVER\\TEAM\\%x%"},
        {"TheClipboardProfileQuotesNothing", Kind::files, "\\\\SERVER\\TEAM", {"a b", "a&b"}, 0,
         "", -1, true, {}, "\\\\SERVER\\TEAM\\a b\r\n\\\\SERVER\\TEAM\\a&b", ""},
    };
    return cases;
}

// The drive letters a runner picked.
struct Drives {
    char subst;     // stands for C:\windows
    char unshared;  // no share holds anything on it
};

inline std::string expand(std::string text, const std::string& computer, Drives drives) {
    for (size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
         at = text.find('%', at)) {
        const char mark = text[at + 1];
        std::string with = mark == 'H'   ? computer
                           : mark == 'S' ? std::string(1, drives.subst)
                           : mark == 'U' ? std::string(1, drives.unshared)
                                         : std::string();
        if (with.empty()) {
            ++at;
            continue;
        }
        text.replace(at, 2, with);
        at += with.size();
    }
    return text;
}

// The panel of a case, its names made by name (UTF-8 to the face's texts).
template <class Name>
PanelSetup panelOf(const PanelCase& c, Drives drives, Name name) {
    PanelSetup panel;
    panel.curDir = name(c.folder);
    panel.plugin = c.kind != Kind::files;
    panel.realNames = c.kind == Kind::files || c.kind == Kind::temporary;
    for (const char* item : c.selected)
        panel.items.push_back({name(expand(item, std::string(), drives)), true, 0});
    if (c.selected.empty()) {
        panel.items.push_back({name(c.kind == Kind::pluginItems ? "entry.txt" : "C:\\windows\\win.ini"),
                               false, 0});
        panel.cursor = "..";
    } else {
        panel.cursor = panel.items[0].name;
    }
    return panel;
}

// What a face saw of one command, in UTF-8.
struct Outcome {
    bool menu = false;
    std::vector<std::vector<std::string>> boxes;  // each box's lines, its title first
    std::string clipboard;                        // "old" when untouched
    std::string commandLine;
};

// Each box's lines from a face's records of its Message calls (convert: its texts to UTF-8).
template <class Calls, class Convert>
std::vector<std::vector<std::string>> boxLinesOf(const Calls& calls, Convert convert) {
    std::vector<std::vector<std::string>> boxes;
    for (const auto& call : calls) {
        std::vector<std::string> lines;
        for (const HostText& line : call.lines) lines.push_back(convert(line.text));
        boxes.push_back(lines);
    }
    return boxes;
}

// What differs from the case; message gives the language file's texts.
template <class Message>
std::vector<std::string> differences(const PanelCase& c, const Outcome& seen, Message message,
                                     const std::string& computer, Drives drives) {
    std::vector<std::string> found;
    auto compare = [&found](const char* what, const std::string& expected,
                            const std::string& actual) {
        if (expected != actual)
            found.push_back(std::string(what) + ": expected [" + expected + "], got [" + actual + "]");
    };
    compare("menu", c.menu ? "shown" : "none", seen.menu ? "shown" : "none");
    compare("boxes", std::to_string(c.boxes.size()), std::to_string(seen.boxes.size()));
    for (size_t i = 0; i < c.boxes.size() && i < seen.boxes.size(); ++i) {
        std::string line = message(c.boxes[i]);
        if (c.boxes[i] == kSomeFailed) {
            char formatted[512];
            snprintf(formatted, sizeof formatted, line.c_str(), 1, 2);
            line = formatted;
        }
        const std::vector<std::string>& box = seen.boxes[i];
        compare("box title", message(12), box.empty() ? std::string() : box[0]);
        compare("box line", line, box.size() > 1 ? box[1] : std::string());
    }
    compare("clipboard", c.clipboard ? expand(c.clipboard, computer, drives) : "old",
            seen.clipboard);
    compare("command line", expand(c.commandLine, computer, drives), seen.commandLine);
    return found;
}

inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

}  // namespace panelcases
