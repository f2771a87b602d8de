// Ravelin3.dll, the Unicode plug-in, end to end: the real DLL in the host double's Unicode face
// on the real registry, clipboard and our netapi32 double. Names no 8-bit code page holds, share
// names of every source, a folder of 600 characters, Cyrillic matched without regard to case and
// \\?\ folders arrive intact on the clipboard (CF_UNICODETEXT) and the command line; the options
// live in the host's settings store; the dialog, a language switch, a short start-up record, bad
// input, the plug-in's records; and the ANSI Ravelin.dll's results, menus, boxes and dialog for the
// same ASCII cases.
// ctest runs the program twice: on a Western machine (1252/437) and a Cyrillic one (1251/866).
#include "../common/dialog_cases.h"
#include "../common/panel_cases.h"
#include "core/owners.h"
#include "plugin/plugin_version.h"
#include "support/clipboard_holder.h"
#include "support/held_net_double.h"
#include "support/mpr_double.h"
#include "support/plugin_session.h"
#include "support/wide_session.h"
#include "support/wine_check.h"

#include <stdarg.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
const char kAnsiRoot[] = "Software\\Ravelin Wide E2E Tests\\Plugins";
const farw::Uuid kUnknownGuid = {0x12345678, 0x9ABC, 0x4DEF,
                                 {0x80, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

// Options in the table's order: isHidden isSystem isFirstMatch enumXML enumNet enumReg
// useAdminShare.
const char kNetOnly[] = "0000100";
const char kRegistryOnly[] = "0000010";
const char kXmlOnly[] = "0001000";

// A share of the NT server's registry key, written with the wide call, removed at the end.
class WideRegistryShare {
public:
    WideRegistryShare(const std::wstring& name, const std::wstring& path) : name_(name) {
        std::wstring data;
        for (const std::wstring& line : {std::wstring(L"CSCFlags=0"),
                                         std::wstring(L"MaxUses=4294967295"), L"Path=" + path,
                                         std::wstring(L"Permissions=0"), std::wstring(L"Type=0")})
            data += line + L'\0';
        data += L'\0';
        UniqueRegKey key;
        ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, fromUtf8(kNtKey).c_str(), 0, nullptr, 0,
                             KEY_SET_VALUE, nullptr, key.put(), nullptr) == ERROR_SUCCESS &&
             RegSetValueExW(key.get(), name.c_str(), 0, REG_MULTI_SZ,
                            reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(data.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    ~WideRegistryShare() {
        UniqueRegKey key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, fromUtf8(kNtKey).c_str(), 0, KEY_SET_VALUE,
                          key.put()) == ERROR_SUCCESS)
            RegDeleteValueW(key.get(), name_.c_str());
    }
    bool ok = false;

private:
    std::wstring name_;
};

// config.xml in UTF-8 with the given shares (name, path), written as its bytes.
std::string xmlWithShares(const std::vector<std::pair<std::wstring, std::wstring>>& shares) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profiles><shares>";
    for (const auto& share : shares)
        xml += "<share name=\"" + utf8(share.first) + "\" path=\"" + utf8(share.second) + "\"/>";
    return xml + "</shares></profiles>\n";
}

std::wstring joined(const std::vector<std::wstring>& texts, const std::wstring& separator) {
    std::wstring all;
    for (const std::wstring& text : texts) all += (all.empty() ? L"" : separator) + text;
    return all;
}

// The source a row's share comes from.
enum class Source { Net, Registry, Xml };

struct Share {
    Source source;
    std::wstring name, path;
};

// The shares of a row, each in its source, for as long as the row runs.
class Shares {
public:
    explicit Shares(const std::vector<Share>& shares) {
        std::vector<std::pair<std::wstring, std::wstring>> xml;
        for (const Share& share : shares) {
            if (share.source == Source::Net) net.add(share.name.c_str(), share.path.c_str());
            if (share.source == Source::Registry) {
                registry.emplace_back(new WideRegistryShare(share.name, share.path));
                CHECK(registry.back()->ok);
            }
            if (share.source == Source::Xml) xml.push_back({share.name, share.path});
        }
        if (!xml.empty()) configXml = xmlWithShares(xml);
    }
    HeldNetDouble net;
    std::vector<std::unique_ptr<WideRegistryShare>> registry;
    std::string configXml;
};

const char* sourceName(Source source) {
    return source == Source::Net ? "listing" : source == Source::Registry ? "registry" : "xml";
}
const char* optionsOf(Source source) {
    return source == Source::Net ? kNetOnly : source == Source::Registry ? kRegistryOnly : kXmlOnly;
}

// One command's result on both roads: the clipboard (profile 0) and the command line (1).
struct Conversion {
    std::wstring folder;
    std::vector<std::wstring> items;
    std::vector<std::wstring> expected;  // one per item, whole
};

void convertBothWays(WideSession& session, const Conversion& row) {
    {
        SCOPE("clipboard");
        REQUIRE(setClipboardText(L"before"));
        CHECK(session.convert(widePanel(row.folder, row.items), 0) == nullptr);  // no panel
        CHECK(session.host->messageBoxes.empty());
        CHECK_EQ_WSTR(clipboardText(), joined(row.expected, L"\r\n"));
        CHECK(!session.host->commandLineSet);
        // Through the host's clipboard service (where it is used), as one stream of text.
        int copies = 0;
        for (const WideStandardCall& call : session.host->standardCalls) {
            if (call.function != "CopyToClipboard") continue;
            ++copies;
            CHECK_EQ_INT(call.mode, farw::FCT_STREAM);
            CHECK_EQ_STR(call.text.text, utf8(joined(row.expected, L"\r\n")));
        }
        CHECK(copies <= 1);
    }
    {
        SCOPE("command line");
        REQUIRE(setClipboardText(L"before"));
        session.convert(widePanel(row.folder, row.items), 1);
        CHECK(session.host->messageBoxes.empty());
        CHECK(session.host->commandLineSet);
        // The built-in profile quotes a path as the host quotes the names it inserts.
        std::vector<std::wstring> quoted;
        for (const std::wstring& path : row.expected)
            quoted.push_back(path.find_first_of(L" &()[]{}^=;!'+,`\u00A0") == std::wstring::npos
                                 ? path
                                 : L"\"" + path + L"\"");
        CHECK_EQ_WSTR(asWide(session.host->commandLineWide), joined(quoted, L" "));
        CHECK_EQ_WSTR(clipboardText(), L"before");
    }
}

// Names outside every 8-bit code page: CJK, Greek with Polish, a character beyond the BMP.
const std::vector<std::wstring> kNames = {L"日本語.txt", L"Ωmega ŁÓDŹ.doc",
                                          L"\U0001D11E clef.txt"};

std::vector<std::wstring> under(const std::wstring& prefix, const std::vector<std::wstring>& names) {
    std::vector<std::wstring> all;
    for (const std::wstring& name : names) all.push_back(prefix + name);
    return all;
}

// The computer's UTF-16 name for the lines below; never empty under Wine.
std::wstring machineName() { return wc::computerNameWide(); }

}  // namespace

TEST_CASE(the_machine_has_the_code_pages_of_its_entry) {
    const char* wanted = getenv("RAVELIN_CODE_PAGES");
    REQUIRE(wanted != nullptr);
    CHECK_EQ_STR(wc::format("%u/%u", GetACP(), GetOEMCP()), wanted);
    CHECK(!machineName().empty());
}

// Every source's share with a name outside the code pages, each item name too.
TEST_CASE(names_and_shares_outside_every_code_page_arrive_intact) {
    struct Row {
        Share share;
        std::wstring folder;
    };
    const std::vector<Row> rows = {
        {{Source::Net, L"ΚΟΙΝΌ 共有", L"C:\\Κοινό 共有"}, L"C:\\Κοινό 共有\\日本"},
        {{Source::Registry, L"ПАПКА \U0001D11E", L"C:\\Папка \U0001D11E"},
         L"C:\\Папка \U0001D11E\\日本"},
        {{Source::Xml, L"Współdzielone", L"C:\\Łódź\\Ωmega"}, L"C:\\Łódź\\Ωmega\\日本"},
    };
    for (const Row& row : rows) {
        SCOPE("%s", sourceName(row.share.source));
        Shares shares({row.share});
        WideSession session(shares.configXml, optionsOf(row.share.source));
        convertBothWays(session, {row.folder, kNames,
                                  under(uncWide(row.share.name + L"\\日本\\"), kNames)});
    }
}

