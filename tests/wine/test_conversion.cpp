// Path conversion and delivery against the real system: SUBST drives, the computer name and
// the clipboard.
#include "../common/shared_text.h"
#include "functions/functions.h"
#include "functions/path_converter.h"
#include "plugin/delivery.h"
#include "profiles/profile.h"
#include "support/clipboard_holder.h"
#include "support/wine_check.h"

#include <string>
#include <vector>

namespace {

std::string drive(char letter) { return std::string(1, letter) + ":"; }

std::string ansiToOem(const std::string& ansi) {
    std::string oem(ansi);
    CharToOemBuffA(ansi.data(), &oem[0], static_cast<DWORD>(ansi.size()));
    return oem;
}

std::wstring oemToWide(const std::string& oem) {
    wchar_t wide[512] = {};
    MultiByteToWideChar(CP_OEMCP, 0, oem.c_str(), -1, wide, 512);
    return wide;
}

// The shares the converter tests see, delivered in order and restarting after each end.
struct Share {
    const char* name;
    const char* path;
};

class FixedShares : public ShareEnumerator {
public:
    explicit FixedShares(std::vector<Share> shares) : shares_(shares) {}
    bool next(uint32_t& type, SharedString& name, SharedString& path) override {
        if (position_ == shares_.size()) {
            position_ = 0;
            return false;
        }
        type = 0;
        name = shares_[position_].name;
        path = shares_[position_].path;
        ++position_;
        return true;
    }

private:
    std::vector<Share> shares_;
    size_t position_ = 0;
};


}  // namespace

TEST_CASE(resolve_drive_of_subst_drives) {
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    std::string name = drive(letter);
    {
        wc::SubstDrive subst(name.c_str(), "C:\\windows");
        REQUIRE(subst.ok());
        CHECK_EQ_STR(wc::queryDrive(name.c_str()), "\\??\\C:\\windows");
        CHECK_EQ_STR(text(resolveDrive(name.c_str())), "C:\\windows");
    }
    {
        wc::SubstDrive subst(name.c_str(), "C:\\");
        REQUIRE(subst.ok());
        CHECK_EQ_STR(text(resolveDrive(name.c_str())), "C:\\");
    }
    // Gone again, and a drive that is no substitute: nothing to put in place.
    CHECK(resolveDrive(name.c_str()).isEmpty());
    CHECK(resolveDrive("C:").isEmpty());
}

TEST_CASE(resolve_drive_reads_long_targets) {
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    std::string name = drive(letter);
    std::string target = "C:\\" + std::string(300, 'D');
    wc::SubstDrive subst(name.c_str(), target.c_str());
    REQUIRE(subst.ok());
    CHECK_EQ_STR(text(resolveDrive(name.c_str())), target);
}

TEST_CASE(resolve_drive_gives_oem_and_one_level) {
    char first = wc::freeDriveLetter();
    REQUIRE(first != 0);
    std::string outer = drive(first);
    std::string ansiTarget = "C:\\caf\xE9";  // e acute in the ANSI code page
    wc::SubstDrive subst(outer.c_str(), ansiTarget.c_str());
    REQUIRE(subst.ok());
    CHECK_EQ_STR(text(resolveDrive(outer.c_str())), ansiToOem(ansiTarget));

    char second = wc::freeDriveLetter();
    REQUIRE(second != 0);
    std::string inner = drive(second);
    std::string innerTarget = outer + "\\deeper";
    wc::SubstDrive chained(inner.c_str(), innerTarget.c_str());
    REQUIRE(chained.ok());
    CHECK_EQ_STR(text(resolveDrive(inner.c_str())), innerTarget);
}

