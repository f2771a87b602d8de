// The system's libraries come from the system folder alone, on the real Ravelin.dll and
// Ravelin3.dll under Wine: with a planted mpr.dll and netapi32.dll beside the host, beside the
// plug-in and in the current folder, the commands still meet the system folder's (our doubles,
// where Windows keeps the real ones: the listing's share comes from the netapi32 double) and the
// planted library is never loaded.
#include "core/owners.h"
#include "support/plugin_session.h"
#include "support/wide_session.h"
#include "support/wine_check.h"

#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\Ravelin System Library Tests\\Plugins";
const char kPlantedVariable[] = "RAVELIN_PLANTED_LOADED";
const char* const kPlantedNames[] = {"mpr.dll", "netapi32.dll"};

std::string planted() {
    char path[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA(kPlantedVariable, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

// A planted copy of each name in the folder.
void plant(const std::wstring& folder) {
    for (const char* name : kPlantedNames)
        REQUIRE(CopyFileW(fromUtf8(wc::besideExe("Planted.dll")).c_str(),
                          (folder + L"\\" + fromUtf8(name)).c_str(), FALSE));
}
void plant(const std::string& folder) { plant(fromUtf8(folder)); }

CHILD_CASE(planted_libraries_child) {
    // The child stands in the planted current folder, a planted copy beside it.
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    for (const char* name : kPlantedNames) {
        REQUIRE(GetFileAttributesA((std::string(current) + "\\" + name).c_str()) !=
                INVALID_FILE_ATTRIBUTES);
        REQUIRE(GetFileAttributesA(wc::besideExe(name).c_str()) != INVALID_FILE_ATTRIBUTES);
    }
    // Nothing holds the doubles loaded, so each command loads them afresh: a library of that
    // name already loaded would be taken whatever the search. The listing comes from the script.
    REQUIRE(!GetModuleHandleA("mpr") && !GetModuleHandleA("netapi32"));
    REQUIRE(planted().empty());
    {
        SCOPE("%s", "Ravelin.dll");
        // The network listing alone; the plug-in's own folder has a planted copy too.
        PluginSession session(kRoot, "", "---010");
        plant(session.folder);
        session.convert(panel("C:\\windows", {"win.ini"}), 0);
        CHECK(session.host->messageBoxes.empty());
        CHECK_EQ_STR(clipboard(), unc("WIN\\win.ini"));
        CHECK_EQ_STR(planted(), "");
    }
    {
        SCOPE("%s", "Ravelin3.dll");
        WideSession session("", "---010-");
        plant(session.folder);
        session.convert(widePanel(L"C:\\windows", {L"win.ini"}), 0);
        CHECK(session.boxes().empty());
        CHECK_EQ_STR(utf8(clipboardText()), utf8(uncWide(L"WIN\\win.ini")));
        CHECK_EQ_STR(planted(), "");
    }
}

TEST_CASE(planted_libraries_are_never_loaded) {
    std::string host = wc::makeTempDir();
    std::string current = wc::makeTempDir();
    REQUIRE(!host.empty() && !current.empty());
    plant(host);
    plant(current);
    // The listing's share, read by the netapi32 double of the system folder at each load.
    const std::string script = current + "\\shares.txt";
    REQUIRE(wc::writeFile(script, "WIN|0|C:\\windows\n"));
    CHECK_EQ_INT(wc::runCopyOfSelfIn(host, "planted_libraries_child",
                                     {"Ravelin.dll", "RavelinEng.lng", "RavelinRus.lng",
                                      "Planted.dll", "Ravelin3\\Ravelin3.dll"},
                                     {{"RAVELIN_NETAPI_SHARES", script}}, current),
                 0);
}

// The planted library is what the child takes it for: loaded by its path, it says so.
TEST_CASE(a_planted_library_says_it_was_loaded) {
    REQUIRE(planted().empty());
    UniqueLibrary library(LoadLibraryA(wc::besideExe("Planted.dll").c_str()));
    REQUIRE(library);
    CHECK(planted().find("Planted.dll") != std::string::npos);
    SetEnvironmentVariableA(kPlantedVariable, nullptr);
}

}  // namespace
