// The shares of one command on the real Ravelin.dll: read once whatever the number of items,
// every item of the folder matched against them as a search of its own would, a SUBST folder
// and the ".." step included.
#include "support/held_net_double.h"
#include "support/plugin_session.h"
#include "support/wine_check.h"

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\Ravelin Share Table Tests\\Plugins";
const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";

// The plug-in in a folder of its own, no config.xml, the options given.
class Session : public PluginSession {
public:
    explicit Session(const char* options) : PluginSession(kRoot, "", options) {}
    // One command with the clipboard profile; the clipboard's text after it.
    std::string convert(const PanelSetup& panel) {
        PluginSession::convert(panel, 0);
        return clipboard();
    }
};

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

TEST_CASE(one_listing_per_command_whatever_its_items) {
    HeldNetDouble net;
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
        CHECK_EQ_STR(session.convert(panel("C:\\windows", names)), joined(expected));
        CHECK(session.host->messageBoxes.empty());
        // The listing and its closing continuation, once for the command.
        CHECK_EQ_INT(net.control.counters().listCalls, 2);
        CHECK_EQ_INT(net.control.counters().liveBuffers, 0);
    }
}

TEST_CASE(registry_shares_serve_every_item_of_the_command) {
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
        CHECK_EQ_STR(session.convert(panel("C:\\windows", names)), joined(expected));
        CHECK(session.host->messageBoxes.empty());
    }
    wc::regDeleteValue(HKEY_LOCAL_MACHINE, kNtKey, "RavelinTableWin");
}

TEST_CASE(a_subst_folder_and_the_parent_step) {
    HeldNetDouble net;
    REQUIRE(net.control);
    net.add(L"WIN", L"C:\\windows");
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    const std::string drive = std::string(1, letter) + ":";
    wc::SubstDrive subst(drive.c_str(), "C:\\windows");
    REQUIRE(subst.ok());
    Session session("000010");
    CHECK_EQ_STR(session.convert(panel(drive + "\\system32", {"a.dll", "b.dll", "c.dll"})),
                 joined({unc("WIN\\system32\\a.dll"), unc("WIN\\system32\\b.dll"),
                         unc("WIN\\system32\\c.dll")}));

    // No selection, the cursor on "..": the folder itself.
    PanelSetup parent = panel(drive + "\\system32", {});
    parent.items.push_back({"x.dll", false, 0});
    CHECK_EQ_STR(session.convert(parent), unc("WIN\\system32\\"));
    CHECK(session.host->messageBoxes.empty());
}
