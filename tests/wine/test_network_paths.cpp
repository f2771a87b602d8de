// Paths that are on the network already, end to end on the real Ravelin.dll under Wine: UNC
// folders and SUBST drives onto UNC targets as Wine itself has them; mapped drives through our
// mpr double (Wine's provider knows none); Wine's own provider and no provider at all in child
// processes; the administrative share on Wine's fixed drive C:.
#include "../common/dialog_cases.h"
#include "support/held_net_double.h"
#include "support/mpr_double.h"
#include "support/plugin_session.h"
#include "support/wine_check.h"

#include <objbase.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\Ravelin Network Tests\\Plugins";
// Wine's own mpr.dll in the system folder for a child's run, in place of our double (wine-run
// keeps Wine's file beside it as mpr.dll.wine). Put back however the case ends, and by wine-run,
// which puts the doubles in place, before the next program.
struct MprDoubleAside {
    MprDoubleAside() {
        char folder[MAX_PATH] = {};
        UINT length = GetSystemDirectoryA(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return;
        path = std::string(folder) + "\\mpr.dll";
        aside = MoveFileExA(path.c_str(), (path + ".aside").c_str(), MOVEFILE_REPLACE_EXISTING) &&
                CopyFileA((path + ".wine").c_str(), path.c_str(), FALSE);
    }
    ~MprDoubleAside() {
        if (aside) MoveFileExA((path + ".aside").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    std::string path;
    bool aside = false;
};

// Our mpr double, held for the case so that its drives outlive the plug-in's loading of it.
struct Provider {
    Provider() : module(LoadLibraryA("mpr")) {
        control = mprDouble();
        if (control) control.reset();
    }
    ~Provider() {
        if (control) control.reset();
    }
    bool ours() const { return static_cast<bool>(control); }
    void connect(const char* drive, const char* remote) {
        if (control) control.connect(drive, remote);
    }
    void fail(const char* drive, DWORD error) {
        if (control) control.fail(drive, error);
    }
    std::string calls() const { return control.calls(); }
    UniqueLibrary module;
    MprDouble control;
};

class Session : public PluginSession {
public:
    explicit Session(const std::string& configXml = "", const char* options = "")
        : PluginSession(kRoot, configXml, options) {}

    void convert(const std::string& curDir, const std::vector<std::string>& selected,
                 int menuAnswer = 0, std::vector<int> boxAnswers = {}) {
        PanelSetup view = panel(curDir, selected);
        // Nothing selected: the cursor on "..", the folder itself.
        if (selected.empty()) {
            view.items.push_back({"other.txt", false, 0});
            view.cursor = "..";
        }
        PluginSession::convert(view, menuAnswer, boxAnswers);
    }
    std::vector<std::string> box(int line) const { return PluginSession::box({message(line)}); }
    // The same with why the last item did not convert.
    std::vector<std::string> box(int line, const std::string& why) const {
        return PluginSession::box({message(line), why});
    }
};

const char kUrlProfiles[] =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<profiles computerName='NOT-USED'>\n"
    " <profile name='URL' resultTo='Clipboard' QuoteSpaces='false' pattern='file://$1'>\n"
    "  <replace what='\\' to='/'/><replace what=' ' to='%20'/>\n"
    " </profile>\n"
    " <profile name='Quoted' resultTo='CommandLine' QuoteSpaces='true' pattern='\\\\$1'/>\n"
    "</profiles>\n";

// Whatever the provider: a folder below a local share converts as ever, and so does the network
// folder when one is given.
void checkLocalAndNetworkFolders(const char* networkFolder) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    Session session;
    session.convert("C:\\windows", {"win.ini"});
    CHECK(session.boxes().empty());
    CHECK_EQ_STR(clipboard(), unc("WIN\\win.ini"));
    if (!networkFolder) return;
    session.convert(networkFolder, {"a.txt"});
    CHECK_EQ_STR(clipboard(), "\\\\FILESERVER\\TEAM\\a.txt");
}

}  // namespace

// The double answers as Wine's provider does for drives it does not know, and as the calls are
// documented for the ones it was given.
TEST_CASE(the_provider_double_answers_as_documented) {
    Provider provider;
    REQUIRE(provider.ours());
    typedef void (*AnyFunction)();
    WNetGetUniversalNameAFn universal = reinterpret_cast<WNetGetUniversalNameAFn>(
        reinterpret_cast<AnyFunction>(GetProcAddress(provider.module.get(), "WNetGetUniversalNameA")));
    WNetGetConnectionAFn connection = reinterpret_cast<WNetGetConnectionAFn>(
        reinterpret_cast<AnyFunction>(GetProcAddress(provider.module.get(), "WNetGetConnectionA")));
    REQUIRE(universal && connection);
    provider.connect("Z:", "\\\\FILESERVER\\TEAM");
    char buffer[300] = {};
    DWORD size = sizeof(buffer);
    CHECK_EQ_INT(universal("C:\\", 1, buffer, &size), 2250);
    CHECK_EQ_INT(connection("C:", buffer, &size), 2250);
    CHECK_EQ_INT(universal("Z:\\Docs", 1, buffer, &size), 0);
    CHECK_EQ_STR(*reinterpret_cast<char**>(buffer), "\\\\FILESERVER\\TEAM\\Docs");
    size = 8;
    CHECK_EQ_INT(universal("Z:\\Docs", 1, buffer, &size), 234);
    CHECK_EQ_INT(size, sizeof(char*) + 23);  // the record, the text and its terminator
    size = 4;
    CHECK_EQ_INT(connection("Z:", buffer, &size), 234);
    CHECK_EQ_INT(size, 18);  // 17 characters and the terminator
    CHECK_EQ_INT(connection("Z:", buffer, &size), 0);
    CHECK_EQ_STR(buffer, "\\\\FILESERVER\\TEAM");
    CHECK_EQ_INT(connection("LPT1", buffer, &size), 1200);
    provider.fail("Z:", 1201);
    CHECK_EQ_INT(connection("Z:", buffer, &size), 1201);
    CHECK_EQ_STR(provider.calls(),
                 "WNetGetUniversalNameA(C:\\)\nWNetGetConnectionA(C:)\n"
                 "WNetGetUniversalNameA(Z:\\Docs)\nWNetGetUniversalNameA(Z:\\Docs)\n"
                 "WNetGetConnectionA(Z:)\nWNetGetConnectionA(Z:)\nWNetGetConnectionA(LPT1)\n"
                 "WNetGetConnectionA(Z:)\n");
}

TEST_CASE(unc_folders_pass_through_unchanged) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    Provider provider;
    Session session;
    struct Row {
        const char* folder;
        std::vector<std::string> selected;
        const char* expected;
    } rows[] = {
        {"\\\\FILESERVER\\TEAM", {"Plan.doc", "Budget.xls"},
         "\\\\FILESERVER\\TEAM\\Plan.doc\r\n\\\\FILESERVER\\TEAM\\Budget.xls"},
        {"\\\\FILESERVER\\TEAM\\", {"Plan.doc"}, "\\\\FILESERVER\\TEAM\\Plan.doc"},
        {"\\\\FILESERVER\\TEAM\\Projects\\2024", {}, "\\\\FILESERVER\\TEAM\\Projects\\2024\\"},
        {"\\\\FILESERVER\\TEAM\\", {}, "\\\\FILESERVER\\TEAM\\"},
        {"\\\\fileserver\\Team\\a b", {"c d.txt"}, "\\\\fileserver\\Team\\a b\\c d.txt"},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.folder);
        session.convert(row.folder, row.selected);
        CHECK(session.boxes().empty());
        CHECK_EQ_STR(clipboard(CF_OEMTEXT), row.expected);
        CHECK_EQ_STR(clipboard(CF_TEXT), row.expected);
    }
    // Neither the provider nor the share listing is asked about them.
    CHECK_EQ_STR(provider.calls(), "");
    CHECK_EQ_INT(net.control.counters().listCalls, 0);

    // An OEM letter of the folder arrives in each format's own code page.
    std::string folder = ansiToOem("\\\\SERVEUR\\DONN\xC9" "ES");
    session.convert(folder, {"a.txt"});
    checkClipboard(folder + "\\a.txt", "\\\\SERVEUR\\DONN\xC9" "ES\\a.txt",
                   L"\\\\SERVEUR\\DONN\u00C9ES\\a.txt");
}

