// The editor, the viewer and the command line's "unc:" prefix end to end: the real Ravelin.dll
// in the host double's ANSI face and the real Ravelin3.dll in its Unicode face, on the real
// registry, SUBST drives, clipboard and our netapi32 double. The same rows run on both DLLs;
// a long Unicode name on Ravelin3.dll alone.
#include "support/held_net_double.h"
#include "support/plugin_session.h"
#include "support/wide_session.h"
#include "support/wine_check.h"

#include <string.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\Ravelin Places Tests\\Plugins";
const char kNetOnly[] = "0000100";

// The panel beside the command: a folder of the disk, a tree panel (no items, no folder of its
// own here), or an archive's panel that reports a local folder (a plug-in's, no real names).
enum class Beside { folder, tree, archive };

// What a row expects: the network paths (after \\COMPUTER\) delivered, or the message of the
// box that says why nothing was.
struct Expected {
    std::vector<std::string> rests;
    int box = -1;
    bool menu = true;  // the profile menu is shown
};

struct WindowRow {
    std::string label;
    int openFrom;  // 5 the editor, 6 the viewer, 1 the plug-ins menu
    WindowSetup editor, viewer;
    int profile;
    Expected expected;
};

struct LineRow {
    std::string label;
    std::string text;  // after "unc:"
    Beside panel;
    int profile;
    Expected expected;
};

std::vector<WindowRow> windowRows(const std::string& drive) {
    return {
        {"the editor's file", 5, {true, "C:\\windows\\win.ini"}, {}, 0, {{"WIN\\win.ini"}}},
        {"the viewer's file to the command line", 6, {}, {true, "C:\\windows\\system.ini"}, 1,
         {{"WIN\\system.ini"}}},
        {"a file on a SUBST drive", 5, {true, drive + "\\system32\\a.txt"}, {}, 0,
         {{"WIN\\system32\\a.txt"}}},
        {"a file without a name", 5, {true, ""}, {}, 0, {{}, 46, false}},
        {"the viewer, an editor behind it", 6, {true, "C:\\windows\\other.txt"},
         {true, "C:\\windows\\seen.txt"}, 0, {{"WIN\\seen.txt"}}},
        {"the panels, an editor behind them", 1, {true, "C:\\windows\\other.txt"}, {}, 0,
         {{"WIN\\system.ini"}}},
    };
}

std::vector<LineRow> lineRows(const std::string& drive) {
    return {
        {"no argument", "", Beside::folder, 0, {{"WIN\\system.ini"}}},
        {"a relative path", " win.ini ", Beside::folder, 0, {{"WIN\\win.ini"}}},
        {"an absolute path", "C:\\windows\\system32\\b.txt", Beside::folder, 0, {{"WIN\\system32\\b.txt"}}},
        {"a quoted path with spaces", "\"C:\\windows\\Program Data\\c d.txt\"", Beside::folder, 0,
         {{"WIN\\Program Data\\c d.txt"}}},
        {"several paths", "a.txt \"C:\\windows\\b c.txt\" " + drive + "\\d.txt", Beside::folder, 0,
         {{"WIN\\a.txt", "WIN\\b c.txt", "WIN\\d.txt"}}},
        {"several paths to the command line", "a.txt b.txt", Beside::folder, 1,
         {{"WIN\\a.txt", "WIN\\b.txt"}}},
        {"a path no share holds", "C:\\nowhere\\x.txt", Beside::folder, 0, {{}, 20}},
        {"an absolute path beside a panel of no folder", "C:\\windows\\e.txt", Beside::tree, 0,
         {{"WIN\\e.txt"}}},
        {"a relative path beside a panel of no folder", "e.txt", Beside::tree, 0, {{}, 21, false}},
        {"an absolute path beside a plug-in's panel", "C:\\windows\\f.txt", Beside::archive, 0,
         {{"WIN\\f.txt"}}},
        {"a relative path beside a plug-in's panel", "f.txt", Beside::archive, 0, {{}, 42, false}},
        {"no argument beside a plug-in's panel", "", Beside::archive, 0, {{}, 42, false}},
    };
}

// The share WIN (C:\windows) from our netapi32 double, and a free drive letter SUBST onto its
// folder, for as long as a test runs.
struct WindowsShare {
    HeldNetDouble net;
    std::string drive;
    std::unique_ptr<wc::SubstDrive> subst;
    WindowsShare() {
        net.add(L"WIN", L"C:\\windows");
        const char letter = wc::freeDriveLetter();
        if (!letter) return;
        drive = std::string(1, letter) + ":";
        subst.reset(new wc::SubstDrive(drive.c_str(), "C:\\windows"));
    }
    bool ok() const { return subst && subst->ok(); }
};

PanelSetup windowsPanel(Beside kind = Beside::folder) {
    PanelSetup view = panel(kind == Beside::tree ? "" : "C:\\windows", {"system.ini"}, "system.ini");
    view.panelType = kind == Beside::tree ? 1 : 0;
    view.plugin = kind == Beside::archive;
    view.realNames = kind != Beside::archive;
    return view;
}

