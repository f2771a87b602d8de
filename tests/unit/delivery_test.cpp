// Putting the result on the clipboard and on the host's command line.
#include "plugin/ansi_host.h"
#include "plugin/delivery.h"
#include "plugin/far_api.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

// The bytes a block holds for a text and its terminator.
std::string withZero(const std::string& text) { return text + std::string(1, '\0'); }
// CF_UNICODETEXT data is compared as raw bytes. The terminator is added before the cast and each
// unit counts as two bytes, so a one-letter text gives a block of four bytes, the last two of them
// zero.
std::string utf16Block(const std::u16string& text) {
    std::u16string terminated = text + u'\0';
    return std::string(reinterpret_cast<const char*>(terminated.data()), terminated.size() * 2);
}

// The order counts. The tests compare it as a vector with the formats found on the clipboard, and
// FailingBlockSkipsOneFormat takes an element's position as the number of the block that fails.
const std::vector<UINT> kAllFormats = {CF_OEMTEXT, CF_TEXT, CF_UNICODETEXT};

class Clipboard : public testsupport::Balanced<> {};

// Null and empty texts both report success, yet the clipboard is not emptied for them: the earlier
// text stays, still as its single format.
TEST_F(Clipboard, NothingToPutLeavesItAlone) {
    standin::setClipboardText(CF_TEXT, withZero("before"));
    EXPECT_EQ(CopyToClipboard(""), 1);
    EXPECT_EQ(CopyToClipboard(nullptr), 1);
    EXPECT_EQ(standin::clipboardFormats(), std::vector<UINT>{CF_TEXT});
    EXPECT_EQ(standin::clipboardData(CF_TEXT), withZero("before"));
}