TEST_CASE(device_paths_keep_the_not_local_box) {
    Session session;
    for (const char* folder : {"\\\\?\\C:\\windows", "\\\\.\\PIPE", "\\\\?\\UNC\\SRV\\SHARE"}) {
        SCOPE("%s", folder);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        session.convert(folder, {"a.txt"});
        checkBoxes(session.boxes(), {session.box(21)});
        CHECK_EQ_STR(clipboard(), "old");
    }
}

TEST_CASE(subst_drive_onto_a_unc_target_as_wine_defines_it) {
    Provider provider;
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    std::string drive = std::string(1, letter) + ":";
    for (const char* target :
         {"\\??\\UNC\\FILESERVER\\TEAM\\Projects", "\\??\\UNC\\FILESERVER\\TEAM\\"}) {
        SCOPE("%s", target);
        wc::SubstDrive subst(drive.c_str(), target);
        REQUIRE(subst.ok());
        CHECK_EQ_STR(wc::queryDrive(drive.c_str()), target);
        std::string shared = std::string("\\\\") + (target + 8);  // "\\FILESERVER\TEAM\..."
        if (shared.back() != '\\') shared += '\\';
        Session session;
        session.convert(drive + "\\2024", {"Budget.xls"});
        CHECK(session.boxes().empty());
        CHECK_EQ_STR(clipboard(), shared + "2024\\Budget.xls");
        session.convert(drive + "\\", {});
        CHECK_EQ_STR(clipboard(), shared);
        session.convert(drive + "\\2024", {"Budget.xls"}, 1);
        CHECK_EQ_STR(session.host->commandLine, shared + "2024\\Budget.xls");
    }
    CHECK_EQ_STR(provider.calls(), "");
}

