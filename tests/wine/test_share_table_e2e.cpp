// The shares of one command on the real Ravelin.dll: read once whatever the number of items,
// every item of the folder matched against them as a search of its own would, a SUBST folder
// and the ".." step included.
#include "host_double.h"
#include "support/netapi_double.h"
#include "support/wine_check.h"

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\Ravelin Share Table Tests\\Plugins";
const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
const char* const kOptionNames[6] = {"isHidden", "isSystem", "isFirstMatch",
                                     "enumXML",  "enumNet",  "enumReg"};

std::string computerName() {
    char name[64] = {};
    DWORD size = sizeof(name);
    if (!GetComputerNameA(name, &size)) return std::string();
    CharToOemBuffA(name, name, size);
    return name;
}

std::string unc(const std::string& rest) { return "\\\\" + computerName() + "\\" + rest; }

// Our netapi32 double, held so that its shares outlive the plug-in's loading of it.
struct NetShares {
    NetShares() {
        module = LoadLibraryA("netapi32");
        control = netDouble();
        if (control) control.reset();
    }
    ~NetShares() {
        if (control) control.reset();
        if (module) FreeLibrary(module);
    }
    void add(const wchar_t* name, const wchar_t* path) {
        if (control) control.addShare(name, 0, path);
    }
    HMODULE module;
    NetDouble control;
};

// The plug-in in a folder of its own, no config.xml, the options given.
class Session {
public:
    explicit Session(const char* options) : folder(wc::makeTempDir()) {
        for (const char* file : {"Ravelin.dll", "RavelinEng.lng", "RavelinRus.lng"})
            CHECK(CopyFileA(wc::besideExe(file).c_str(), (folder + "\\" + file).c_str(), FALSE));
        clearStoredOptions(kRoot);
        for (int i = 0; i < 6; ++i) writeStoredOption(kRoot, kOptionNames[i], options[i] - '0');
        host.reset(new HostDouble(makePluginModule(folder + "\\Ravelin.dll")));
        host->setRootKey(kRoot);
        started = host->load();
        CHECK(started);
    }
    ~Session() {
        if (started) host->exitFar();
        host->unload();
        clearStoredOptions(kRoot);
    }
    // One command with the clipboard profile; the clipboard's text after it.
    std::string convert(const PanelSetup& panel) {
        host->clearRecords();
        host->setPanel(panel);
        host->queueAnswer(0);
        host->openPlugin(1, 0);
        std::string bytes;
        wc::clipboardBytes(CF_OEMTEXT, &bytes);
        return bytes;
    }

    std::string folder;
    std::unique_ptr<HostDouble> host;
    bool started = false;
};

PanelSetup selection(const std::string& curDir, const std::vector<std::string>& names) {
    PanelSetup panel;
    panel.curDir = curDir;
    for (const std::string& name : names) panel.items.push_back({name, true, 0});
    return panel;
}

std::vector<std::string> manyNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("file" + std::to_string(i) + ".txt");
    names.push_back("system32");  // a share of its own, below the folder
    return names;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

}  // namespace

TEST_CASE(oneListingPerCommandWhateverItsItems) {
    NetShares net;
    REQUIRE(net.control);
    net.add(L"WIN", L"C:\\windows");
    net.add(L"SYS", L"C:\\windows\\system32");
    Session session("000010");
    for (int count : {0, 49}) {
        SCOPE("%d items and system32", count);
        std::vector<std::string> names = manyNames(count);
        std::vector<std::string> expected;
        for (const std::string& name : names)
            expected.push_back(name == "system32" ? unc("SYS") : unc("WIN\\" + name));
        net.control.reset();
        net.add(L"WIN", L"C:\\windows");
        net.add(L"SYS", L"C:\\windows\\system32");
        CHECK_EQ_STR(session.convert(selection("C:\\windows", names)), joined(expected));
        CHECK(session.host->messageBoxes.empty());
        // The listing and its closing continuation, once for the command.
        CHECK_EQ_INT(net.control.counters().listCalls, 2);
        CHECK_EQ_INT(net.control.counters().liveBuffers, 0);
    }
}

TEST_CASE(registrySharesServeEveryItemOfTheCommand) {
    std::string data;
    for (const char* line : {"CSCFlags=0", "MaxUses=4294967295", "Path=C:\\windows",
                             "Permissions=0", "Type=0"})
        data += std::string(line) + '\0';
    data += '\0';
    REQUIRE(wc::regSetValue(HKEY_LOCAL_MACHINE, kNtKey, "RavelinTableWin", REG_MULTI_SZ,
                            data.data(), static_cast<DWORD>(data.size())));
    {
        Session session("000001");
        std::vector<std::string> names = manyNames(30);
        names.pop_back();
        std::vector<std::string> expected;
        for (const std::string& name : names) expected.push_back(unc("RavelinTableWin\\" + name));
        CHECK_EQ_STR(session.convert(selection("C:\\windows", names)), joined(expected));
        CHECK(session.host->messageBoxes.empty());
    }
    wc::regDeleteValue(HKEY_LOCAL_MACHINE, kNtKey, "RavelinTableWin");
}

TEST_CASE(aSubstFolderAndTheParentStep) {
    NetShares net;
    REQUIRE(net.control);
    net.add(L"WIN", L"C:\\windows");
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    const std::string drive = std::string(1, letter) + ":";
    wc::SubstDrive subst(drive.c_str(), "C:\\windows");
    REQUIRE(subst.ok());
    Session session("000010");
    CHECK_EQ_STR(session.convert(selection(drive + "\\system32", {"a.dll", "b.dll", "c.dll"})),
                 joined({unc("WIN\\system32\\a.dll"), unc("WIN\\system32\\b.dll"),
                         unc("WIN\\system32\\c.dll")}));

    // No selection, the cursor on "..": the folder itself.
    PanelSetup parent = selection(drive + "\\system32", {});
    parent.items.push_back({"x.dll", false, 0});
    CHECK_EQ_STR(session.convert(parent), unc("WIN\\system32\\"));
    CHECK(session.host->messageBoxes.empty());
}
