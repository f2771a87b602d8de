// Panels of other kinds and the command line through both faces of the host double: the table of
// tests/common/panel_cases.h on the ANSI face (OEM texts) and on the Unicode face (UTF-16).
#include "test_support.h"

#include "../common/panel_cases.h"
#include "host_text.h"
#include "plugin/wide_guids.h"
#include "ravelin3_entries.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace farw;
using namespace panelcases;
namespace fs = std::filesystem;

// Used both to build the panels and to work out what is expected of them; the two must get the
// same letters.
const Drives kDrives = {'S', 'Z'};

// The machine of the table: the share WIN, S: substituted for C:\windows.
void setUpMachine() {
    // C:\windows is reachable by its share and through S: as well, so a panel on S: leads to the
    // share WIN. Nothing is reset here; that is left to the callers.
    standin::setNetShares({{u"WIN", 0, u"C:\\windows"}});
    standin::setDosDevice("S:", std::string("\\??\\C:\\windows"));
}

// Both faces load these texts and checkTable expects them, so a message is known by its number.
// The one replaced takes two counts, which need the places to put them.
std::vector<std::string> numbered() {
    std::vector<std::string> texts = testsupport::numberedMessages("Msg");
    texts.at(kSomeFailed) = "Failed %d of %d";
    return texts;
}

// Both directions go through UTF-16, since a code page cannot be turned into another directly. The
// table is in UTF-8; the ANSI host takes and gives OEM.
std::string oemOf(const std::string& utf8) { return fromUtf16(CP_OEMCP, decodeUtf8(utf8)); }
std::string utf8OfOem(const std::string& oem) { return fromUtf16(CP_UTF8, toUtf16(CP_OEMCP, oem)); }

// Every case through one face; run gives what the face saw.
template <class Run>
void checkTable(Run run) {
    // The same texts that run has given to its host, so that an expected message box can be looked
    // up by id. at() throws for an id beyond the list.
    const std::vector<std::string> texts = numbered();
    for (const PanelCase& c : panelCases()) {
        SCOPED_TRACE(c.name);
        Outcome seen = run(c);
        std::vector<std::string> found = differences(
            c, seen, [&texts](int id) { return texts.at(id); }, "HOST", kDrives);
        EXPECT_TRUE(found.empty()) << joinLines(found);
    }
}

class AnsiPanels : public testsupport::HostedPlugin {
protected:
    Outcome run(const PanelCase& c) {
        // Clears what the case before left in the system; the share and the SUBST drive have to be
        // set after it.
        standin::reset();
        setUpMachine();
        // Four bytes, so the closing zero is stored too. The old text shows whether a case left
        // the clipboard alone.
        standin::setClipboardText(CF_OEMTEXT, std::string("old", 4));
        host.setMessages(numbered());
        // The plug-in is started at the first case and kept for the rest, after the messages it
        // needs are in place.
        if (!started) start();
        host.clearRecords();
        host.setPanel(panelOf(c, kDrives, oemOf));
        host.typeCommandLine(oemOf(c.typed), c.cursor < 0 ? std::string::npos : c.cursor);
        // The answers are queued in the order the windows come: the menu first, then one for each
        // message box.
        if (c.menu) host.queueAnswer(c.profile);
        for (size_t i = 0; i < c.boxes.size(); ++i) host.queueAnswer(0);
        EXPECT_EQ(host.openPlugin(1, 0), INVALID_HANDLE_VALUE);
        Outcome seen;
        seen.menu = !host.menus.empty();
        seen.boxes = boxLinesOf(host.messageBoxes, utf8OfOem);
        seen.clipboard = utf8OfOem(testsupport::clipboard(CF_OEMTEXT));
        seen.commandLine = utf8OfOem(host.commandLine);
        // An answer left over means that a menu or a box the case expects did not appear.
        EXPECT_EQ(host.pendingAnswers(), 0u);
        return seen;
    }
};

TEST_F(AnsiPanels, TheTableOfPanelsAndCommandLines) {
    checkTable([this](const PanelCase& c) { return run(c); });
}

class WidePanels : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        // The process id keeps test programs that run at the same time out of each other's folder;
        // what an ended one with the same id left is removed first.
        dir = fs::temp_directory_path() / ("panel-kinds-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        host.reset(new WideHostDouble(
            makeWidePluginModule((dir / "Ravelin3.dll").string(), ravelin3())));
        host->setMessages(numbered());
        ASSERT_TRUE(host->load()) << host->rejection();
    }
    void TearDown() override {
        // The plug-in is told of the exit while it is still loaded, then the host goes, and the
        // folder with its module last.
        host->exitFar();
        host.reset();
        fs::remove_all(dir);
    }

    Outcome run(const PanelCase& c) {
        // Sets the same share and drive again for each case; the reset is done once, in SetUp.
        setUpMachine();
        hostClipboardSetUnicode(u"old");
        WideHostDouble& h = *host;
        h.clearRecords();
        // This host takes UTF-8, so the texts of the table pass through unchanged.
        h.setPanel(panelOf(c, kDrives, [](const std::string& utf8) { return utf8; }));
        h.typeCommandLine(c.typed, c.cursor < 0 ? std::string::npos : c.cursor);
        if (c.menu) h.queueAnswer(c.profile);
        for (size_t i = 0; i < c.boxes.size(); ++i) h.queueAnswer(0);
        // No panel is opened by the command, so nullptr is what is expected here, as
        // INVALID_HANDLE_VALUE is on the ANSI face.
        EXPECT_EQ(h.open(&kPluginMenuItemGuid), nullptr);
        Outcome seen;
        seen.menu = !h.menus.empty();
        seen.boxes = boxLinesOf(h.messageBoxes, [](const std::string& text) { return text; });
        std::u16string clipboard;
        hostClipboardUnicode(&clipboard);
        seen.clipboard = wideToUtf8(clipboard);
        seen.commandLine = h.commandLine;
        EXPECT_EQ(h.pendingAnswers(), 0u);
        return seen;
    }

    fs::path dir;
    std::unique_ptr<WideHostDouble> host;
};

TEST_F(WidePanels, TheTableOfPanelsAndCommandLines) {
    checkTable([this](const PanelCase& c) { return run(c); });
}

}  // namespace