TEST_CASE(mapped_drives_through_the_provider_double) {
    Provider provider;
    REQUIRE(provider.ours());
    HeldNetDouble net;
    net.add(L"ZROOT", L"Z:\\");  // a local share never stands in for a mapped drive
    provider.connect("Z:", "\\\\FILESERVER\\TEAM");
    provider.connect("Y:", "\\\\FILESERVER\\ARCHIVE\\");
    Session session;
    struct Row {
        const char* folder;
        std::vector<std::string> selected;
        const char* expected;
    } rows[] = {
        {"Z:\\", {"Plan.doc"}, "\\\\FILESERVER\\TEAM\\Plan.doc"},
        {"Z:\\", {}, "\\\\FILESERVER\\TEAM\\"},
        {"Z:\\Projects\\2024", {"Budget.xls", "Plan.doc"},
         "\\\\FILESERVER\\TEAM\\Projects\\2024\\Budget.xls\r\n"
         "\\\\FILESERVER\\TEAM\\Projects\\2024\\Plan.doc"},
        {"Z:\\Projects\\2024", {}, "\\\\FILESERVER\\TEAM\\Projects\\2024\\"},
        {"Y:\\1999", {"old.txt"}, "\\\\FILESERVER\\ARCHIVE\\1999\\old.txt"},
        {"Y:\\", {}, "\\\\FILESERVER\\ARCHIVE\\"},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.folder);
        session.convert(row.folder, row.selected);
        CHECK(session.boxes().empty());
        CHECK_EQ_STR(clipboard(), row.expected);
    }
    CHECK_EQ_INT(net.control.counters().listCalls, 0);
    std::string calls = provider.calls();
    CHECK(calls.find("WNetGetUniversalNameA(Z:\\)\n") == 0);
    CHECK(calls.find("WNetGetConnectionA") == std::string::npos);
}

TEST_CASE(non_ascii_server_and_share_in_every_format) {
    Provider provider;
    REQUIRE(provider.ours());
    // "\\SERVEUR\DONNÉES" as the provider answers, in the ANSI code page (1252 here).
    provider.connect("Z:", "\\\\SERVEUR\\DONN\xC9" "ES");
    Session session;
    session.convert("Z:\\Caf" + ansiToOem("\xE9"), {"a.txt"});
    CHECK(session.boxes().empty());
    checkClipboard(ansiToOem("\\\\SERVEUR\\DONN\xC9" "ES\\Caf\xE9\\a.txt"),
                   "\\\\SERVEUR\\DONN\xC9" "ES\\Caf\xE9\\a.txt",
                   L"\\\\SERVEUR\\DONN\u00C9ES\\Caf\u00E9\\a.txt");
}