TEST_CASE(converter_uses_the_systems_name_and_drives) {
    PathConverter converter;
    std::string host = wc::computerName(CP_OEMCP);
    REQUIRE(!host.empty());
    CHECK_EQ_STR(text(localComputerName()), host);

    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    std::string name = drive(letter);
    wc::SubstDrive subst(name.c_str(), "C:\\windows");
    REQUIRE(subst.ok());

    converter.setEnumerator(Owned<ShareEnumerator>(
        new FixedShares({{"WIN", "C:\\WINDOWS"}, {"SYS", "c:\\windows\\system32"}})));
    Profile profile("Clipboard", -1);
    profile.pattern = "\\\\$1";
    CHECK_EQ_STR(text(profile.computerName), host);

    SharedString result;
    CHECK(converter.convert((name + "\\system32").c_str(), "drivers", profile, "\r\n", result));
    CHECK(converter.convert((name + "\\").c_str(), "win.ini", profile, "\r\n", result));
    CHECK(!converter.convert("D:\\elsewhere", "x", profile, "\r\n", result));
    CHECK_EQ_STR(text(result), "\\\\" + host + "\\SYS\\drivers\r\n\\\\" + host + "\\WIN\\win.ini");
}

TEST_CASE(clipboard_gets_every_format) {
    struct Row {
        const char* label;
        std::string oem;
    } rows[] = {
        {"plain", "\\\\HOST\\DATA\\MAY.DOC"},
        {"OEM letters", "\\\\HOST\\DATA\\caf\x82\\\x9A.txt"},
        {"lines", "\\\\HOST\\DATA\\A\r\n\\\\HOST\\DATA\\B"},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        CHECK_EQ_INT(CopyToClipboard(row.oem.c_str()), 1);
        std::string oem, ansi;
        std::wstring wide;
        CHECK(wc::clipboardBytes(CF_OEMTEXT, &oem));
        CHECK(wc::clipboardBytes(CF_TEXT, &ansi));
        CHECK(wc::clipboardWide(&wide));
        std::string expectedAnsi(row.oem);
        OemToCharBuffA(row.oem.data(), &expectedAnsi[0], static_cast<DWORD>(row.oem.size()));
        CHECK_EQ_STR(oem, row.oem);
        CHECK_EQ_STR(ansi, expectedAnsi);
        CHECK_EQ_WSTR(wide, oemToWide(row.oem));
    }
}

TEST_CASE(clipboard_left_alone_for_nothing) {
    REQUIRE(wc::setClipboardBytes(CF_TEXT, "before"));
    CHECK_EQ_INT(CopyToClipboard(""), 1);
    CHECK_EQ_INT(CopyToClipboard(nullptr), 1);
    std::string ansi;
    CHECK(wc::clipboardBytes(CF_TEXT, &ansi));
    CHECK_EQ_STR(ansi, "before");
}
// The system lets a second opening with no window through to the same owner, so the holder is
// another thread with a window of its own.
TEST_CASE(clipboard_busy) {
    REQUIRE(wc::setClipboardBytes(CF_TEXT, "before"));
    wc::ClipboardHolder holder;
    REQUIRE(holder.holding());
    CHECK_EQ_INT(CopyToClipboard("X"), 0);
    holder.letGo();
    std::string ansi;
    CHECK(wc::clipboardBytes(CF_TEXT, &ansi));
    CHECK_EQ_STR(ansi, "before");
}

// On the Win9x family the text goes out as OEM and ANSI; the system may make the rest.
CHILD_CASE(clipboard_on_win9x_child) {
    REQUIRE(wc::platformId() == VER_PLATFORM_WIN32_WINDOWS);
    std::string text = "\\\\HOST\\caf\x82";
    CHECK_EQ_INT(CopyToClipboard(text.c_str()), 1);
    std::string oem, ansi;
    CHECK(wc::clipboardBytes(CF_OEMTEXT, &oem));
    CHECK(wc::clipboardBytes(CF_TEXT, &ansi));
    std::string expectedAnsi(text);
    OemToCharBuffA(text.data(), &expectedAnsi[0], static_cast<DWORD>(text.size()));
    CHECK_EQ_STR(oem, text);
    CHECK_EQ_STR(ansi, expectedAnsi);
}

TEST_CASE(clipboard_on_win9x) {
    CHECK_EQ_INT(wc::runSelfInWin9xMode("clipboard_on_win9x_child"), 0);
}
