// The share sources against the real system: the network listing through the netapi32 that
// the program loads (our double), and both registry readers on Wine's own registry.
#include "../common/shared_text.h"
#include "../fixtures/registry/nt_share_values.h"
#include "core/owners.h"
#include "core/version_record.h"
#include "enumerators/net_share_enumerator.h"
#include "enumerators/registry_enumerator.h"
#include "support/held_net_double.h"
#include "support/wine_check.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const DWORD kSpecial = 0x80000000u;
const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
const char kWin9xKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\LanMan";

struct Share {
    uint32_t type;
    std::string name;
    std::string path;
};

std::vector<Share> pass(ShareEnumerator& source) {
    std::vector<Share> shares;
    uint32_t type = 0;
    SharedString name;
    SharedString path;
    while (shares.size() < 1000 && source.next(type, name, path))
        shares.push_back({type, text(name), text(path)});
    return shares;
}

void checkShares(const std::vector<Share>& actual, const std::vector<Share>& expected) {
    CHECK_EQ_INT(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        SCOPE("share %d", static_cast<int>(i));
        CHECK_EQ_INT(actual[i].type, expected[i].type);
        CHECK_EQ_STR(actual[i].name, expected[i].name);
        CHECK_EQ_STR(actual[i].path, expected[i].path);
    }
}

// The shares of a pass whose names start with the prefix, by name: the machine may have shares
// of its own in the same key, and the registry's index order is its own.
std::vector<Share> ours(const std::vector<Share>& shares, const std::string& prefix) {
    std::vector<Share> found;
    for (const Share& share : shares)
        if (share.name.compare(0, prefix.size(), prefix) == 0) found.push_back(share);
    std::sort(found.begin(), found.end(),
              [](const Share& a, const Share& b) { return a.name < b.name; });
    return found;
}

// A key of the test below HKEY_LOCAL_MACHINE; at the end it removes what it wrote: the first
// key of the path that was missing, with all below it, or else the values and subkeys it set.
class ScratchKey {
public:
    explicit ScratchKey(const char* path) : path(path) {
        std::string prefix;
        for (size_t at = 0; at != std::string::npos;) {
            size_t bar = this->path.find('\\', at);
            prefix = this->path.substr(0, bar);
            if (!wc::regKeyExists(HKEY_LOCAL_MACHINE, prefix.c_str())) {
                createdTop = prefix;
                break;
            }
            at = bar == std::string::npos ? bar : bar + 1;
        }
    }
    ~ScratchKey() { remove(); }

    bool setValue(const char* name, DWORD type, const std::string& data) {
        values.push_back(name);
        return wc::regSetValue(HKEY_LOCAL_MACHINE, path.c_str(), name, type, data.data(),
                               static_cast<DWORD>(data.size()));
    }
    // The data as UTF-16 through the W function, as the server service and reg import write it.
    bool setWideValue(const char* name, DWORD type, const std::string& utf16) {
        values.push_back(name);
        UniqueRegKey key;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
            return false;
        }
        std::wstring wideName(name, name + strlen(name));
        LONG result = RegSetValueExW(key.get(), wideName.c_str(), 0, type,
                                     reinterpret_cast<const BYTE*>(utf16.data()),
                                     static_cast<DWORD>(utf16.size()));
        return result == ERROR_SUCCESS;
    }
    bool setSubkeyString(const char* subkey, const char* name, const char* data) {
        subkeys.push_back(subkey);
        return wc::regSetString(HKEY_LOCAL_MACHINE, (path + "\\" + subkey).c_str(), name, data);
    }
    bool createSubkey(const char* subkey) {
        subkeys.push_back(subkey);
        return wc::regSetString(HKEY_LOCAL_MACHINE, (path + "\\" + subkey).c_str(), "Remark",
                                "no path here");
    }
    // True when nothing of what was written is left.
    bool remove() {
        bool gone = true;
        if (!createdTop.empty()) {
            gone = wc::regDeleteTree(HKEY_LOCAL_MACHINE, createdTop.c_str());
        } else {
            for (const std::string& name : values) {
                wc::regDeleteValue(HKEY_LOCAL_MACHINE, path.c_str(), name.c_str());
                std::string data;
                gone = gone && !wc::regGetValue(HKEY_LOCAL_MACHINE, path.c_str(), name.c_str(),
                                                &data);
            }
            for (const std::string& subkey : subkeys)
                gone = wc::regDeleteTree(HKEY_LOCAL_MACHINE, (path + "\\" + subkey).c_str()) &&
                       gone;
        }
        values.clear();
        subkeys.clear();
        createdTop.clear();
        return gone;
    }

