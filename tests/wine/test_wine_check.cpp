// The helpers of the check framework do to the Wine machine what the other tests rely on.
#include "support/wine_check.h"

#include <string>

namespace {

// The parent key, Software\Ravelin Tests, belongs to this test as well and is deleted as a whole
// at its end.
const char* const kScratchKey = "Software\\Ravelin Tests\\wine_check";

}  // namespace

TEST_CASE(escape_shows_bytes_unambiguously) {
    struct Row {
        std::string bytes;
        const char* shown;
    };
    // Bytes with a NUL inside need the explicit length, since the plain constructor would stop
    // there. Hex escapes always have two digits, so the last row shows \x00 followed by the letter
    // b.
    const Row rows[] = {
        {"plain", "\"plain\""},
        {"a\\b\"c", "\"a\\\\b\\\"c\""},
        {"\r\n\t", "\"\\r\\n\\t\""},
        {std::string("\x80\xFF\x01", 3), "\"\\x80\\xFF\\x01\""},
        {std::string("a\0b", 3), "\"a\\x00b\""},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.shown);
        CHECK_EQ_STR(wc::escape(row.bytes), row.shown);
    }
    CHECK_EQ_STR(wc::escape(std::wstring(L"\u0416x")), "L\"\\u0416x\"");
}

TEST_CASE(registry_values_round_trip_and_trees_go) {
    // Must succeed when the key is not there too, as on a first run, and otherwise removes what an
    // interrupted run left.
    REQUIRE(wc::regDeleteTree(HKEY_CURRENT_USER, kScratchKey));
    // Neither this key nor its parents exist yet, so writing the number also shows that missing
    // levels are created.
    std::string sub = std::string(kScratchKey) + "\\deeper\\still";
    REQUIRE(wc::regSetDword(HKEY_CURRENT_USER, sub.c_str(), "number", 7));
    REQUIRE(wc::regSetString(HKEY_CURRENT_USER, kScratchKey, "text", "abcd"));
    DWORD value = 0, type = 0;
    CHECK(wc::regGetDword(HKEY_CURRENT_USER, sub.c_str(), "number", &value, &type));
    CHECK_EQ_INT(value, 7);
    CHECK_EQ_INT(type, REG_DWORD);
    std::string data;
    CHECK(wc::regGetValue(HKEY_CURRENT_USER, kScratchKey, "text", &data, &type));
    // REG_SZ data comes back with its terminator: four letters and a NUL make five bytes. That is
    // also why reading it as a DWORD is refused below.
    CHECK_EQ_STR(data, std::string("abcd", 5));
    CHECK_EQ_INT(type, REG_SZ);
    CHECK(!wc::regGetDword(HKEY_CURRENT_USER, kScratchKey, "text", &value));  // not 4 bytes
    CHECK(wc::regDeleteValue(HKEY_CURRENT_USER, kScratchKey, "text"));
    CHECK(!wc::regGetValue(HKEY_CURRENT_USER, kScratchKey, "text", &data));
    CHECK(wc::regDeleteTree(HKEY_CURRENT_USER, "Software\\Ravelin Tests"));
    CHECK(!wc::regKeyExists(HKEY_CURRENT_USER, kScratchKey));
}

TEST_CASE(subst_drives_come_and_go) {
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    std::string drive = std::string(1, letter) + ":";
    {
        // The drive exists only for the life of this object. The query after the block shows that
        // its destructor took the mapping away.
        wc::SubstDrive subst(drive.c_str(), "C:\\windows");
        REQUIRE(subst.ok());
        CHECK_EQ_STR(wc::queryDrive(drive.c_str()), "\\??\\C:\\windows");
    }
    CHECK_EQ_STR(wc::queryDrive(drive.c_str()), "");
}

TEST_CASE(clipboard_round_trip) {
    // Only the OEM format is put on the clipboard; Windows derives the Unicode and ANSI ones from
    // it. Once it is emptied, the derived formats must be gone as well.
    REQUIRE(wc::setClipboardBytes(CF_OEMTEXT, "C:\\a b\r\nx"));
    std::string bytes;
    CHECK(wc::clipboardBytes(CF_OEMTEXT, &bytes));
    CHECK_EQ_STR(bytes, "C:\\a b\r\nx");
    std::wstring wide;
    CHECK(wc::clipboardWide(&wide));  // made by the system from the OEM text
    CHECK_EQ_WSTR(wide, L"C:\\a b\r\nx");
    CHECK(wc::emptyClipboard());
    CHECK(!wc::clipboardHas(CF_OEMTEXT));
    CHECK(!wc::clipboardBytes(CF_TEXT, &bytes));
}

CHILD_CASE(win9x_child_sees_win9x) {
    CHECK_EQ_INT(wc::platformId(), VER_PLATFORM_WIN32_WINDOWS);
    CHECK_EQ_STR(wc::currentCase(), "win9x_child_sees_win9x");
}

CHILD_CASE(nt_child_sees_nt_and_its_environment) {
    CHECK_EQ_INT(wc::platformId(), VER_PLATFORM_WIN32_NT);
    char value[64] = "";
    GetEnvironmentVariableA("RAVELIN_CHILD_PROBE", value, sizeof(value));
    CHECK_EQ_STR(value, "42");
}

// The case children_in_nt_and_win9x_mode starts this one by name and expects the failure back as
// exit code 1.
CHILD_CASE(child_failing_on_purpose) { CHECK_EQ_INT(1, 2); }

CHILD_CASE(child_crashing_on_purpose) {
    // volatile keeps the compiler from dropping a write that has no visible effect, so the child
    // really does crash.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

TEST_CASE(children_in_nt_and_win9x_mode) {
    CHECK_EQ_INT(wc::platformId(), VER_PLATFORM_WIN32_NT);
    CHECK_EQ_INT(wc::runSelfInWin9xMode("win9x_child_sees_win9x"), 0);
    CHECK_EQ_INT(wc::runSelf("nt_child_sees_nt_and_its_environment",
                             {{"RAVELIN_CHILD_PROBE", "42"}}),
                 0);
    // The variable was meant for the child alone. Zero means it is not set in the parent, so later
    // children do not inherit it.
    CHECK_EQ_INT(GetEnvironmentVariableA("RAVELIN_CHILD_PROBE", nullptr, 0), 0);
    // A child's failures come back as its exit code.
    CHECK_EQ_INT(wc::runSelf("child_failing_on_purpose"), 1);
    CHECK_EQ_INT(wc::runSelf("child_crashing_on_purpose"), 1);  // reported as a failed case
    // Nothing of the Win9x run stays behind: neither the copy nor Wine's setting for it.
    std::string name = wc::exePath().substr(wc::exeDir().size() + 1);
    // The last four characters are ".exe", so tests.exe would have run as tests-win9x.exe. Wine
    // keeps settings per program name, hence the same name in the registry check.
    std::string copy = name.substr(0, name.size() - 4) + "-win9x.exe";
    CHECK(GetFileAttributesA(wc::besideExe(copy.c_str()).c_str()) == INVALID_FILE_ATTRIBUTES);
    CHECK(!wc::regKeyExists(HKEY_CURRENT_USER,
                            ("Software\\Wine\\AppDefaults\\" + copy).c_str()));
    std::string global;
    CHECK(!wc::regGetValue(HKEY_CURRENT_USER, "Software\\Wine", "Version", &global));
}