TEST_CASE(a_drive_whose_connection_cannot_be_had) {
    Provider provider;
    REQUIRE(provider.ours());
    provider.connect("Z:", "\\\\FILESERVER\\TEAM");
    Session session;
    for (DWORD error : {1201u /* remembered, not connected */, 1208u /* the network's own */}) {
        SCOPE("error %lu", static_cast<unsigned long>(error));
        provider.fail("Z:", error);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        session.convert("Z:\\Docs", {"a.txt", "b.txt"}, 0, {0});
        const std::string why = session.reason(29, "Z:\\Docs");
        checkBoxes(session.boxes(),
                   {session.question("Z:\\Docs\\a.txt", why), session.box(20, why)});
        CHECK_EQ_STR(clipboard(), "old");
        session.convert("Z:\\Docs", {});
        checkBoxes(session.boxes(), {session.box(20, why)});
    }
}

TEST_CASE(drives_the_provider_does_not_know_go_the_usual_way) {
    Provider provider;
    REQUIRE(provider.ours());
    checkLocalAndNetworkFolders(nullptr);
    CHECK_EQ_STR(provider.calls(), "WNetGetUniversalNameA(C:\\)\n");
}

TEST_CASE(subst_drive_onto_a_mapped_drives_folder) {
    Provider provider;
    REQUIRE(provider.ours());
    provider.connect("Z:", "\\\\FILESERVER\\TEAM");
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    std::string drive = std::string(1, letter) + ":";
    wc::SubstDrive subst(drive.c_str(), "Z:\\Projects");
    REQUIRE(subst.ok());
    CHECK_EQ_STR(wc::queryDrive(drive.c_str()), "\\??\\Z:\\Projects");
    Session session;
    session.convert(drive + "\\2024", {"Budget.xls"});
    CHECK(session.boxes().empty());
    CHECK_EQ_STR(clipboard(), "\\\\FILESERVER\\TEAM\\Projects\\2024\\Budget.xls");
    CHECK_EQ_STR(provider.calls(), "WNetGetUniversalNameA(Z:\\)\n");
}

TEST_CASE(file_profiles_write_network_paths_by_their_rules) {
    Provider provider;
    REQUIRE(provider.ours());
    provider.connect("Z:", "\\\\FILESERVER\\TEAM");
    Session session(kUrlProfiles);
    session.convert("Z:\\My Docs", {"a b.txt"}, 3);
    CHECK_EQ_STR(clipboard(), "file://FILESERVER/TEAM/My%20Docs/a%20b.txt");
    session.convert("\\\\SRV\\SHARE\\My Docs", {"a b.txt", "c.txt"}, 4);
    CHECK_EQ_STR(session.host->commandLine,
                 "\"\\\\SRV\\SHARE\\My Docs\\a b.txt\" \"\\\\SRV\\SHARE\\My Docs\\c.txt\"");
    CHECK(session.boxes().empty());
}

TEST_CASE(the_administrative_share_on_wines_fixed_drive) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    CHECK_EQ_INT(GetDriveTypeA("C:\\"), DRIVE_FIXED);
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    std::string none = std::string(1, letter) + ":\\";
    CHECK_EQ_INT(GetDriveTypeA(none.c_str()), DRIVE_NO_ROOT_DIR);
    struct Row {
        const char* label;
        const char* options;
        std::string folder;
        std::vector<std::string> selected;
        std::string expected;  // "": the box of message 20
        std::string why = "";  // that box's reason: no share's name, the nearest one's
    } rows[] = {
        {"on, no share fits", "------1", "C:\\users", {"Public"}, unc("C$\\users\\Public")},
        {"on, the share still wins", "------1", "C:\\windows", {"win.ini"}, unc("WIN\\win.ini")},
        {"on, the root", "------1", "C:\\", {}, unc("C$\\")},
        {"on, a letter with no drive", "------1", none + "x", {"a.txt"}, "", ""},
        // C:\users and C:\windows have only the drive in common: no share is named.
        {"off, no share fits", "------0", "C:\\users", {"Public"}, "", ""},
        {"off by default", "", "C:\\users", {"Public"}, "", ""},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        Session session("", row.options);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        session.convert(row.folder, row.selected);
        if (row.expected.empty()) {
            const std::string why = row.why.empty()
                                        ? session.noShare(row.folder)
                                        : session.noShare(row.folder, "WIN", "C:\\windows");
            checkBoxes(session.boxes(), {session.box(20, why)});
            CHECK_EQ_STR(clipboard(), "old");
        } else {
            CHECK(session.boxes().empty());
            CHECK_EQ_STR(clipboard(), row.expected);
        }
    }
    // Through the dialog: its new box, then OK; from the next command on.
    Session session;
    session.host->queueAnswer(dialogcases::kOk, {4});
    CHECK_EQ_INT(session.host->configure(0), 1);
    REQUIRE(session.host->dialogs.size() == 1);
    CHECK_EQ_STR(session.host->dialogs[0].items[4].Data, session.message(22));
    CHECK_EQ_STR(session.message(22), "Use the drive's &administrative share when no share fits");
    session.convert("C:\\users", {"Public"});
    CHECK_EQ_STR(clipboard(), unc("C$\\users\\Public"));
}