// The share's own folder, a folder below it and a file in the share's root, from the listing.
TEST_CASE(items_at_every_depth_of_a_unicode_share) {
    Shares shares({{Source::Net, L"ΔΕΔΟΜΈΝΑ", L"C:\\Δεδομένα"}});
    WideSession session("", kNetOnly);
    const std::vector<Conversion> rows = {
        {L"C:\\", {L"Δεδομένα"}, {uncWide(L"ΔΕΔΟΜΈΝΑ")}},
        {L"C:\\Δεδομένα", {L"日本語.txt"}, {uncWide(L"ΔΕΔΟΜΈΝΑ\\日本語.txt")}},
        {L"C:\\Δεδομένα\\a\\b", {L"\U0001F600.png"}, {uncWide(L"ΔΕΔΟΜΈΝΑ\\a\\b\\\U0001F600.png")}},
        // A unit of a pair without its other half, as a file system may hold it.
        {L"C:\\Δεδομένα", {L"lone\xD800half.txt"}, {uncWide(L"ΔΕΔΟΜΈΝΑ\\lone\xD800half.txt")}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPE("row %d", static_cast<int>(i));
        convertBothWays(session, rows[i]);
    }
    // Five hundred selected items in one command.
    Conversion many{L"C:\\Δεδομένα\\日本", {}, {}};
    for (int i = 0; i < 500; ++i) {
        std::wstring name = fromUtf8(wc::format("ファイル %03d \xF0\x9D\x84\x9E.txt", i));
        many.items.push_back(name);
        many.expected.push_back(uncWide(L"ΔΕΔΟΜΈΝΑ\\日本\\" + name));
    }
    SCOPE("500 items");
    convertBothWays(session, many);
}

// A folder of 600 characters (longer than MAX_PATH twice over), non-ASCII all the way.
TEST_CASE(a_folder_of_600_characters_arrives_whole) {
    Shares shares({{Source::Net, L"LONG", L"C:\\Long"}});
    std::wstring rest;
    while (rest.size() < 600 - 8 - 10) rest += L"\\Größe長い名前ü";
    std::wstring folder = L"C:\\Long" + rest;
    folder += std::wstring(600 - folder.size(), L'ж');
    REQUIRE(folder.size() == 600);
    WideSession session("", kNetOnly);
    convertBothWays(session, {folder, {L"日本語.txt"},
                              {uncWide(L"LONG" + folder.substr(7) + L"\\日本語.txt")}});
    // And the same folder as a share of its own.
    Shares deep({{Source::Net, L"DEEP Ω", folder}});
    convertBothWays(session, {folder, {L"x.txt"}, {uncWide(L"DEEP Ω\\x.txt")}});
}

// Matching without regard to case on UTF-16: the platform's wide upper-casing, whatever the
// machine's code pages.
TEST_CASE(cyrillic_and_polish_match_without_regard_to_case) {
    struct Row {
        Share share;
        Conversion conversion;
    };
    const std::vector<Row> rows = {
        {{Source::Net, L"ПРОЕКТЫ", L"C:\\Проекты"},
         {L"c:\\проекты\\отчёт", {L"итог.doc"}, {uncWide(L"ПРОЕКТЫ\\отчёт\\итог.doc")}}},
        {{Source::Registry, L"ПРОЕКТЫ", L"C:\\ПРОЕКТЫ"},
         {L"c:\\Проекты\\Отчёт", {L"итог.doc"}, {uncWide(L"ПРОЕКТЫ\\Отчёт\\итог.doc")}}},
        {{Source::Xml, L"Łódź", L"C:\\ŁÓDŹ"},
         {L"c:\\łódź\\żółw", {L"ŻÓŁW.txt"}, {uncWide(L"Łódź\\żółw\\ŻÓŁW.txt")}}},
    };
    for (const Row& row : rows) {
        SCOPE("%s %s", sourceName(row.share.source), utf8(row.share.path).c_str());
        Shares shares({row.share});
        WideSession session(shares.configXml, optionsOf(row.share.source));
        convertBothWays(session, row.conversion);
    }
}

// \\?\C:\... is C:\..., \\?\UNC\S\X\... is \\S\X\...; other device paths are no local folder.
TEST_CASE(extended_length_folders_count_as_their_plain_form) {
    Shares shares({{Source::Net, L"ПРОЕКТЫ", L"C:\\Проекты"}});
    WideSession session("", kNetOnly);
    convertBothWays(session, {L"\\\\?\\C:\\Проекты\\отчёт", {L"日本語.txt"},
                              {uncWide(L"ПРОЕКТЫ\\отчёт\\日本語.txt")}});
    convertBothWays(session, {L"\\\\?\\c:\\проекты", {L"日本語.txt"},
                              {uncWide(L"ПРОЕКТЫ\\日本語.txt")}});
    convertBothWays(session, {L"\\\\?\\UNC\\SRV\\Ωshare\\日本", {L"итог.doc"},
                              {L"\\\\SRV\\Ωshare\\日本\\итог.doc"}});
    for (const wchar_t* device : {L"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\Проекты",
                                  L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\Проекты",
                                  L"\\\\.\\PIPE", L"\\\\.\\C:\\Проекты"}) {
        SCOPE("%s", utf8(device).c_str());
        REQUIRE(setClipboardText(L"before"));
        session.convert(widePanel(device, {L"日本語.txt", L"b.txt"}), 0);
        std::vector<std::vector<std::string>> boxes = session.boxes();
        REQUIRE(boxes.size() == 1);
        CHECK_EQ_INT(boxes[0].size(), 3);
        if (boxes[0].size() == 3) CHECK_EQ_STR(boxes[0][1], session.message(21));
        CHECK_EQ_WSTR(clipboardText(), L"before");
    }
}

// The profiles' texts from config.xml: names, the root's and a profile's computer name, the
// pattern and the replace rules, none of them in an 8-bit code page.
TEST_CASE(profile_texts_keep_every_character) {
    const std::string xml = utf8(
        L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        L"<profiles computerName=\"СЕРВЕР-Ω\">\n"
        L" <shares><share name=\"共有\" path=\"C:\\共有\"/></shares>\n"
        L" <profile name=\"Путь ✓ 日本\" resultTo=\"Clipboard\" QuoteSpaces=\"true\""
        L" pattern=\"файл:$1\">\n"
        L"  <replace what=\"\\\" to=\"／\"/>\n"
        L"  <replace what=\"共有\" to=\"Κοινό\"/>\n"
        L" </profile>\n"
        L" <profile name=\"Ωmega \U0001D11E\" resultTo=\"CommandLine\" QuoteSpaces=\"false\""
        L" pattern=\"\\\\$1\" computerName=\"ŁÓDŹ\"/>\n"
        L"</profiles>\n");
    WideSession session(xml, kXmlOnly);
    REQUIRE(setClipboardText(L"before"));
    session.convert(widePanel(L"C:\\共有\\日本", {L"a b.txt"}), 3);
    CHECK(session.host->messageBoxes.empty());
    CHECK_EQ_WSTR(clipboardText(), L"\"файл:СЕРВЕР-Ω／Κοινό／日本／a b.txt\"");
    REQUIRE(session.host->menus.size() == 1);
    const WideMenuCall& menu = session.host->menus[0];
    REQUIRE(menu.items.size() == 5);
    CHECK_EQ_STR(menu.items[3].text.text, utf8(L"Путь ✓ 日本"));
    CHECK_EQ_STR(menu.items[4].text.text, utf8(L"Ωmega \U0001D11E"));
    session.convert(widePanel(L"C:\\共有\\日本", {L"a b.txt"}), 4);
    CHECK(session.host->messageBoxes.empty());
    CHECK_EQ_WSTR(asWide(session.host->commandLineWide), L"\\\\ŁÓDŹ\\共有\\日本\\a b.txt");
}

// A SUBST drive defined with the wide call, onto a folder or a UNC target no code page holds.
class WideSubst {
public:
    WideSubst(const std::wstring& drive, const std::wstring& target)
        : ok(DefineDosDeviceW(0, drive.c_str(), target.c_str()) != 0),
          drive_(drive),
          target_(target) {}
    ~WideSubst() {
        if (ok)
            DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, drive_.c_str(),
                             target_.c_str());
    }
    WideSubst(const WideSubst&) = delete;
    WideSubst& operator=(const WideSubst&) = delete;
    const bool ok;

private:
    std::wstring drive_, target_;
};

