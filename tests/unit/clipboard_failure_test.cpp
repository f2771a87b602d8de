// A clipboard that refuses a format: the block it refused is given back, the blocks it took are
// the system's from then on and keep their texts, and the other formats still arrive.
#include "plugin/delivery.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string>
#include <vector>

namespace {

// cp866 0x8F, cp1251 0xCF and U+041F are the same letter.
const char kOem[] = "\\\\HOST\\\x8F\r\n\\\\HOST\\B";
const std::string kAnsi = "\\\\HOST\\\xCF\r\n\\\\HOST\\B";
const std::u16string kWide = u"\\\\HOST\\\u041F\r\n\\\\HOST\\B";

std::string blockOf(UINT format) {
    if (format == CF_OEMTEXT) return std::string(kOem) + '\0';
    if (format == CF_TEXT) return kAnsi + '\0';
    std::u16string terminated = kWide + u'\0';
    return std::string(reinterpret_cast<const char*>(terminated.data()), terminated.size() * 2);
}

class ClipboardRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        baseline = standin::liveHeapBlocks();
    }
    void TearDown() override {
        EXPECT_FALSE(standin::clipboardOpen());
        EXPECT_EQ(standin::lockedGlobalBlocks(), 0);
        EXPECT_EQ(standin::liveHeapBlocks(), baseline);
    }
    long baseline = 0;
};

TEST_F(ClipboardRefusal, TheRefusedBlockIsFreedTheTakenOnesStayTheSystems) {
    const DWORD kNt = VER_PLATFORM_WIN32_NT;
    const DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;
    struct Case {
        const char* label;
        DWORD platform;
        UINT refusedFormat;  // every call for it refused; 0 none
        int refusedCall;     // the nth call refused; 0 none
        int calls;
        std::vector<UINT> arrived;
    };
    const Case cases[] = {
        {"OEM text refused", kNt, CF_OEMTEXT, 0, 3, {CF_TEXT, CF_UNICODETEXT}},
        {"ANSI text refused", kNt, CF_TEXT, 0, 3, {CF_OEMTEXT, CF_UNICODETEXT}},
        {"UTF-16 text refused", kNt, CF_UNICODETEXT, 0, 3, {CF_OEMTEXT, CF_TEXT}},
        {"first call refused", kNt, 0, 1, 3, {CF_TEXT, CF_UNICODETEXT}},
        {"second call refused", kNt, 0, 2, 3, {CF_OEMTEXT, CF_UNICODETEXT}},
        {"third call refused", kNt, 0, 3, 3, {CF_OEMTEXT, CF_TEXT}},
        {"two formats refused", kNt, CF_OEMTEXT, 3, 3, {CF_TEXT}},
        {"Windows 9x, ANSI text refused", k9x, CF_TEXT, 0, 2, {CF_OEMTEXT}},
        {"Windows 9x, first call refused", k9x, 0, 1, 2, {CF_TEXT}},
        {"nothing refused", kNt, 0, 0, 3, {CF_OEMTEXT, CF_TEXT, CF_UNICODETEXT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setPlatform(c.platform, c.platform == kNt ? 5 : 4, c.platform == kNt ? 1 : 10);
        standin::failClipboardFormat(c.refusedFormat);
        standin::failSetClipboardData(c.refusedCall);

        EXPECT_EQ(CopyToClipboard(kOem), 1);

        EXPECT_EQ(standin::setClipboardDataCalls(), c.calls);  // every format was offered
        EXPECT_EQ(standin::clipboardFormats(), c.arrived);
        // Balance: no block is left with the module, and the clipboard holds one per format.
        EXPECT_EQ(standin::liveGlobalBlocks(), 0);
        EXPECT_EQ(standin::clipboardGlobalBlocks(), static_cast<long>(c.arrived.size()));
        // A taken block was not freed behind the clipboard's back: its text is still there.
        for (UINT format : c.arrived) {
            SCOPED_TRACE(format);
            EXPECT_EQ(standin::clipboardData(format), blockOf(format));
        }
    }
}

// The next program to empty the clipboard frees what it holds: nothing of ours is left.
TEST_F(ClipboardRefusal, EmptyingTheClipboardLaterLeavesNoBlock) {
    standin::failClipboardFormat(CF_TEXT);
    EXPECT_EQ(CopyToClipboard(kOem), 1);
    ASSERT_EQ(standin::clipboardGlobalBlocks(), 2);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(standin::clipboardGlobalBlocks(), 0);
    EXPECT_EQ(standin::liveGlobalBlocks(), 0);
}

}  // namespace
