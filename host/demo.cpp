// ravelin-host demo: the plug-in in the console host on the demo machine, one profile after
// the other, with the screens the host shows, its calls in short and what was delivered.
#include "console_commands.h"
#include "console_view.h"
#include "demo_machine.h"
#include "host_double.h"
#include "machine.h"

#include <stdio.h>

#include <chrono>

namespace {

struct DemoStep {
    const char* title;  // UTF-8, as every text here
    const char* note;
    const char* folder;
    std::vector<const char*> selected;
    const char* cursor;
    int menuAnswer;          // the menu's index: 0 and 1 built in, 2 the separator, then config.xml
    std::vector<int> boxes;  // answers to the boxes that follow (with preview: its line)
    bool drawMenu;
    bool preview = false;  // F3 on the menu's item, then Enter on the preview's line boxes[0]
    // Where Ravelin is called: F11 in the panels, the editor or the viewer (entry: the file it
    // shows), or Enter on "unc:" and entry on the command line.
    enum Place { panels, editor, viewer, commandLine } place = panels;
    const char* entry = "";
    // The find results' temporary panel: selected holds full paths, folder is "". A plug-in's
    // panel without real names (an archive): the items of folder are the plug-in's.
    enum Kind { files, findResults, archive } kind = files;
    const char* typed = "";  // on the command line before the command, the cursor at its end
};

const DemoStep kSteps[] = {
    {"Network path to the clipboard", "a built-in profile; DATA comes from the registry share key",
     "C:\\Data\\Reports", {"May.txt", "June.txt"}, "", 0, {}, true},
    {"Network path to the command line, on the SUBST drive S:",
     "S: stands for C:\\Data: the plug-in resolves it before it looks for the share",
     "S:\\Reports", {"May.txt", "June.txt"}, "", 1, {}, false},
    {"File URL to the clipboard", "pattern file://$1, replace \\ with / and a space with %20",
     "C:\\Data\\Annual Reports", {"Summary 2023.txt"}, "", 3, {}, false},
    {"Forward slashes to the clipboard, in a folder with a non-ASCII name",
     "the share Données comes from config.xml; each format in its own code page",
     "C:\\Données", {"Café.txt"}, "", 4, {}, false},
    {"Quoted path to the command line", "QuoteSpaces=\"true\": a path with a space is quoted",
     "C:\\Data\\Annual Reports", {"Summary 2023.txt", "Budget.xls"}, "", 5, {}, false},
    {"Project server: a profile with its own shares",
     "only its shares and its computerName count;\n"
     "nothing selected and the cursor on \"..\": the folder itself, with a trailing backslash",
     "C:\\Projects\\Website", {}, "", 6, {}, false},
    {"An unshared folder", "no share holds C:\\Private: the box says why (the listing refused its "
     "list, 50),\nand the clipboard keeps what it held",
     "C:\\Private", {"diary.txt"}, "", 0, {0}, false},
    {"A folder on the network already",
     "a UNC folder needs no share: its path goes through the profile as it stands\n"
     "(under Wine the folder lies behind its unc device)",
     "\\\\FILESERVER\\Team\\Plans", {"Plan.txt", "Budget.xls"}, "", 0, {}, false},
    {"The same folder as a file URL", "the profile's rules work on \\\\SERVER\\SHARE\\rest too",
     "\\\\FILESERVER\\Team\\Plans", {"Plan.txt"}, "", 3, {}, false},
    {"A SUBST drive onto the network share, to the command line",
     "T: stands for \\\\FILESERVER\\Team (\\??\\UNC\\FILESERVER\\Team)",
     "T:\\Plans", {"Plan.txt"}, "", 1, {}, false},
    {"The find results panel (Alt+F7, Panel) to the command line, after typed text",
     "the temporary panel's folder is \"\" and each name is a full path, from any folder or drive;\n"
     "the path goes in at the cursor, quoted where the host would quote a name",
     "", {"C:\\Data\\Reports\\May.txt", "S:\\Annual Reports\\Budget.xls",
          "\\\\FILESERVER\\Team\\Plans\\Plan.txt"}, "", 1, {}, false, false,
     DemoStep::panels, "", DemoStep::findResults, "copy "},
    {"An archive's panel: a plug-in's items, not files",
     "a plug-in's panel without real names: a box says so and nothing is delivered",
     "\\reports", {"May.txt"}, "", 0, {}, false, false, DemoStep::panels, "",
     DemoStep::archive},
    {"The preview (F3) of an item that two shares contain",
     "ARCHIVE -> C:\\Data\\Archive lies in DATA -> C:\\Data: F3 on the profile lists the path\n"
     "through each, shortest first, and Enter on the second delivers that one",
     "C:\\Data\\Archive", {"Letters.txt"}, "", 0, {1}, false, true},
    {"In the editor: F11 on the file being edited",
     "the editor's file converts as one selected item, whatever the panel behind it holds",
     "C:\\Data\\Reports", {"May.txt"}, "", 0, {}, true, false, DemoStep::editor,
     "C:\\Data\\Annual Reports\\Summary 2023.txt"},
    {"In the viewer, a file of the SUBST drive S:, to the command line",
     "the viewer's file, S: resolved as in a panel", "C:\\Data\\Reports", {}, "", 1, {}, false,
     false, DemoStep::viewer, "S:\\Reports\\June.txt"},
    {"On the command line: unc: with a relative and a quoted path",
     "relative paths count from the panel's folder; the quotes hold the space and are dropped;\n"
     "the command-line profile's result takes the place of the line that held unc:",
     "C:\\Data\\Reports", {}, "", 1, {}, false, false, DemoStep::commandLine,
     "June.txt \"..\\Annual Reports\\Summary 2023.txt\""},
    {"On the command line: unc: alone converts the panel's selection",
     "as F11 would; a FAR 1.x or 2 macro can type it and Enter", "C:\\Data\\Reports",
     {"May.txt", "June.txt"}, "", 0, {}, false, false, DemoStep::commandLine, ""},
};

// After the option is switched on: the folder no share holds, through C$.
const DemoStep kAdminShareStep = {
    "The unshared folder again, through the administrative share",
    "no share holds C:\\Private; C: is a fixed drive, so its C$ stands in",
    "C:\\Private", {"diary.txt"}, "", 0, {}, false};

// After the DNS name is switched on: the computer's part of the path is that name.
const DemoStep kDnsNameStep = {
    "Network path to the clipboard, with the computer's DNS name",
    "profiles without their own computerName take GetComputerNameEx's fully qualified name",
    "C:\\Data\\Reports", {"June.txt"}, "", 0, {}, false};

int gHeading = 0;

void heading(const std::string& title) {
    std::string line = std::to_string(++gHeading) + ". " + title;
    say("\n%s\n%s\n", line.c_str(), std::string(static_cast<size_t>(columns(line)), '-').c_str());
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

// The letters outside ASCII with their codes in that format, e.g. "é = 0x82".
std::string codes(const std::string& bytes, bool oem) {
    std::string out, seen;
    for (unsigned char c : bytes) {
        if (c < 0x80 || seen.find(static_cast<char>(c)) != std::string::npos) continue;
        seen += static_cast<char>(c);
        std::string letter(1, static_cast<char>(c));
        char code[16];
        snprintf(code, sizeof(code), " = 0x%02X", c);
        out += (out.empty() ? "" : ", ") + (oem ? oemToUtf8(letter) : ansiToUtf8(letter)) + code;
    }
    return out;
}

std::string codes(const std::u16string& text) {
    std::string out;
    std::u16string seen;
    for (char16_t c : text) {
        if (c < 0x80 || seen.find(c) != std::u16string::npos) continue;
        seen += c;
        char code[16];
        snprintf(code, sizeof(code), " = U+%04X", static_cast<unsigned>(c));
        out += (out.empty() ? "" : ", ") + encodeUtf8(std::u16string(1, c)) + code;
    }
    return out;
}

void showFormat(const char* name, const std::vector<std::string>& lines, const std::string& note) {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (i == 0 && !note.empty()) line += "      (" + note + ")";
        say("     %-15s %s\n", i == 0 ? name : "", line.c_str());
    }
}

std::string clipboardOem() {
    std::string text;
    return hostClipboardText(CF_OEMTEXT, &text) ? text : std::string();
}

void showClipboard(const std::string& before) {
    std::string oem, ansi;
    std::u16string wide;
    bool hasOem = hostClipboardText(CF_OEMTEXT, &oem);
    bool hasAnsi = hostClipboardText(CF_TEXT, &ansi);
    bool hasWide = hostClipboardUnicode(&wide);
    if (hasOem && oem == before) {
        say("   clipboard, unchanged:\n");
        showFormat("CF_OEMTEXT", splitLines(oemToUtf8(oem)), std::string());
        return;
    }
    say("   clipboard:\n");
    std::string shown = oemToUtf8(oem);
    showFormat("CF_OEMTEXT", hasOem ? splitLines(shown) : std::vector<std::string>{"(none)"},
               codes(oem, true));
    bool plain = codes(oem, true).empty();
    std::string ansiShown = ansiToUtf8(ansi), wideShown = encodeUtf8(wide);
    if (plain && hasAnsi && hasWide && ansiShown == shown && wideShown == shown) {
        say("     %-15s the same text\n", "CF_TEXT");
        say("     %-15s the same text\n", "CF_UNICODETEXT");
        return;
    }
    showFormat("CF_TEXT", hasAnsi ? splitLines(ansiShown) : std::vector<std::string>{"(none)"},
               codes(ansi, false));
    showFormat("CF_UNICODETEXT",
               hasWide ? splitLines(wideShown) : std::vector<std::string>{"(none)"}, codes(wide));
}

// withMenu: draw every menu; preview: the menus after the first (the preview's).
void showCalls(const HostDouble& host, bool withMenu, bool preview) {
    for (const HostCallRef& ref : host.sequence) {
        std::string line = compactCall(host, ref);
        if (line.empty()) continue;
        if (ref.kind == HostCallKind::Menu && host.menus[ref.index].breakCode >= 0) {
            const MenuCall& call = host.menus[ref.index];
            char key[64];
            snprintf(key, sizeof(key), ", by the break key 0x%02X (F3), BreakCode %d",
                     call.breakKeys[static_cast<size_t>(call.breakCode)], call.breakCode);
            line += key;
        }
        say("     %s\n", line.c_str());
        if (ref.kind == HostCallKind::Menu && (withMenu || (preview && ref.index > 0))) {
            const MenuCall& call = host.menus[ref.index];
            sayLines(drawMenu(call, false, call.result), "       ");
        } else if (ref.kind == HostCallKind::Message) {
            sayLines(drawMessage(host.messageBoxes[ref.index], false), "       ");
        }
    }
}

PanelSetup panelFor(const DemoStep& step) {
    if (step.kind == DemoStep::findResults) {
        std::vector<PanelEntry> found;
        for (const char* path : step.selected) found.push_back({utf8ToOem(path), true, 0});
        return temporaryPanel(found);
    }
    if (step.kind == DemoStep::archive) {
        PanelSetup panel;
        panel.curDir = utf8ToOem(step.folder);
        panel.plugin = true;
        panel.realNames = false;
        for (const char* name : step.selected) panel.items.push_back({utf8ToOem(name), true, 0});
        return panel;
    }
    PanelSetup panel;
    panel.curDir = utf8ToOem(step.folder);
    listPanel(panel.curDir, &panel.items);
    for (const char* name : step.selected) {
        std::string oem = utf8ToOem(name);
        for (PanelEntry& item : panel.items) {
            if (item.name == oem) item.selected = true;
        }
    }
    panel.cursor = utf8ToOem(step.cursor);
    return panel;
}

bool runStep(HostDouble& host, const DemoStep& step) {
    heading(step.title);
    std::string note = step.note;
    for (size_t start = 0; start < note.size();) {
        size_t end = note.find('\n', start);
        say("   %s\n", note.substr(start, end - start).c_str());
        start = end == std::string::npos ? note.size() : end + 1;
    }
    PanelSetup panel = panelFor(step);
    sayLines(drawPanel(panel, false), "   ");
    std::string before = clipboardOem();
    host.clearRecords();
    host.setPanel(panel);
    host.typeCommandLine(utf8ToOem(step.typed));
    if (*step.typed) say("   typed on the command line:  %s\n", step.typed);
    if (step.preview)
        host.queueAnswer(step.menuAnswer, {0});
    else
        host.queueAnswer(step.menuAnswer);
    for (int answer : step.boxes) host.queueAnswer(answer);
    HANDLE result = INVALID_HANDLE_VALUE;
    const std::string entry = utf8ToOem(step.entry);
    switch (step.place) {
        case DemoStep::panels:
            say("   F11, Ravelin: OpenPlugin(1, 0)\n");
            result = host.openPlugin(1, 0);
            break;
        case DemoStep::editor:
        case DemoStep::viewer: {
            const bool editor = step.place == DemoStep::editor;
            host.setEditor({editor, editor ? entry : std::string()});
            host.setViewer({!editor, editor ? std::string() : entry});
            say("   the %s shows %s\n", editor ? "editor" : "viewer", step.entry);
            say("   F11 there, Ravelin: OpenPlugin(%d, 0)\n", editor ? 5 : 6);
            result = host.openPlugin(editor ? 5 : 6, 0);
            host.setEditor({});
            host.setViewer({});
            break;
        }
        case DemoStep::commandLine:
            host.commandLine = "unc:" + entry;
            say("   command line:  unc:%s\n", step.entry);
            say("   Enter: the host empties the line, OpenPlugin(4, \"%s\")\n", step.entry);
            result = host.commandLineCall(entry);
            break;
    }
    showCalls(host, step.drawMenu, step.preview);
    if (step.preview && host.menus.size() > 1) {
        const MenuCall& preview = host.menus[1];
        for (size_t i = 0; i < preview.items.size(); ++i)
            say("   preview line %d: %s%s\n", static_cast<int>(i + 1),
                oemToUtf8(preview.items[i].Text).c_str(),
                static_cast<int>(i) == preview.result ? "   <- Enter" : "");
    }
    say("   OpenPlugin -> %s\n",
        result == INVALID_HANDLE_VALUE ? "INVALID_HANDLE_VALUE" : "a panel");
    if (host.commandLineSet) {
        say("   command line:  %s\n", oemToUtf8(host.commandLine).c_str());
    } else {
        showClipboard(before);
    }
    bool scripted = host.unansweredCalls == 0 && host.pendingAnswers() == 0;
    if (!scripted) say("   note: the plug-in asked other questions than the demo expected\n");
    return scripted;
}

// answer: the item that closes the dialog (-1: Esc); toggles: the boxes flipped before.
void runDialog(HostDouble& host, const char* title, int answer, std::vector<int> toggles) {
    heading(title);
    say("   the plug-ins configuration menu, Ravelin: Configure(0)\n");
    host.clearRecords();
    host.queueAnswer(answer, toggles);
    int result = host.configure(0);
    for (const HostCallRef& ref : host.sequence) {
        std::string line = compactCall(host, ref);
        if (line.empty()) continue;
        say("     %s\n", line.c_str());
        if (ref.kind == HostCallKind::Dialog) {
            const DialogCall& call = host.dialogs[ref.index];
            // As it closed: with the boxes the person flipped.
            sayLines(drawDialog(call, call.closed.empty() ? call.items : call.closed, false),
                     "     ");
        }
    }
    say("   Configure -> %d: %s\n", result, result ? "options stored" : "nothing stored");
}

}  // namespace