// ---- Ravelin.dll ------------------------------------------------------------------------------

// What a row left on either face: the menu, the text delivered, the box.
template <class Host>
void checkRow(Host& host, const std::string& delivered, const std::string& boxText,
              int profile, const Expected& expected) {
    CHECK_EQ_INT(host.menus.size(), expected.menu ? 1 : 0);
    std::string wanted;
    for (const std::string& rest : expected.rests)
        wanted += (wanted.empty() ? "" : profile == 0 ? "\r\n" : " ") + unc(rest);
    CHECK_EQ_STR(delivered, wanted);
    std::string boxLine;
    if (!host.messageBoxes.empty() && host.messageBoxes.back().lines.size() > 1)
        boxLine = host.messageBoxes.back().lines[1].text;
    CHECK_EQ_STR(boxLine, boxText);
}

// A row's start on either face: its panel, the profile's answer, then the first button of a
// box, on an empty clipboard.
template <class Host>
void prepare(Host& host, const PanelSetup& view, int profile) {
    host.dropAnswers();
    host.clearRecords();
    host.setPanel(view);
    host.queueAnswer(profile);
    host.queueAnswer(0);
    hostClipboardEmpty();
}

void checkAnsi(PluginSession& session, int profile, const Expected& expected) {
    HostDouble& host = *session.host;
    checkRow(host, profile == 0 ? clipboard(CF_OEMTEXT) : host.commandLine,
             expected.box < 0 ? "" : session.message(expected.box), profile, expected);
}

TEST_CASE(ansi_editor_and_viewer_convert_their_file) {
    WindowsShare machine;
    REQUIRE(machine.ok());
    PluginSession session(kRoot, "", "------");
    for (const WindowRow& row : windowRows(machine.drive)) {
        SCOPE("%s", row.label.c_str());
        prepare(*session.host, windowsPanel(), row.profile);
        session.host->setEditor(row.editor);
        session.host->setViewer(row.viewer);
        session.host->openPlugin(row.openFrom, 0);
        checkAnsi(session, row.profile, row.expected);
    }
}

TEST_CASE(ansi_command_line_prefix_converts_its_paths) {
    WindowsShare machine;
    REQUIRE(machine.ok());
    PluginSession session(kRoot, "", "------");
    for (const LineRow& row : lineRows(machine.drive)) {
        SCOPE("%s", row.label.c_str());
        prepare(*session.host, windowsPanel(row.panel), row.profile);
        // The wrapper turns INVALID_HANDLE_VALUE into "no panel".
        CHECK(session.host->commandLineCall(row.text) == INVALID_HANDLE_VALUE);
        checkAnsi(session, row.profile, row.expected);
    }
}

// ---- Ravelin3.dll -----------------------------------------------------------------------------

// The names here are ASCII: the UTF-8 the face records is the OEM text.
void checkWide(WideSession& session, int profile, const Expected& expected) {
    WideHostDouble& host = *session.host;
    checkRow(host, profile == 0 ? utf8(clipboardText()) : wideToUtf8(host.commandLineWide),
             expected.box < 0 ? "" : session.message(expected.box), profile, expected);
}

TEST_CASE(wide_editor_and_viewer_convert_their_file) {
    WindowsShare machine;
    REQUIRE(machine.ok());
    WideSession session("", kNetOnly);
    for (const WindowRow& row : windowRows(machine.drive)) {
        SCOPE("%s", row.label.c_str());
        prepare(*session.host, windowsPanel(), row.profile);
        session.host->setEditor(row.editor);
        session.host->setViewer(row.viewer);
        CHECK(session.host->open(&kRavelin3MenuItem, row.openFrom) == nullptr);
        checkWide(session, row.profile, row.expected);
    }
}

TEST_CASE(wide_editor_keeps_every_character_of_a_long_name) {
    HeldNetDouble net;
    net.add(L"ΔΕΔΟΜΈΝΑ", L"C:\\Δεδομένα");
    WideSession session("", kNetOnly);
    const std::wstring rest = std::wstring(300, L'd') + L"\\Ωmega ŁÓDŹ 日本語 \U0001D11E.txt";
    prepare(*session.host, windowsPanel(), 0);
    session.host->setEditor({true, utf8(L"C:\\Δεδομένα\\" + rest)});
    session.host->open(&kRavelin3MenuItem, 5);
    CHECK(session.host->messageBoxes.empty());
    CHECK_EQ_WSTR(clipboardText(), uncWide(L"ΔΕΔΟΜΈΝΑ\\" + rest));
}

TEST_CASE(wide_command_line_prefix_converts_its_paths) {
    WindowsShare machine;
    REQUIRE(machine.ok());
    WideSession session("", kNetOnly);
    for (const LineRow& row : lineRows(machine.drive)) {
        SCOPE("%s", row.label.c_str());
        prepare(*session.host, windowsPanel(row.panel), row.profile);
        // NULL: any other answer would be taken for a panel.
        CHECK(session.host->commandLineCall(utf8ToWide(row.text)) == nullptr);
        checkWide(session, row.profile, row.expected);
    }
}

}  // namespace