// SUBST targets and the network provider reached through the wide calls.
TEST_CASE(subst_drives_and_mapped_drives_keep_every_character) {
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    const std::wstring drive = std::wstring(1, static_cast<wchar_t>(letter)) + L":";
    Shares shares({{Source::Net, L"ПРОЕКТЫ", L"C:\\Проекты"}});
    {
        SCOPE("onto a local folder");
        WideSubst subst(drive, L"C:\\Проекты\\Ωmega");
        REQUIRE(subst.ok);
        WideSession session("", kNetOnly);
        convertBothWays(session, {drive + L"\\日本", {L"итог.doc"},
                                  {uncWide(L"ПРОЕКТЫ\\Ωmega\\日本\\итог.doc")}});
    }
    {
        SCOPE("onto a UNC target");
        WideSubst subst(drive, L"\\??\\UNC\\ΣΕΡΒΕΡ\\Κοινό\\日本");
        REQUIRE(subst.ok);
        WideSession session("", kNetOnly);
        convertBothWays(session, {drive + L"\\2024", {L"итог.doc"},
                                  {L"\\\\ΣΕΡΒΕΡ\\Κοινό\\日本\\2024\\итог.doc"}});
    }
    {
        SCOPE("mapped by the provider");
        UniqueLibrary module(LoadLibraryA("mpr"));
        MprDouble provider = mprDouble();
        REQUIRE(provider);
        provider.reset();
        provider.connectWide(drive.c_str(), L"\\\\ΣΕΡΒΕΡ\\Κοινό 日本");
        WideSession session("", kNetOnly);
        convertBothWays(session, {drive + L"\\отчёт", {L"\U0001D11E.txt"},
                                  {L"\\\\ΣΕΡΒΕΡ\\Κοινό 日本\\отчёт\\\U0001D11E.txt"}});
        std::string calls = provider.calls();
        CHECK(calls.find("W(") != std::string::npos);
        CHECK(calls.find("A(") == std::string::npos);
        provider.reset();
    }
}

// A language text with %1 and %2 filled in (UTF-8).
std::string filled(const std::string& text, const std::string& first,
                   const std::string& second = "") {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[++i] == '1' ? first : second;
            continue;
        }
        out += text[i];
    }
    return out;
}

// A failed item is named in its box with every character, and so is why it failed: the folder
// no share holds and the nearest share.
TEST_CASE(a_failed_item_is_named_whole_in_its_box) {
    Shares shares({{Source::Net, L"ПРОЕКТЫ", L"C:\\Дела\\Проекты"}});
    WideSession session("", kNetOnly);
    REQUIRE(setClipboardText(L"before"));
    session.convert(widePanel(L"C:\\Дела\\Ωther", {L"日本語.txt", L"\U0001D11E.txt"}, L"日本語.txt"), 0,
                    {1});
    std::vector<std::vector<std::string>> boxes = session.boxes();
    REQUIRE(boxes.size() == 2);
    // Each part of the reason on a line of its own.
    const std::vector<std::string> question = {
        session.message(12), session.message(13), utf8(L"C:\\Дела\\Ωther\\日本語.txt"),
        filled(session.message(24), utf8(L"C:\\Дела\\Ωther")),
        filled(session.message(25), utf8(L"ПРОЕКТЫ"), utf8(L"C:\\Дела\\Проекты")),
        session.message(14), session.message(15)};
    CHECK_EQ_INT(boxes[0].size(), question.size());
    for (size_t i = 0; i < boxes[0].size() && i < question.size(); ++i)
        CHECK_EQ_STR(boxes[0][i], question[i]);
    CHECK_EQ_WSTR(clipboardText(), L"before");
    for (const WideMessageCall& box : session.host->messageBoxes)
        CHECK_EQ_INT(box.flags & farw::FMSG_WARNING, farw::FMSG_WARNING);
}

// A path too long for its box line keeps its start and end around "...": cut at whole
// characters, so no half of a surrogate pair is left at either cut.
TEST_CASE(a_long_failed_item_is_shortened_at_whole_characters) {
    WideSession session("", kNetOnly);
    std::wstring name;
    for (int i = 0; i < 60; ++i) name += L"\U0001D11E";
    name += L".txt";
    const std::wstring folder = L"C:\\WORK1";
    // 73 characters in 133 units: past a box line's 69, both cuts fall among the pairs.
    const std::wstring path = folder + L"\\" + name;
    session.convert(widePanel(folder, {name, L"b.txt"}), 0, {1});
    std::vector<std::vector<std::string>> boxes = session.boxes();
    REQUIRE(boxes.size() == 2 && boxes[0].size() == 6);
    std::wstring shown = fromUtf8(boxes[0][2]);
    CHECK(shown.size() < path.size());
    CHECK_EQ_WSTR(shown.substr(0, 9), L"C:\\WORK1\\");
    CHECK(shown.size() > 4 && shown.substr(shown.size() - 4) == L".txt");
    CHECK(shown.find(L"...") != std::wstring::npos);
    for (size_t i = 0; i < shown.size(); ++i) {
        bool high = shown[i] >= 0xD800 && shown[i] <= 0xDBFF;
        bool low = shown[i] >= 0xDC00 && shown[i] <= 0xDFFF;
        bool pairedHigh = high && i + 1 < shown.size() && shown[i + 1] >= 0xDC00 &&
                          shown[i + 1] <= 0xDFFF;
        bool pairedLow = low && i > 0 && shown[i - 1] >= 0xD800 && shown[i - 1] <= 0xDBFF;
        SCOPE("unit %d", static_cast<int>(i));
        CHECK(!high || pairedHigh);
        CHECK(!low || pairedLow);
    }
}

// Windows' own formatter (Wine's wvsprintfW) over the language file's text: what the error
// box's counting line must read.
std::string platformFormatted(const std::string& format, int first, int second) {
    wchar_t out[1025] = {};
    const std::wstring wideFormat = fromUtf8(format);
    // The values as wvsprintfW takes them, through a function of our own with "...".
    struct Call {
        static int format(wchar_t* to, const wchar_t* pattern, ...) {
            va_list list;
            va_start(list, pattern);
            int written = wvsprintfW(to, pattern, list);
            va_end(list);
            return written;
        }
    };
    CHECK(Call::format(out, wideFormat.c_str(), first, second) >= 0);
    return utf8(std::wstring(out));
}

// The box that counts the failed items says it as the platform's formatter writes the language
// file's text.
TEST_CASE(the_count_of_failed_items_reads_as_the_platform_formats_it) {
    Shares shares({{Source::Net, L"ЧАСТЬ", L"C:\\WORK2\\часть"}});
    struct Row {
        std::vector<std::wstring> items;
        std::vector<int> answers;  // "go on" after each failed item but the last
        int failures;
    };
    const Row rows[] = {
        {{L"часть", L"a.txt"}, {}, 1},
        {{L"часть", L"a.txt", L"b.txt"}, {0}, 2},
        {{L"a.txt", L"часть", L"b.txt", L"c.txt"}, {0, 0}, 3},
    };
    for (const Row& row : rows) {
        SCOPE("%d items", static_cast<int>(row.items.size()));
        WideSession session("", kNetOnly);
        session.convert(widePanel(L"C:\\WORK2", row.items), 0, row.answers);
        std::vector<std::vector<std::string>> boxes = session.boxes();
        REQUIRE(boxes.size() == row.answers.size() + 1);
        REQUIRE(boxes.back().size() >= 2);
        CHECK_EQ_STR(boxes.back()[1], platformFormatted(session.message(19), row.failures,
                                                        static_cast<int>(row.items.size())));
        CHECK_EQ_WSTR(clipboardText(), uncWide(L"ЧАСТЬ"));
    }
}