private:
    std::string path;
    std::string createdTop;
    std::vector<std::string> values;
    std::vector<std::string> subkeys;
};

std::string multiString(const std::vector<std::string>& lines) {
    std::string data;
    for (const std::string& line : lines) data += line + '\0';
    return data + '\0';
}

std::string ntShareValue(const std::string& pathLine) {
    return multiString(
        {"CSCFlags=0", "MaxUses=4294967295", pathLine, "Permissions=0", "Remark=", "Type=0"});
}

}  // namespace

TEST_CASE(net_enumerator_lists_the_double_in_ansi) {
    fillVersionRecord();
    HeldNetDouble held;
    REQUIRE(held.control);
    held.control.addShare(L"Docs", 0, L"C:\\Data\\Docs");
    held.control.addShare(L"ADMIN$", kSpecial, L"C:\\windows");
    held.control.addShare(L"IPC$", kSpecial | 3, nullptr);
    held.control.addShare(L"Caf\u00e9", 0, L"C:\\Caf\u00e9\\\u0416");
    const std::vector<Share> expected = {
        {0, "Docs", "C:\\Data\\Docs"},
        {kSpecial, "ADMIN$", "C:\\windows"},
        {kSpecial | 3, "IPC$", ""},
        {0, "Caf\xE9", "C:\\Caf\xE9\\?"},  // 1252 has no U+0416
    };
    {
        NetShareEnumerator source;
        checkShares(pass(source), expected);
        NetDoubleCounts counts = held.control.counters();
        CHECK_EQ_INT(counts.listCalls, 2);  // the listing and the closing continuation
        CHECK_EQ_INT(counts.lastLevel, 2);
        CHECK_EQ_INT(counts.lastPrefMaxLen, 0xFFFFFFFFu);
        CHECK_EQ_INT(counts.lastServerNull, 1);
        CHECK_EQ_INT(counts.liveBuffers, 0);
        checkShares(pass(source), expected);

        uint32_t type = 0;
        SharedString name;
        SharedString path;
        CHECK(source.next(type, name, path));
        CHECK_EQ_INT(held.control.counters().liveBuffers, 1);
    }  // destroyed in the middle of a pass
    NetDoubleCounts counts = held.control.counters();
    CHECK_EQ_INT(counts.liveBuffers, 0);
    CHECK_EQ_INT(counts.badFrees, 0);
}

TEST_CASE(net_enumerator_follows_chunks_and_survives_a_failing_listing) {
    fillVersionRecord();
    HeldNetDouble held;
    REQUIRE(held.control);
    std::vector<Share> expected;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"}) {
        held.control.addShare(name, 0, (std::wstring(L"D:\\") + name).c_str());
        std::string ansi(1, static_cast<char>(name[0]));
        expected.push_back({0, ansi, "D:\\" + ansi});
    }
    held.control.setChunk(2);
    NetShareEnumerator source;
    checkShares(pass(source), expected);
    CHECK_EQ_INT(held.control.counters().listCalls, 4);  // three chunks and the closing call

    held.control.setResult(ERROR_ACCESS_DENIED);
    CHECK(pass(source).empty());
    CHECK_EQ_INT(held.control.counters().listCalls, 5);
    held.control.setResult(0);
    checkShares(pass(source), expected);
    CHECK_EQ_INT(held.control.counters().liveBuffers, 0);
    CHECK_EQ_INT(held.control.counters().badFrees, 0);
}