CHILD_CASE(wines_own_provider_child) {
    // Wine's provider answers "not connected" for every letter: each drive is local.
    DynamicLibrary mpr("mpr.dll");
    REQUIRE(mpr.loaded());
    CHECK(!mprDouble());
    WNetGetConnectionAFn connection = mpr.function<WNetGetConnectionAFn>("WNetGetConnectionA");
    REQUIRE(connection != nullptr);
    char remote[260] = {};
    DWORD length = sizeof(remote);
    CHECK_EQ_INT(connection("C:", remote, &length), 2250);
    WNetGetUniversalNameAFn universal =
        mpr.function<WNetGetUniversalNameAFn>("WNetGetUniversalNameA");
    REQUIRE(universal != nullptr);
    length = sizeof(remote);
    CHECK_EQ_INT(universal("C:\\", 1, remote, &length), 2250);
    checkLocalAndNetworkFolders("\\\\FILESERVER\\TEAM");
}

TEST_CASE(wines_own_provider) {
    // With Wine's own mpr.dll in the system folder this program meets Wine's provider.
    MprDoubleAside aside;
    REQUIRE(aside.aside);
    CHECK_EQ_INT(wc::runSelf("wines_own_provider_child"), 0);
}

// Answers every request for one class with "not available", registered for this process
// while it lives: a class that cannot be loaded in the process is not served by a surrogate.
class NoServer : public IClassFactory {
public:
    explicit NoServer(const wchar_t* progId) {
        if (SUCCEEDED(CLSIDFromProgID(progId, &clsid)))
            registered = SUCCEEDED(CoRegisterClassObject(clsid, this, CLSCTX_LOCAL_SERVER,
                                                         REGCLS_MULTIPLEUSE, &cookie));
    }
    ~NoServer() {
        if (registered) CoRevokeClassObject(cookie);
    }
    NoServer(const NoServer&) = delete;
    NoServer& operator=(const NoServer&) = delete;
    bool ok() const { return registered; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** object) override {
        *object = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    ComInitialization com;  // first: COM is up before the class is registered, down after
    CLSID clsid = {};
    DWORD cookie = 0;
    bool registered = false;
};

CHILD_CASE(no_provider_child) {
    REQUIRE(LoadLibraryA("mpr") == nullptr);
    // Without mpr Wine's XML component cannot load here either (wininet needs mpr); COM would
    // serve it from a surrogate process that outlives the test.
    NoServer noXml(L"Msxml.DOMDocument");
    REQUIRE(noXml.ok());
    checkLocalAndNetworkFolders("\\\\FILESERVER\\TEAM\\");
}

TEST_CASE(no_provider_at_all) {
    // Our mpr.dll refuses to load there, so LoadLibraryA("mpr") fails as without one.
    CHECK_EQ_INT(wc::runSelf("no_provider_child", {{"RAVELIN_MPR_REFUSE", "1"}}), 0);
}

CHILD_CASE(win9x_child) {
    REQUIRE(wc::platformId() == VER_PLATFORM_WIN32_WINDOWS);
    Provider provider;
    REQUIRE(provider.ours());
    provider.connect("Z:", "\\\\FILESERVER\\TEAM\\");
    Session session;
    session.convert("Z:\\Docs", {"a.txt"});
    CHECK(session.boxes().empty());
    CHECK_EQ_STR(clipboard(CF_OEMTEXT), "\\\\FILESERVER\\TEAM\\Docs\\a.txt");
    // Windows 9x names no universal names: only the drive's connection is asked.
    CHECK_EQ_STR(provider.calls(), "WNetGetConnectionA(Z:)\n");
}

TEST_CASE(win9x_asks_for_the_connection) { CHECK_EQ_INT(wc::runSelfInWin9xMode("win9x_child"), 0); }