// Another program holds the clipboard: the user hears of it as on the ANSI road, the old text
// stays, and once it lets go the next command copies.
TEST_CASE(a_clipboard_held_by_another_program_is_reported) {
    Shares shares({{Source::Net, L"共有", L"C:\\共有"}});
    WideSession session("", kNetOnly);
    REQUIRE(setClipboardText(L"before"));
    {
        wc::ClipboardHolder holder;
        REQUIRE(holder.holding());
        session.convert(widePanel(L"C:\\共有", {L"日本語.txt"}), 0);
        holder.letGo();
    }
    std::vector<std::vector<std::string>> boxes = session.boxes();
    REQUIRE(boxes.size() == 1);
    const std::vector<std::string> expected = {session.message(12), session.message(23),
                                               session.message(3)};
    CHECK_EQ_INT(boxes[0].size(), expected.size());
    for (size_t i = 0; i < boxes[0].size() && i < expected.size(); ++i)
        CHECK_EQ_STR(boxes[0][i], expected[i]);
    CHECK_EQ_STR(session.host->messageBoxes[0].helpTopic.text, "ClipboardBusy");
    CHECK_EQ_WSTR(clipboardText(), L"before");
    session.convert(widePanel(L"C:\\共有", {L"日本語.txt"}), 0);
    CHECK(session.host->messageBoxes.empty());
    CHECK_EQ_WSTR(clipboardText(), uncWide(L"共有\\日本語.txt"));
}

// The options dialog closed in each way of the table the ANSI DLL's tests run: what
// ConfigureW returns, what the store holds after it, what the dialog shows when opened again
// and after the next load.
TEST_CASE(the_dialog_stores_into_the_settings_store_and_cancel_stores_nothing) {
    using namespace dialogcases;
    for (const DialogCase& c : dialogCases()) {
        if (c.win9x) continue;
        SCOPE("%s", c.name);
        WideSession session("", c.storedBefore ? c.storedBefore : "-------");
        WideHostDouble& host = *session.host;
        host.queueAnswer(c.closedBy, c.toggles);
        CHECK_EQ_INT(host.configure(&kRavelin3ConfigItem), c.result);
        REQUIRE(host.dialogs.size() == 1);
        const WideDialog& dialog = host.dialogs[0];
        REQUIRE(dialog.items.size() == kItemCount);
        CHECK_EQ_INT(dialog.items[kAdminShare].type, farw::DI_CHECKBOX);
        CHECK_EQ_STR(dialog.items[kAdminShare].data.text, session.message(22));
        CHECK_EQ_STR(dialog.helpTopic.text, "Config");
        CHECK_EQ_STR(session.stored(), c.storedAfter ? c.storedAfter : "-------");
        // The roaming store alone: nothing local, no registry key of the ANSI plug-in.
        CHECK(host.settings(kRavelin3Guid, farw::PSL_LOCAL).values.empty());
        CHECK(!wc::regKeyExists(HKEY_CURRENT_USER,
                                (std::string(kAnsiFar3Root) + "\\Ravelin").c_str()));
        for (int pass = 0; pass < 2; ++pass) {
            SCOPE("%s", pass ? "after the next load" : "opened again");
            if (pass) session.reload();
            host.clearRecords();
            host.queueAnswer(-1);
            CHECK_EQ_INT(host.configure(&kRavelin3ConfigItem), 0);
            REQUIRE(host.dialogs.size() == 1);
            std::string shown;
            for (int item : kBoxItems)
                shown += host.dialogs[0].items[item].selected == farw::BSTATE_CHECKED ? '1' : '0';
            CHECK_EQ_STR(shown, c.held);
            CHECK_EQ_STR(session.stored(), c.storedAfter ? c.storedAfter : "-------");
        }
    }
}

// The options the ANSI plug-in kept under FAR 3 come along once, and only into an empty store.
TEST_CASE(the_ansi_plugins_options_are_taken_once_into_an_empty_store) {
    struct Row {
        const char* label;
        const char* storeBefore;
        const char* registry;  // null: no key; "": a key without any of the options
        const char* shown;     // what the dialog shows at this load and the next ones
        bool imported;
    } rows[] = {
        {"taken into an empty store", "-------", "1101011", "1101011", true},
        {"some values: the rest are the defaults", "-------", "-1-----", "0101100", true},
        {"the store holds options: the key is not read", "0000001", "1111110", "0000001", false},
        {"one value stored is enough", "------1", "1111110", "0001101", false},
        {"neither: the defaults, nothing stored", "-------", nullptr, "0001100", false},
        {"a key without options: nothing stored", "-------", "", "0001100", false},
    };
    const std::string key = std::string(kAnsiFar3Root) + "\\Ravelin";
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        WideSession session("", row.storeBefore, row.registry, L"", false);
        if (row.registry && !*row.registry)
            CHECK(wc::regSetString(HKEY_CURRENT_USER, key.c_str(), "other", "x"));
        session.load();
        // The start-up reads no option: their first need, the dialog left, takes them.
        CHECK_EQ_STR(session.stored(), row.storeBefore);
        session.host->queueAnswer(-1);
        session.host->configure(&kRavelin3ConfigItem);
        std::string stored = session.stored();
        if (row.imported) {
            CHECK(stored != "-------");
            // What was taken is what the key held; the rest, where stored, the defaults.
            for (int i = 0; i < 7; ++i)
                if (stored[i] != '-') CHECK_EQ_INT(stored[i], row.shown[i]);
        } else {
            CHECK_EQ_STR(stored, row.storeBefore);
        }
        // The key changes afterwards: a store that holds options keeps them.
        bool storeHolds = stored != "-------";
        if (storeHolds && row.registry) {
            for (const char* name : {"isHidden", "isSystem", "enumXML", "useAdminShare"})
                writeStoredOption(kAnsiFar3Root, name, 1);
        }
        for (int pass = 0; pass < 3; ++pass) {
            SCOPE("load %d", pass + 1);
            if (pass) session.reload();
            session.host->clearRecords();
            session.host->queueAnswer(-1);
            session.host->configure(&kRavelin3ConfigItem);
            REQUIRE(session.host->dialogs.size() == 1);
            std::string shown;
            for (int item : dialogcases::kBoxItems)
                shown += session.host->dialogs[0].items[item].selected == farw::BSTATE_CHECKED
                             ? '1'
                             : '0';
            CHECK_EQ_STR(shown, row.shown);
            CHECK_EQ_STR(session.stored(), stored);
        }
    }
}

// The options of the store steer the command: the listing's share is found with enumNet on and
// not without; the options survive the plug-in's next load.
TEST_CASE(stored_options_steer_the_command_across_loads) {
    Shares shares({{Source::Net, L"共有", L"C:\\共有"}});
    WideSession session("", "-------");
    REQUIRE(setClipboardText(L"before"));
    session.convert(widePanel(L"C:\\共有", {L"日本語.txt"}), 0);
    CHECK_EQ_WSTR(clipboardText(), uncWide(L"共有\\日本語.txt"));
    // The user clears "Network share listing" and stores it.
    CHECK_EQ_INT(session.configure(dialogcases::kOk, {dialogcases::kNet}), 1);
    CHECK_EQ_STR(session.stored(), "0001000");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPE("%s", pass ? "after the next load" : "at once");
        if (pass) session.reload();
        REQUIRE(setClipboardText(L"before"));
        session.convert(widePanel(L"C:\\共有", {L"日本語.txt"}), 0, {1});
        CHECK_EQ_WSTR(clipboardText(), L"before");
        CHECK(!session.host->messageBoxes.empty());
    }
}