// On Windows 9x CF_UNICODETEXT is left out. The path is plain ASCII, so the OEM and ANSI blocks
// hold the same bytes on both platforms, and the "before" text must be gone from CF_TEXT.
TEST_F(Clipboard, FormatsByPlatform) {
    struct {
        const char* label;
        DWORD platform;
        std::vector<UINT> formats;
    } cases[] = {
        {"NT", VER_PLATFORM_WIN32_NT, kAllFormats},
        {"Windows 9x", VER_PLATFORM_WIN32_WINDOWS, {CF_OEMTEXT, CF_TEXT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The reset comes first, so that the platform and the old text set below belong to this
        // row alone.
        standin::reset();
        standin::setPlatform(c.platform, c.platform == VER_PLATFORM_WIN32_NT ? 5 : 4,
                             c.platform == VER_PLATFORM_WIN32_NT ? 1 : 10);
        standin::setClipboardText(CF_TEXT, withZero("before"));
        EXPECT_EQ(CopyToClipboard("\\\\HOST\\DATA\\X"), 1);
        EXPECT_EQ(standin::clipboardFormats(), c.formats);
        EXPECT_EQ(standin::clipboardData(CF_OEMTEXT), withZero("\\\\HOST\\DATA\\X"));
        EXPECT_EQ(standin::clipboardData(CF_TEXT), withZero("\\\\HOST\\DATA\\X"));
    }
}

// The text handed in is OEM. Its bytes go into CF_OEMTEXT unchanged, while the other two formats
// need a conversion: 0x8F must arrive as 0xCF in CF_TEXT and as the unit 0x041F in CF_UNICODETEXT.
// Line breaks between several paths come through as they are.
TEST_F(Clipboard, TextInEveryFormat) {
    struct {
        const char* label;
        std::string oem;
        std::string ansi;
        std::u16string wide;
    } cases[] = {
        // cp866 0x8F, cp1251 0xCF and U+041F are the same letter.
        {"OEM letter", "C:\\\x8F.TXT", "C:\\\xCF.TXT", u"C:\\\u041F.TXT"},
        {"lines", "\\\\H\\A\r\n\\\\H\\B", "\\\\H\\A\r\n\\\\H\\B", u"\\\\H\\A\r\n\\\\H\\B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        EXPECT_EQ(CopyToClipboard(c.oem.c_str()), 1);
        EXPECT_EQ(standin::clipboardFormats(), kAllFormats);
        EXPECT_EQ(standin::clipboardData(CF_OEMTEXT), withZero(c.oem));
        EXPECT_EQ(standin::clipboardData(CF_TEXT), withZero(c.ansi));
        EXPECT_EQ(standin::clipboardData(CF_UNICODETEXT), utf16Block(c.wide));
    }
}

// A clipboard that cannot be opened gives 0, and the text already on it must survive, so nothing
// may be emptied before the open succeeds.
TEST_F(Clipboard, BusyClipboard) {
    standin::setClipboardText(CF_TEXT, withZero("before"));
    standin::failOpenClipboard(true);
    EXPECT_EQ(CopyToClipboard("X"), 0);
    EXPECT_EQ(standin::clipboardData(CF_TEXT), withZero("before"));
}

// A clipboard another program holds is tried five times, 25 ms apart.
TEST_F(Clipboard, HeldByAnotherProgramIsTriedAgain) {
    struct {
        const char* label;
        int heldTries;  // -1: for good
        int result;
        int opens;
        // A pause comes only between two tries, so there is one fewer than the opens. Held for
        // four tries, the fifth open succeeds after four pauses; held for five, the fifth open
        // fails and no further pause follows.
        size_t pauses;
    } cases[] = {
        {"free", 0, 1, 1, 0},
        {"held for one try", 1, 1, 2, 1},
        {"held for four tries", 4, 1, 5, 4},
        {"held for five tries", 5, 0, 5, 4},
        {"held for good", -1, 0, 5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setClipboardText(CF_TEXT, withZero("before"));
        standin::holdClipboard(c.heldTries);
        EXPECT_EQ(CopyToClipboard("X"), c.result);
        EXPECT_EQ(standin::openClipboardCalls(), c.opens);
        // The vector's arguments are count, then value: four pauses expect {25, 25, 25, 25}, which
        // checks both how often and how long the call waited.
        EXPECT_EQ(standin::sleeps(), std::vector<DWORD>(c.pauses, 25));
        EXPECT_EQ(standin::clipboardData(CF_TEXT), withZero(c.result ? "X" : "before"));
        EXPECT_FALSE(standin::clipboardOpen());
        // A hold of -1 does not run out by itself, so it is lifted before the next row or the end
        // of the test.
        standin::holdClipboard(0);
    }
}

// Losing one block still counts as success, because the other formats are put. The failing call is
// counted from 1 and the formats from 0: nth = 2 erases element 1, CF_TEXT, and leaves CF_OEMTEXT
// and CF_UNICODETEXT.
TEST_F(Clipboard, FailingBlockSkipsOneFormat) {
    for (bool lockFails : {false, true}) {
        for (int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(std::string(lockFails ? "lock " : "alloc ") + std::to_string(nth));
            standin::reset();
            if (lockFails)
                standin::failGlobalLock(nth);
            else
                standin::failGlobalAlloc(nth);
            EXPECT_EQ(CopyToClipboard("X"), 1);
            std::vector<UINT> expected = kAllFormats;
            expected.erase(expected.begin() + (nth - 1));
            EXPECT_EQ(standin::clipboardFormats(), expected);
            EXPECT_EQ(standin::liveGlobalBlocks(), 0);  // an unlockable block is given back
            EXPECT_FALSE(standin::clipboardOpen());
        }
    }
}

// The host's command line, through the binding to the record the host double lends: the text
// goes in at the cursor and what the user typed stays; nothing to insert asks nothing.
TEST(CommandLine, TheTextGoesInAtTheCursor) {
    auto* module = new testsupport::RecordingModule("C:\\Far\\Plugins\\Ravelin\\Ravelin.dll");
    HostDouble hostDouble{std::unique_ptr<PluginModule>(module)};
    ASSERT_TRUE(hostDouble.load());
    AnsiHost host;
    ASSERT_TRUE(host.bind(&module->startup));
    hostDouble.typeCommandLine("copy  D:\\", 5);
    deliverToCommandLine(host, "\\\\HOST\\DATA\\A \\\\HOST\\DATA\\B");
    deliverToCommandLine(host, "");
    ASSERT_EQ(hostDouble.controls.size(), 1u);
    const ControlCall& call = hostDouble.controls[0];
    EXPECT_EQ(call.plugin, INVALID_HANDLE_VALUE);
    EXPECT_EQ(call.command, FCTL_INSERTCMDLINE);
    EXPECT_EQ(call.text.text, "\\\\HOST\\DATA\\A \\\\HOST\\DATA\\B");
    EXPECT_EQ(hostDouble.commandLine, "copy \\\\HOST\\DATA\\A \\\\HOST\\DATA\\B D:\\");
    EXPECT_EQ(hostDouble.wrongPanelHandles, 0);
}

}  // namespace
