// The real Ravelin.dll on a Japanese machine: OEM and ANSI code page 932, where a trail byte
// can be 0x5C. ctest runs this program with LC_ALL=ja_JP.UTF-8: Wine 8 takes a process's code
// pages from LC_ALL, even with no such Unix locale installed; LANG, a child's environment and
// the registry's Nls CodePage values leave them at 1252/437.
#include "support/held_net_double.h"
#include "support/plugin_session.h"
#include "support/wine_check.h"

#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\Ravelin Double Byte Tests\\Plugins";
const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";

// The characters in code page 932, as Python's cp932 codec encodes them.
#define HYO "\x95\x5C"                                 // 表, its trail byte a backslash
#define JI "\x8E\xA6"                                  // 示
#define FAIRU "\x83\x74\x83\x40\x83\x43\x83\x8B.txt"  // ファイル.txt, a trail byte 't'
#define KYOYU "\x8B\xA4\x97\x4C"                       // 共有

class Session : public PluginSession {
public:
    explicit Session(const char* options) : PluginSession(kRoot, "", options) {}
};

struct Row {
    const char* label;
    const char* folder;  // OEM, as the panel gives it
    const char* item;
    bool converted;
    std::string expected;  // OEM and ANSI alike in 932, after \\COMPUTER\ (empty: none)
    std::wstring wide;     // the same after \\COMPUTER\ in UTF-16
};

std::wstring uncWide(const std::wstring& rest) {
    return L"\\\\" + wc::computerNameWide() + L"\\" + rest;
}

void convertRows(const char* options, const std::vector<Row>& rows) {
    Session session(options);
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        REQUIRE(wc::setClipboardBytes(CF_TEXT, "before"));
        session.convert(panel(row.folder, {row.item}), 0);
        if (!row.converted) {
            CHECK_EQ_STR(clipboard(CF_TEXT), "before");
            CHECK_EQ_INT(session.host->messageBoxes.size(), 1);
            continue;
        }
        checkClipboard(unc(row.expected), unc(row.expected), uncWide(row.wide));
        CHECK(session.host->messageBoxes.empty());
    }
}

}  // namespace

TEST_CASE(shares_of_the_listing_in_code_page_932) {
    REQUIRE(GetACP() == 932 && GetOEMCP() == 932);
    HeldNetDouble net;
    REQUIRE(net.control);
    net.add(L"共有", L"C:\\共有");
    net.add(L"HYO", L"C:\\表");
    convertRows("000010",
                {{"a folder in a share", "C:\\" KYOYU "\\" HYO JI, FAIRU, true,
                  KYOYU "\\" HYO JI "\\" FAIRU, L"共有\\表示\\ファイル.txt"},
                 {"the share's folder ends in a trail byte", "C:\\" HYO, FAIRU, true,
                  "HYO\\" FAIRU, L"HYO\\ファイル.txt"},
                 {"a folder that only begins like the share", "C:\\" HYO JI, FAIRU, false, "",
                  L""}});
    CHECK_EQ_INT(net.control.counters().liveBuffers, 0);
}

TEST_CASE(network_folder_in_code_page_932) {
    REQUIRE(GetACP() == 932 && GetOEMCP() == 932);
    Session session("000000");
    session.convert(panel("\\\\SRV\\" HYO, {FAIRU}), 0);
    checkClipboard("\\\\SRV\\" HYO "\\" FAIRU, "\\\\SRV\\" HYO "\\" FAIRU,
                   L"\\\\SRV\\表\\ファイル.txt");
    CHECK(session.host->messageBoxes.empty());
}

TEST_CASE(registry_share_in_code_page_932) {
    REQUIRE(GetACP() == 932 && GetOEMCP() == 932);
    std::string data;
    for (const char* line : {"MaxUses=4294967295", "Path=C:\\" HYO, "Permissions=0", "Type=0"})
        data += std::string(line) + '\0';
    data += '\0';
    REQUIRE(wc::regSetValue(HKEY_LOCAL_MACHINE, kNtKey, "RavelinHyo", REG_MULTI_SZ, data.data(),
                            static_cast<DWORD>(data.size())));
    convertRows("000001", {{"the share's folder ends in a trail byte", "C:\\" HYO, FAIRU, true,
                            "RavelinHyo\\" FAIRU, L"RavelinHyo\\ファイル.txt"},
                           {"a folder that only begins like the share", "C:\\" HYO JI, FAIRU,
                            false, "", L""}});
    wc::regDeleteValue(HKEY_LOCAL_MACHINE, kNtKey, "RavelinHyo");
}