// English, then Russian, then English again while the plug-in stays loaded: the menu item, the
// profile menu and the dialog take the texts of the host's language at each call.
TEST_CASE(a_language_switch_changes_every_text) {
    const std::vector<std::string> english = sourceMessages("RavelinEng.lng");
    const std::vector<std::string> russian = sourceMessages("RavelinRus.lng");
    REQUIRE(english.size() > 22 && russian.size() == english.size());
    CHECK(english[1] != russian[1]);
    Shares shares({{Source::Net, L"共有", L"C:\\共有"}});
    WideSession session("", kNetOnly);
    struct Step {
        const char* language;
        const std::vector<std::string>* texts;
    } steps[] = {{nullptr, &english}, {"Russian", &russian}, {"English", &english}};
    for (const Step& step : steps) {
        SCOPE("%s", step.language ? step.language : "at load");
        if (step.language) session.host->switchLanguage(step.language);
        const std::vector<std::string>& texts = *step.texts;
        WidePluginInfoCall info = session.host->getPluginInfo();
        REQUIRE(info.pluginMenu.size() == 1 && info.configMenu.size() == 1);
        CHECK_EQ_STR(info.pluginMenu[0].text, texts[0]);
        CHECK_EQ_STR(info.configMenu[0].text, texts[0]);
        session.convert(widePanel(L"C:\\", {L"日本語.txt"}), -1);
        REQUIRE(session.host->menus.size() == 1);
        const WideMenuCall& menu = session.host->menus[0];
        CHECK_EQ_STR(menu.title.text, texts[0]);
        REQUIRE(menu.items.size() == 2);
        CHECK_EQ_STR(menu.items[0].text.text, texts[1]);
        CHECK_EQ_STR(menu.items[1].text.text, texts[2]);
        std::vector<std::string> topics = {menu.helpTopic.text};
        session.configure(-1);
        REQUIRE(session.host->dialogs.size() == 1);
        const WideDialog& dialog = session.host->dialogs[0];
        REQUIRE(dialog.items.size() == dialogcases::kItemCount);
        CHECK_EQ_STR(dialog.items[dialogcases::kHidden].data.text, texts[9]);
        CHECK_EQ_STR(dialog.items[dialogcases::kOk].data.text, texts[3]);
        CHECK_EQ_STR(dialog.items[dialogcases::kCancel].data.text, texts[4]);
        topics.push_back(dialog.helpTopic.text);
        // A box in the same language.
        session.convert(widePanel(L"\\\\?\\Volume{0}\\x", {L"a.txt"}), 0);
        std::vector<std::vector<std::string>> boxes = session.boxes();
        REQUIRE(boxes.size() == 1 && boxes[0].size() == 3);
        CHECK_EQ_STR(boxes[0][0], texts[12]);
        CHECK_EQ_STR(boxes[0][1], texts[21]);
        CHECK_EQ_STR(boxes[0][2], texts[3]);
        topics.push_back(session.host->messageBoxes[0].helpTopic.text);
        // The question after a failed item and the count formatted from the language's text.
        session.convert(widePanel(L"C:\\", {L"nowhere.txt", L"共有"}), 0, {0});
        boxes = session.boxes();
        REQUIRE(boxes.size() == 2 && boxes[0].size() == 6 && boxes[1].size() == 3);
        CHECK_EQ_STR(boxes[0][1], texts[13]);
        // C:\ and C:\共有 have only the drive in common: no share is named.
        CHECK_EQ_STR(boxes[0][3], filled(texts[24], "C:\\"));
        CHECK_EQ_STR(boxes[0][4], texts[14]);
        CHECK_EQ_STR(boxes[0][5], texts[15]);
        CHECK_EQ_STR(boxes[1][1], wc::format(texts[19].c_str(), 1, 2));
        CHECK_EQ_WSTR(clipboardText(), uncWide(L"共有"));
        topics.push_back(session.host->messageBoxes[0].helpTopic.text);
        // F1 finds each window's topic in the UTF-8 help file of the language.
        HelpFile help;
        REQUIRE(chooseHelpFile(wideModuleFolder(session.host->module().moduleName()),
                               step.language ? step.language : "English", &help));
        CHECK_EQ_STR(help.bom, "UTF-8");
        CHECK(help.problems.empty());
        for (const std::string& topic : topics) {
            SCOPE("topic %s", topic.c_str());
            CHECK(!topic.empty());
            CHECK(help.find(topic) != nullptr);
        }
    }
}

// A start-up record or FSF shorter than the services the binding calls, or a service missing:
// the plug-in announces nothing, shows nothing, reads and stores nothing, delivers nothing.
TEST_CASE(a_short_startup_record_leaves_the_plugin_inert) {
    const size_t unit = sizeof(void*);
    struct Row {
        const char* label;
        size_t startup, fsf;
        bool noPanelControl;
    } rows[] = {
        {"StructSize alone", unit, 0, false},
        {"up to Menu", offsetof(farw::PluginStartupInfo, Menu), 0, false},
        {"up to DialogInit", offsetof(farw::PluginStartupInfo, DialogInit), 0, false},
        {"up to SettingsControl", offsetof(farw::PluginStartupInfo, SettingsControl), 0, false},
        {"FSF up to CopyToClipboard", 0, offsetof(farw::FarStandardFunctions, CopyToClipboard),
         false},
        {"FSF StructSize alone", 0, unit, false},
        {"PanelControl null", 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        HeldNetDouble net;
        net.add(L"WIN", L"C:\\windows");
        WideSession session("", "1111111", "1111111", L"", false);
        session.host->setStartupSizes(row.startup, row.fsf);
        if (row.noPanelControl)
            session.host->setStartupEdit(
                [](farw::PluginStartupInfo& info, farw::FarStandardFunctions&) {
                    info.PanelControl = nullptr;
                });
        session.load();
        REQUIRE(setClipboardText(L"before"));
        WidePluginInfoCall info = session.host->getPluginInfo(0xCC);
        CHECK_EQ_INT(info.pluginMenu.size(), 0);
        CHECK_EQ_INT(info.configMenu.size(), 0);
        CHECK_EQ_INT(info.diskMenu.size(), 0);
        // Nothing asked of the host at the start, the announcement, the command or the dialog.
        auto nothingAsked = [&session](const char* when) {
            SCOPE("%s", when);
            const SessionHost& host = *session.host;
            CHECK_EQ_INT(host.menus.size(), 0);
            CHECK_EQ_INT(host.messageBoxes.size(), 0);
            CHECK_EQ_INT(host.dialogs.size(), 0);
            CHECK_EQ_INT(host.controls.size(), 0);
            CHECK_EQ_INT(host.settingsCalls.size(), 0);
            CHECK_EQ_INT(host.getMsgs.size(), 0);
            CHECK_EQ_INT(host.standardCalls.size(), 0);
        };
        nothingAsked("the start");
        CHECK(session.convert(widePanel(L"C:\\windows", {L"win.ini"}), 0) == nullptr);
        nothingAsked("the command");
        CHECK_EQ_INT(session.configure(dialogcases::kOk), 0);
        nothingAsked("the dialog");
        CHECK_EQ_WSTR(clipboardText(), L"before");
        CHECK(!session.host->commandLineSet);
        CHECK_EQ_STR(session.stored(), "1111111");  // untouched: neither read back nor imported
        CHECK_EQ_INT(net.control.counters().listCalls, 0);
    }
}

// Bad input gets a quiet answer: NULL or 0, nothing shown, nothing delivered, nothing crashes.
TEST_CASE(bad_open_and_configure_input_is_answered_quietly) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    WideSession session("", kNetOnly);
    SessionHost& host = *session.host;
    const WideEntryPoints& entries = session.checked->real();
    struct Row {
        const char* label;
        const farw::Uuid* guid;
        int openFrom;
    } rows[] = {
        {"null Guid", nullptr, farw::OPEN_PLUGINSMENU},
        {"unknown Guid", &kUnknownGuid, farw::OPEN_PLUGINSMENU},
        {"the configuration item's Guid", &kRavelin3ConfigItem, farw::OPEN_PLUGINSMENU},
        {"the plug-in's own Guid", &kRavelin3Guid, farw::OPEN_PLUGINSMENU},
        {"from the command line", &kRavelin3MenuItem, farw::OPEN_COMMANDLINE},
        {"from the disk menu", &kRavelin3MenuItem, farw::OPEN_LEFTDISKMENU},
        {"from the right disk menu", &kRavelin3MenuItem, farw::OPEN_RIGHTDISKMENU},
        {"from a macro", &kRavelin3MenuItem, farw::OPEN_FROMMACRO},
        {"an unknown OpenFrom", &kRavelin3MenuItem, 77},
        {"a negative OpenFrom", &kRavelin3MenuItem, -1},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        host.dropAnswers();
        host.clearRecords();
        host.setPanel(widePanel(L"C:\\windows", {L"win.ini"}));
        host.queueAnswer(0);
        REQUIRE(setClipboardText(L"before"));
        CHECK(host.open(row.guid, row.openFrom) == nullptr);
        CHECK_EQ_INT(host.menus.size(), 0);
        CHECK_EQ_INT(host.messageBoxes.size(), 0);
        CHECK_EQ_INT(host.controls.size(), 0);
        CHECK_EQ_WSTR(clipboardText(), L"before");
        CHECK(!host.commandLineSet);
        // The same Guids at ConfigureW: 0, no dialog (the menu item's own Guid too).
        if (row.openFrom != farw::OPEN_PLUGINSMENU || row.guid == &kRavelin3ConfigItem) continue;
        host.dropAnswers();
        host.clearRecords();
        host.queueAnswer(dialogcases::kOk);
        CHECK_EQ_INT(host.configure(row.guid), 0);
        CHECK_EQ_INT(host.dialogs.size(), 0);
    }
    host.dropAnswers();
    host.clearRecords();
    host.queueAnswer(dialogcases::kOk);
    CHECK_EQ_INT(host.configure(&kRavelin3MenuItem), 0);
    CHECK_EQ_INT(host.dialogs.size(), 0);
    CHECK_EQ_STR(session.stored(), "0000100");
    // No record at all, and records that stop before their Guid.
    CHECK(entries.open(nullptr) == nullptr);
    CHECK_EQ_INT(entries.configure(nullptr), 0);
    farw::OpenInfo shortOpen{};
    shortOpen.StructSize = offsetof(farw::OpenInfo, Guid);
    shortOpen.OpenFrom = farw::OPEN_PLUGINSMENU;
    shortOpen.Guid = &kRavelin3MenuItem;
    host.clearRecords();
    host.queueAnswer(0);
    CHECK(entries.open(&shortOpen) == nullptr);
    CHECK_EQ_INT(host.menus.size(), 0);
    farw::ConfigureInfo shortConfigure{};
    shortConfigure.StructSize = offsetof(farw::ConfigureInfo, Guid);
    shortConfigure.Guid = &kRavelin3ConfigItem;
    CHECK_EQ_INT(entries.configure(&shortConfigure), 0);
    CHECK_EQ_INT(host.dialogs.size(), 0);
    entries.getPluginInfo(nullptr);
    entries.getGlobalInfo(nullptr);
    // Still working after all of it.
    REQUIRE(setClipboardText(L"before"));
    session.convert(widePanel(L"C:\\windows", {L"win.ini"}), 0);
    CHECK_EQ_WSTR(clipboardText(), uncWide(L"WIN\\win.ini"));
}