TEST_CASE(nt_registry_enumerator_reads_the_server_share_key) {
    ScratchKey key(kNtKey);
    const std::string longRemark = "Remark=" + std::string(400, 'r');
    REQUIRE(key.setValue("RavelinDocs", REG_MULTI_SZ, ntShareValue("Path=C:\\Data\\Docs")));
    REQUIRE(key.setValue("RavelinLong", REG_MULTI_SZ,
                         multiString({"CSCFlags=0", longRemark, "Path=C:\\Long", "Type=0"})));
    REQUIRE(key.setValue("RavelinPlain", REG_SZ, std::string("Path=C:\\Plain") + '\0'));
    REQUIRE(key.setValue("RavelinEquals", REG_MULTI_SZ, ntShareValue("Path=C:\\A=B")));
    REQUIRE(key.setValue("RavelinNoEquals", REG_MULTI_SZ, ntShareValue("C:\\Bare")));
    const std::vector<Share> expected = {
        {0, "RavelinDocs", "C:\\Data\\Docs"}, {0, "RavelinEquals", "C:\\A=B"},
        {0, "RavelinLong", "C:\\Long"},      {0, "RavelinNoEquals", "C:\\Bare"},
        {0, "RavelinPlain", ""},
    };
    NtRegistryEnumerator source;
    checkShares(ours(pass(source), "Ravelin"), expected);
    checkShares(ours(pass(source), "Ravelin"), expected);

    CHECK(key.remove());
    CHECK(ours(pass(source), "Ravelin").empty());
}

// The folder of each NT share value of the shared table: its Path line, else its third line.
TEST_CASE(nt_registry_enumerator_takes_the_path_line_of_either_layout) {
    ScratchKey key(kNtKey);
    const std::vector<ntshare::Case> cases = ntshare::cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const ntshare::Case& c = cases[i];
        SCOPE("%s", c.label);
        const std::string name = wc::format("RavelinNt%02d", static_cast<int>(i));
        if (c.wide) {
            REQUIRE(key.setWideValue(name.c_str(), c.type,
                                     ntshare::exportedUtf16(ntshare::kWindows10Export)));
        } else {
            REQUIRE(key.setValue(name.c_str(), c.type, c.data));
        }
    }
    NtRegistryEnumerator source;
    const std::vector<Share> shares = ours(pass(source), "RavelinNt");
    CHECK_EQ_INT(shares.size(), cases.size());
    for (size_t i = 0; i < shares.size() && i < cases.size(); ++i) {
        SCOPE("%s", cases[i].label);
        CHECK_EQ_INT(shares[i].type, 0);
        CHECK_EQ_STR(shares[i].name, wc::format("RavelinNt%02d", static_cast<int>(i)));
        CHECK_EQ_STR(shares[i].path, cases[i].path);
    }
}

CHILD_CASE(win9x_registry_enumerator_in_win9x_mode) {
    REQUIRE(wc::platformId() == VER_PLATFORM_WIN32_WINDOWS);
    ScratchKey key(kWin9xKey);
    REQUIRE(key.setSubkeyString("RAVELINDOCS", "Path", "C:\\DATA\\DOCS"));
    REQUIRE(key.createSubkey("RAVELINNOPATH"));
    REQUIRE(key.setSubkeyString("RAVELINPRN$", "Path", "LPT1:"));
    const std::vector<Share> expected = {
        {0, "RAVELINDOCS", "C:\\DATA\\DOCS"},
        {0, "RAVELINNOPATH", ""},
        {0, "RAVELINPRN$", "LPT1:"},
    };
    Win9xRegistryEnumerator source;
    checkShares(ours(pass(source), "RAVELIN"), expected);
    checkShares(ours(pass(source), "RAVELIN"), expected);
    CHECK(key.remove());
    CHECK(ours(pass(source), "RAVELIN").empty());
}

CHILD_CASE(net_enumerator_converts_by_the_locale_in_win9x_mode) {
    REQUIRE(wc::platformId() == VER_PLATFORM_WIN32_WINDOWS);
    fillVersionRecord();
    REQUIRE(versionRecord().dwPlatformId == VER_PLATFORM_WIN32_WINDOWS);
    HeldNetDouble held;
    REQUIRE(held.control);
    held.control.addShare(L"Caf\u00e9", 0, L"C:\\Caf\u00e9\\\u0416");
    NetShareEnumerator source;
    checkShares(pass(source), {{0, "Caf\xE9", "C:\\Caf\xE9\\?"}});
}

TEST_CASE(win9x_mode_children) {
    CHECK_EQ_INT(wc::runSelfInWin9xMode("win9x_registry_enumerator_in_win9x_mode"), 0);
    CHECK_EQ_INT(wc::runSelfInWin9xMode("net_enumerator_converts_by_the_locale_in_win9x_mode"), 0);
}