int runDemo(const ConsoleOptions& options) {
    auto started = std::chrono::steady_clock::now();
    machine::startTerminal();
    say("Ravelin demo: the plug-in in the console host, on a demo machine\n");
    say("================================================================\n");

    DemoMachine demo;
    std::string error;
    heading("The demo machine");
    if (!setUpDemoMachine(options.dll, options.rootKey, &demo, &error)) {
        say("   cannot set up the demo machine: %s\n", error.c_str());
        tearDownDemoMachine();
        return 1;
    }
    sayLines(describeDemoMachine(demo, options.rootKey), "   ");

    heading("config.xml beside the plug-in");
    std::vector<std::string> config;
    const std::string& xml = demoConfigXml();
    for (size_t start = 0; start < xml.size();) {
        size_t end = xml.find('\n', start);
        config.push_back("| " + xml.substr(start, end - start));
        start = end == std::string::npos ? xml.size() : end + 1;
    }
    sayLines(config, "   ");

    heading("The host loads the plug-in");
    HostDouble host(makePluginModule(demo.pluginDll));
    host.setRootKey(options.rootKey);
    host.setLanguage(options.language);
    if (!host.load()) {
        say("   cannot load %s: %s\n", ansiToUtf8(demo.pluginDll).c_str(),
            host.module().error().c_str());
        tearDownDemoMachine();
        return 1;
    }
    std::string language = host.languageFile();
    say("   module          %s (the five entry points found)\n",
        oemToUtf8(host.module().moduleName()).c_str());
    say("   language file   %s (%d messages; the host's language: %s)\n",
        language.substr(language.find_last_of("\\/") + 1).c_str(),
        static_cast<int>(host.messages().size()), options.language.c_str());
    say("   SetStartupInfo(StructSize %d, ModuleName as above, RootKey \"%s\")\n",
        HostDouble::kStartupInfoSize, options.rootKey.c_str());
    PluginInfoCall info = host.getPluginInfo();
    say("   GetPluginInfo -> plug-ins menu \"%s\", configuration menu \"%s\"\n",
        info.pluginMenu.empty() ? "" : oemToUtf8(info.pluginMenu[0]).c_str(),
        info.configMenu.empty() ? "" : oemToUtf8(info.configMenu[0]).c_str());

    bool ok = true;
    for (const DemoStep& step : kSteps) ok = runStep(host, step) && ok;
    runDialog(host,
              "The options dialog: \"Use the drive's administrative share when no share fits\" "
              "on, OK",
              12, {4});
    ok = runStep(host, kAdminShareStep) && ok;
    runDialog(host, "The options dialog: \"Use the computer's full DNS name\" on, OK", 12, {5});
    ok = runStep(host, kDnsNameStep) && ok;
    runDialog(host, "The options dialog (Configure), closed with Esc", -1, {});

    heading("The host quits");
    host.exitFar();
    host.unload();
    say("   ExitFAR, then the plug-in is unloaded\n");
    tearDownDemoMachine();
    if (host.wrongModuleNumbers) {
        say("   warning: %d calls passed a ModuleNumber that is not the host's\n",
            host.wrongModuleNumbers);
        ok = false;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                         .count();
    say("\nDemo done in %.1f s%s.\n", seconds, ok ? "" : ", with surprises (see the notes above)");
    return ok ? 0 : 1;
}