// The panel answering 0, or a size that does not fit what it then writes: nothing delivered,
// nothing crashes, and the next command works.
TEST_CASE(a_panel_that_answers_0_or_a_size_that_does_not_fit_delivers_nothing) {
    HeldNetDouble net;
    net.add(L"ΚΟΙΝΌ", L"C:\\Κοινό");
    WideSession session("", kNetOnly);
    const intptr_t record = static_cast<intptr_t>(sizeof(farw::PluginPanelItem));
    const intptr_t directory = static_cast<intptr_t>(sizeof(farw::FarPanelDirectory));
    struct Row {
        const char* label;
        WidePanelFault fault;
    } rows[] = {
        {"panel info 0", {farw::FCTL_GETPANELINFO, 0}},
        {"folder 0", {farw::FCTL_GETPANELDIRECTORY, 0}},
        {"folder -1", {farw::FCTL_GETPANELDIRECTORY, -1}},
        {"folder sized 0", {farw::FCTL_GETPANELDIRECTORY, 0, true}},
        {"folder sized below its record", {farw::FCTL_GETPANELDIRECTORY, directory - 1, true}},
        {"folder sized to its record alone", {farw::FCTL_GETPANELDIRECTORY, directory, true}},
        {"folder sized short of its name", {farw::FCTL_GETPANELDIRECTORY, directory + 16, true}},
        {"item 0", {farw::FCTL_GETSELECTEDPANELITEM, 0}},
        {"item -1", {farw::FCTL_GETSELECTEDPANELITEM, -1}},
        // An item is asked for into a block offered at once; these answers fill none of it.
        {"item answered below its record", {farw::FCTL_GETSELECTEDPANELITEM, record - 1}},
        {"item answered as its record alone", {farw::FCTL_GETSELECTEDPANELITEM, record}},
        {"item answered short of its name", {farw::FCTL_GETSELECTEDPANELITEM, record + 10}},
        {"item outgrowing every block offered", {farw::FCTL_GETSELECTEDPANELITEM, 4096}},
        {"item sized past any name", {farw::FCTL_GETSELECTEDPANELITEM, intptr_t(1) << 30}},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        for (int profile = 0; profile < 2; ++profile) {
            SCOPE("profile %d", profile);
            session.host->setPanelFaults({row.fault});
            REQUIRE(setClipboardText(L"before"));
            CHECK(session.convert(widePanel(L"C:\\Κοινό", {L"日本語.txt", L"b.txt"}), profile) ==
                  nullptr);
            CHECK_EQ_WSTR(clipboardText(), L"before");
            CHECK(!session.host->commandLineSet);
            bool faulted = false;
            for (const WideControlCall& call : session.host->controls)
                faulted = faulted || call.faulted;
            CHECK(faulted);
        }
    }
    session.host->setPanelFaults({});
    REQUIRE(setClipboardText(L"before"));
    session.convert(widePanel(L"C:\\Κοινό", {L"日本語.txt"}), 0);
    CHECK_EQ_WSTR(clipboardText(), uncWide(L"ΚΟΙΝΌ\\日本語.txt"));
    // A name past the block first offered is asked for again, into one of the size named.
    const std::wstring longName = std::wstring(700, L'n') + L"Ω.txt";
    session.convert(widePanel(L"C:\\Κοινό", {L"a", longName, L"b"}), 0);
    CHECK_EQ_WSTR(clipboardText(), uncWide(L"ΚΟΙΝΌ\\a") + L"\r\n" + uncWide(L"ΚΟΙΝΌ\\" + longName) +
                                       L"\r\n" + uncWide(L"ΚΟΙΝΌ\\b"));
}

TEST_CASE(global_info_names_the_plugin_and_the_oldest_host) {
    WideSession session;
    CHECK_EQ_INT(session.checked->checks, 1);  // SetStartupInfoW, checked as it returned
    const farw::GlobalInfo& info = session.host->globalInfo();
    CHECK_EQ_INT(info.StructSize, sizeof(farw::GlobalInfo));
    CHECK(sameUuid(info.Guid, kRavelin3Guid));
    CHECK_EQ_STR(wideToUtf8(info.Title), "Ravelin");
    CHECK_EQ_STR(wideToUtf8(info.Author), RAVELIN_AUTHOR);
    CHECK(!wideToUtf8(info.Description).empty());
    CHECK_EQ_INT(info.Version.Major, RAVELIN_VERSION_MAJOR);
    CHECK_EQ_INT(info.Version.Minor, RAVELIN_VERSION_MINOR);
    CHECK_EQ_INT(info.MinFarVersion.Major, 3);
    CHECK_EQ_INT(info.MinFarVersion.Minor, 0);
    CHECK(info.MinFarVersion.Build <= WideHostDouble::kBuild);
    CHECK(info.MinFarVersion.Build > 0);
    // The guide names that build.
    std::string guide;
    REQUIRE(wc::readFile(std::string(RAVELIN_SOURCE_DIR) + "/package/ReadMe.txt", &guide));
    std::string build = wc::format("%lu", static_cast<unsigned long>(info.MinFarVersion.Build));
    CHECK(guide.find("3.0." + build) != std::string::npos ||
          guide.find("build " + build) != std::string::npos);
    // A second call gives the same.
    farw::GlobalInfo again{};
    session.checked->real().getGlobalInfo(&again);
    CHECK(sameUuid(again.Guid, kRavelin3Guid));
    CHECK_EQ_STR(wideToUtf8(again.Title), "Ravelin");
}

TEST_CASE(plugin_info_announces_one_menu_item_and_one_configuration_item) {
    WideSession session;
    const std::string title = sourceMessages("RavelinEng.lng")[0];
    for (unsigned char fill : {0x00, 0xCC}) {
        SCOPE("record filled with 0x%02X", fill);
        WidePluginInfoCall info = session.host->getPluginInfo(fill);
        CHECK_EQ_INT(info.record.StructSize, sizeof(farw::PluginInfo));
        CHECK_EQ_INT(info.record.Flags, 0xC);  // PF_EDITOR | PF_VIEWER
        REQUIRE(info.pluginMenu.size() == 1);
        REQUIRE(info.configMenu.size() == 1);
        CHECK_EQ_INT(info.diskMenu.size(), 0);
        CHECK_EQ_INT(info.record.DiskMenu.Count, 0);
        REQUIRE(info.record.CommandPrefix != nullptr);
        CHECK_EQ_STR(wideToUtf8(info.record.CommandPrefix), "unc");
        CHECK(sameUuid(info.pluginMenu[0].guid, kRavelin3MenuItem));
        CHECK(sameUuid(info.configMenu[0].guid, kRavelin3ConfigItem));
        CHECK_EQ_STR(info.pluginMenu[0].text, title);
        CHECK_EQ_STR(info.configMenu[0].text, title);
    }
}

// The same ASCII cases through Ravelin.dll and Ravelin3.dll: the same texts on the clipboard and
// the command line, the same boxes and menus.
TEST_CASE(the_ansi_dll_gives_the_same_results_for_ascii_cases) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    net.add(L"DATA", L"C:\\Data");
    const std::string xml =
        "<?xml version='1.0' encoding='utf-8'?>\n"
        "<profiles><shares><share name='Reports' path='C:\\Data\\Reports'/></shares>\n"
        " <profile name='Slashes' resultTo='CommandLine' QuoteSpaces='false' pattern='file://$1'>"
        "<replace what='\\' to='/'/></profile>\n"
        " <profile name='Quoted' resultTo='Clipboard' QuoteSpaces='true' pattern='\\\\$1'/>\n"
        "</profiles>\n";
    struct Row {
        const char* label;
        std::string folder;
        std::vector<std::string> items;
        int profile;
        std::vector<int> answers;
        std::wstring clipboard;    // "before": untouched
        std::wstring commandLine;  // for the command-line profiles
        int boxes;
        std::string cursorOn = "";  // the item under the cursor, nothing selected
    };
    const std::wstring host = machineName();
    const std::vector<Row> rows = {
        {"one item", "C:\\windows", {"win.ini"}, 0, {}, uncWide(L"WIN\\win.ini"), L"", 0},
        {"two items", "C:\\windows", {"win.ini", "system.ini"}, 0, {},
         uncWide(L"WIN\\win.ini") + L"\r\n" + uncWide(L"WIN\\system.ini"), L"", 0},
        {"the command line", "C:\\windows", {"win.ini", "system.ini"}, 1, {}, L"before",
         uncWide(L"WIN\\win.ini") + L" " + uncWide(L"WIN\\system.ini"), 0},
        {"the shortest result wins", "C:\\Data\\Reports", {"May 2.doc"}, 0, {},
         uncWide(L"Reports\\May 2.doc"), L"", 0},
        {"a profile's pattern and rules", "C:\\Data\\Reports", {"a b.txt"}, 3, {}, L"before",
         L"file://" + host + L"/Reports/a b.txt", 0},
        {"a profile that quotes", "C:\\Data", {"a b.txt"}, 4, {},
         L"\"" + uncWide(L"DATA\\a b.txt") + L"\"", L"", 0},
        {"a network folder", "\\\\SRV\\share\\x", {"a.txt"}, 0, {}, L"\\\\SRV\\share\\x\\a.txt",
         L"", 0},
        {"an item no share holds, then stop", "C:\\Nowhere", {"a.txt", "b.txt"}, 0, {1},
         L"before", L"", 2},
        {"one of two fails, go on", "C:\\", {"nowhere.txt", "windows"}, 0, {0},
         uncWide(L"WIN"), L"", 2},
        {"a device path", "\\\\?\\Volume{0}\\x", {"a.txt"}, 0, {}, L"before", L"", 1},
        {"the cursor on \"..\"", "C:\\windows\\system32", {}, 0, {}, uncWide(L"WIN\\system32\\"),
         L"", 0},
        {"the cursor on a file", "C:\\windows", {}, 0, {}, uncWide(L"WIN\\win.ini"), L"", 0,
         "win.ini"},
    };
    PluginSession ansi(kAnsiRoot, xml, "0001100");
    WideSession wide(xml, "0001100");
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        // The cursor on the first selected item: with the cursor on ".." the ANSI road also
        // converts the folder when every selected item failed, which the Unicode road, told a
        // real selection by PPIF_SELECTED, does not.
        PanelSetup view = panel(row.folder, row.items,
                                row.cursorOn.empty() && !row.items.empty() ? row.items[0]
                                                                           : row.cursorOn);
        if (!row.cursorOn.empty()) view.items.push_back({row.cursorOn, false, 0});
        REQUIRE(setClipboardText(L"before"));
        ansi.convert(view, row.profile, row.answers);
        std::wstring ansiClipboard = clipboardText();
        REQUIRE(setClipboardText(L"before"));
        wide.convert(view, row.profile, row.answers);
        std::wstring wideClipboard = clipboardText();
        {
            SCOPE("Ravelin.dll");
            CHECK_EQ_WSTR(ansiClipboard, row.clipboard);
            CHECK_EQ_INT(ansi.host->messageBoxes.size(), row.boxes);
            if (!row.commandLine.empty()) CHECK_EQ_STR(ansi.host->commandLine, utf8(row.commandLine));
        }
        {
            SCOPE("Ravelin3.dll");
            CHECK_EQ_WSTR(wideClipboard, row.clipboard);
            CHECK_EQ_INT(wide.host->messageBoxes.size(), row.boxes);
            if (!row.commandLine.empty())
                CHECK_EQ_WSTR(asWide(wide.host->commandLineWide), row.commandLine);
        }
        // The same boxes, line by line, and the same menu.
        std::vector<std::vector<std::string>> wideBoxes = wide.boxes();
        for (size_t i = 0; i < wideBoxes.size() && i < ansi.host->messageBoxes.size(); ++i) {
            SCOPE("box %d", static_cast<int>(i));
            const MessageCall& ansiBox = ansi.host->messageBoxes[i];
            CHECK_EQ_STR(wide.host->messageBoxes[i].helpTopic.text, ansiBox.helpTopic.text);
            CHECK_EQ_INT(wide.host->messageBoxes[i].flags, ansiBox.flags);
            CHECK_EQ_INT(wide.host->messageBoxes[i].buttonsNumber, ansiBox.buttonsNumber);
            CHECK_EQ_INT(wideBoxes[i].size(), ansiBox.lines.size());
            for (size_t j = 0; j < wideBoxes[i].size() && j < ansiBox.lines.size(); ++j)
                CHECK_EQ_STR(wideBoxes[i][j], ansiBox.lines[j].text);
        }
        if (!CHECK(ansi.host->menus.size() == 1 && wide.host->menus.size() == 1)) continue;
        const MenuCall& ansiMenu = ansi.host->menus[0];
        const WideMenuCall& wideMenu = wide.host->menus[0];
        CHECK_EQ_STR(wideMenu.title.text, ansiMenu.title.text);
        CHECK_EQ_STR(wideMenu.helpTopic.text, ansiMenu.helpTopic.text);
        CHECK_EQ_INT(wideMenu.flags, ansiMenu.flags);
        REQUIRE(wideMenu.items.size() == static_cast<size_t>(ansiMenu.itemsNumber));
        for (size_t i = 0; i < wideMenu.items.size(); ++i) {
            SCOPE("menu item %d", static_cast<int>(i));
            CHECK_EQ_STR(wideMenu.items[i].text.text, ansiMenu.items[i].Text);
            CHECK_EQ_INT((wideMenu.items[i].flags & farw::MIF_SEPARATOR) != 0,
                         ansiMenu.items[i].Separator);
            CHECK_EQ_INT((wideMenu.items[i].flags & farw::MIF_SELECTED) != 0,
                         ansiMenu.items[i].Selected != 0);
            CHECK_EQ_INT((wideMenu.items[i].flags & farw::MIF_CHECKED) != 0,
                         ansiMenu.items[i].Checked != 0);
        }
    }
}

// Greek letters, which neither machine's 8-bit code page holds: Ravelin.dll sees them as "?"
// in the listing's share and in the panel's path (as FAR 3 hands them to an ANSI plug-in), and
// converts no such item; Ravelin3.dll keeps them.
TEST_CASE(letters_the_ansi_code_page_lacks_fail_on_ravelin_dll_and_arrive_on_ravelin3) {
    HeldNetDouble net;
    net.add(L"Ελληνικά", L"C:\\Κοινά");
    net.add(L"DATA", L"C:\\Data");
    PluginSession ansi(kAnsiRoot, "", kNetOnly);
    const std::vector<std::string> lost = {ansi.message(52), ansi.message(53)};
    CHECK(!lost[0].empty() && !lost[1].empty());
    const struct {
        const char* label;
        const char* folder;
        const char* item;
    } rows[] = {
        {"the share's name and folder lost their letters", "C:\\?????", "?????.txt"},
        {"the file's name lost its letters", "C:\\Data", "?????.txt"},
    };
    for (const auto& row : rows) {
        SCOPE("%s", row.label);
        REQUIRE(setClipboardText(L"before"));
        // The cursor on the item: on ".." the folder itself would follow a failed selection.
        ansi.convert(panel(row.folder, {row.item}, row.item), 0);
        std::vector<std::string> lines = {ansi.message(20)};
        lines.insert(lines.end(), lost.begin(), lost.end());
        const std::vector<std::vector<std::string>> expected = {ansi.box(lines)};
        CHECK(ansi.boxes() == expected);
        CHECK_EQ_WSTR(clipboardText(), L"before");
    }
    {
        SCOPE("a plain item beside them");
        REQUIRE(setClipboardText(L"before"));
        ansi.convert(panel("C:\\Data", {"plain.txt"}), 0);
        CHECK(ansi.host->messageBoxes.empty());
        CHECK_EQ_WSTR(clipboardText(), uncWide(L"DATA\\plain.txt"));
    }
    WideSession wide("", kNetOnly);
    convertBothWays(wide, {L"C:\\Κοινά", {L"Ωμέγα.txt"}, {uncWide(L"Ελληνικά\\Ωμέγα.txt")}});
}

// The options dialog of both DLLs: the same items at the same places with the same texts, hot
// keys, states, focus, default button and groups; the same size and help topic.
// Panels of other kinds and the command line, the table the native tests run through both faces:
// the find results' temporary panel (full paths on C:, on a SUBST drive for C:\windows, on a
// SUBST drive no share holds, on the network), its safe mode, a plug-in's items, the built-in
// command-line profile's quoting and the insertion at the cursor, on both DLLs.
TEST_CASE(panels_of_other_kinds_and_the_command_line_on_both_dlls) {
    using namespace panelcases;
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    const char substLetter = wc::freeDriveLetter();
    const std::string substDrive = std::string(1, substLetter) + ":";
    wc::SubstDrive subst(substDrive.c_str(), "C:\\windows");
    REQUIRE(subst.ok());
    const std::string unsharedFolder = wc::makeTempDir();
    const char unsharedLetter = wc::freeDriveLetter();
    const std::string unsharedDrive = std::string(1, unsharedLetter) + ":";
    wc::SubstDrive unshared(unsharedDrive.c_str(), unsharedFolder.c_str());
    REQUIRE(unshared.ok());
    const Drives drives = {substLetter, unsharedLetter};
    const std::string computer = utf8(machineName());
    auto oem = [](const std::string& text) { return fromUtf16(CP_OEMCP, decodeUtf8(text)); };
    auto fromOem = [](const std::string& text) { return fromUtf16(CP_UTF8, toUtf16(CP_OEMCP, text)); };

    PluginSession ansi(kAnsiRoot, "", "0000100");
    WideSession wide("", kNetOnly);
    for (const PanelCase& c : panelCases()) {
        SCOPE("%s", c.name);
        const size_t cursor = c.cursor < 0 ? std::string::npos : static_cast<size_t>(c.cursor);
        {
            SCOPE("Ravelin.dll");
            HostDouble& host = *ansi.host;
            REQUIRE(setClipboardText(L"old"));
            host.clearRecords();
            host.setPanel(panelOf(c, drives, oem));
            host.typeCommandLine(oem(c.typed), cursor);
            if (c.menu) host.queueAnswer(c.profile);
            for (size_t i = 0; i < c.boxes.size(); ++i) host.queueAnswer(0);
            CHECK(host.openPlugin(1, 0) == INVALID_HANDLE_VALUE);
            CHECK_EQ_INT(host.pendingAnswers(), 0);
            Outcome seen;
            seen.menu = !host.menus.empty();
            seen.boxes = boxLinesOf(host.messageBoxes, fromOem);
            seen.clipboard = utf8(clipboardText());
            seen.commandLine = fromOem(host.commandLine);
            auto message = [&](int id) { return fromOem(ansi.message(id)); };
            CHECK_EQ_STR(joinLines(differences(c, seen, message, computer, drives)), "");
        }
        {
            SCOPE("Ravelin3.dll");
            SessionHost& host = *wide.host;
            REQUIRE(setClipboardText(L"old"));
            host.dropAnswers();
            host.clearRecords();
            host.setPanel(panelOf(c, drives, [](const std::string& text) { return text; }));
            host.typeCommandLine(c.typed, cursor);
            if (c.menu) host.queueAnswer(c.profile);
            for (size_t i = 0; i < c.boxes.size(); ++i) host.queueAnswer(0);
            CHECK(host.open(&kRavelin3MenuItem) == nullptr);
            CHECK_EQ_INT(host.pendingAnswers(), 0);
            Outcome seen;
            seen.menu = !host.menus.empty();
            seen.boxes = boxLinesOf(host.messageBoxes, [](const std::string& text) { return text; });
            seen.clipboard = utf8(clipboardText());
            seen.commandLine = host.commandLine;
            auto message = [&](int id) { return host.messages().at(static_cast<size_t>(id)); };
            CHECK_EQ_STR(joinLines(differences(c, seen, message, computer, drives)), "");
        }
    }
}

TEST_CASE(the_options_dialog_is_the_ansi_dlls_item_for_item) {
    PluginSession ansi(kAnsiRoot, "", "1010010");
    WideSession wide("", "1010010");
    ansi.host->queueAnswer(-1);
    CHECK_EQ_INT(ansi.host->configure(0), 0);
    CHECK_EQ_INT(wide.configure(-1), 0);
    REQUIRE(ansi.host->dialogs.size() == 1 && wide.host->dialogs.size() == 1);
    const DialogCall& a = ansi.host->dialogs[0];
    const WideDialog& w = wide.host->dialogs[0];
    CHECK_EQ_INT(w.x1, a.x1);
    CHECK_EQ_INT(w.y1, a.y1);
    CHECK_EQ_INT(w.x2, a.x2);
    CHECK_EQ_INT(w.y2, a.y2);
    CHECK_EQ_STR(w.helpTopic.text, a.helpTopic.text);
    REQUIRE(w.items.size() == a.items.size());
    const farw::Flags64 shared = farw::DIF_CENTERGROUP | farw::DIF_SEPARATOR | farw::DIF_DISABLE;
    for (size_t i = 0; i < w.items.size(); ++i) {
        SCOPE("item %d", static_cast<int>(i));
        const FarDialogItem& ai = a.items[i];
        const WideDialogItem& wi = w.items[i];
        CHECK_EQ_INT(wi.type, ai.Type);
        CHECK_EQ_INT(wi.x1, ai.X1);
        CHECK_EQ_INT(wi.y1, ai.Y1);
        CHECK_EQ_INT(wi.x2, ai.X2);
        CHECK_EQ_INT(wi.y2, ai.Y2);
        CHECK_EQ_STR(wi.data.text, ai.Data);
        if (ai.Type == DI_CHECKBOX) CHECK_EQ_INT(wi.selected, ai.Selected);
        CHECK_EQ_INT((wi.flags & farw::DIF_FOCUS) != 0, ai.Focus != 0);
        CHECK_EQ_INT((wi.flags & farw::DIF_DEFAULTBUTTON) != 0, ai.DefaultButton != 0);
        CHECK_EQ_INT(wi.flags & shared, ai.Flags & shared);
    }
}
