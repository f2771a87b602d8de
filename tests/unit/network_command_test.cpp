// The convert command on paths that are on the network already and with the administrative
// share, driven through the console host double with the plug-in linked in: the boxes, the
// question, the ".." step, both deliveries and the dialog's new box in both languages.
#include "../common/dialog_cases.h"
#include "host_double.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

const char kRoot[] = "Software\\Far Manager\\Plugins";

// The English texts the boxes are made of, as the language file holds them.
const char kTitle[] = "Ravelin";
const char kOk[] = "OK";
const char kAskGoOn[] = "This item could not be converted. Go on with the next one?";
const char kGoOn[] = "&Go on";
const char kStop[] = "&Stop";
const char kNoneConverted[] = "None of the items could be converted.";
const char kNotLocal[] = "The folder is not on a local drive.";
const char kAdminShareBox[] = "Use the drive's &administrative share when no share fits";
// The Russian one in code page 866: "Брать &административный ресурс диска, если ни один ресурс
// не подходит".
const char kAdminShareBoxRussian[] =
    "\x81\xE0\xA0\xE2\xEC &\xA0\xA4\xAC\xA8\xAD\xA8\xE1\xE2\xE0\xA0\xE2\xA8\xA2\xAD\xEB\xA9 "
    "\xE0\xA5\xE1\xE3\xE0\xE1 \xA4\xA8\xE1\xAA\xA0, \xA5\xE1\xAB\xA8 \xAD\xA8 \xAE\xA4\xA8\xAD "
    "\xE0\xA5\xE1\xE3\xE0\xE1 \xAD\xA5 \xAF\xAE\xA4\xE5\xAE\xA4\xA8\xE2";

// The box after the last item, with why that item did not convert when it is given.
Lines errorBox(const std::string& line, const std::string& why = "") {
    Lines lines = {kTitle, line};
    if (!why.empty()) lines.push_back(why);
    lines.push_back(kOk);
    return lines;
}
Lines question(const std::string& item, const std::string& why) {
    return {kTitle, kAskGoOn, item, why, kGoOn, kStop};
}

class NetworkCommand : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        folder = fs::temp_directory_path() /
                 ("network-command-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* file : {"RavelinEng.lng", "RavelinRus.lng"})
            fs::copy_file(fs::path(RAVELIN_SOURCE_DIR) / "lang" / file, folder / file);
        hostClipboardSet(CF_OEMTEXT, "old");
    }
    void TearDown() override {
        if (host) {
            host->exitFar();
            host->unload();
        }
        host.reset();
        fs::remove_all(folder);
    }
    // The plug-in beside its language files and, when given, config.xml; options stored first.
    HostDouble& start(const std::string& configXml = "",
                      std::vector<std::pair<const char*, DWORD>> options = {},
                      const char* language = "English") {
        // The native module puts a backslash before "config.xml" (a Windows path).
        if (!configXml.empty())
            std::ofstream(folder / "\\config.xml", std::ios::binary) << configXml;
        for (const auto& option : options) writeStoredOption(kRoot, option.first, option.second);
        host.reset(new HostDouble(testsupport::checkedPlugin((folder / "Ravelin.dll").string())));
        host->setLanguage(language);
        EXPECT_TRUE(host->load());
        return *host;
    }
    void convert(const std::string& curDir, const std::vector<std::string>& selected,
                 int menuAnswer, std::vector<int> boxAnswers = {}, const std::string& cursor = "") {
        PanelSetup panel;
        panel.curDir = curDir;
        for (const std::string& name : selected) panel.items.push_back({name, true, 0x20});
        if (selected.empty()) panel.items.push_back({"file.txt", false, 0x20});
        panel.cursor = cursor;
        host->clearRecords();
        host->setPanel(panel);
        host->queueAnswer(menuAnswer);
        for (int answer : boxAnswers) host->queueAnswer(answer);
        host->openPlugin(1, 0);
    }
    std::vector<Lines> boxes() const {
        std::vector<Lines> all;
        for (const MessageCall& call : host->messageBoxes) {
            Lines lines;
            for (const HostText& line : call.lines) lines.push_back(line.text);
            all.push_back(lines);
        }
        return all;
    }
    static std::string clipboard(UINT format = CF_OEMTEXT) {
        std::string text;
        hostClipboardText(format, &text);
        return text;
    }

    fs::path folder;
    std::unique_ptr<HostDouble> host;
};

TEST_F(NetworkCommand, MappedDriveToTheClipboardAndTheCommandLine) {
    standin::setMprConnection("Z:", "\\\\FILESERVER\\TEAM");
    start();
    convert("Z:\\Projects", {"Plan.doc", "Budget.xls"}, 0);
    EXPECT_TRUE(boxes().empty());
    const std::string both =
        "\\\\FILESERVER\\TEAM\\Projects\\Plan.doc\r\n\\\\FILESERVER\\TEAM\\Projects\\Budget.xls";
    EXPECT_EQ(clipboard(CF_OEMTEXT), both);
    EXPECT_EQ(clipboard(CF_TEXT), both);
    // One folder, one question to the provider for the whole command.
    EXPECT_EQ(standin::mprCalls(), std::vector<std::string>{"WNetGetUniversalNameA(Z:\\)"});

    convert("Z:\\Projects", {"Plan.doc", "Budget.xls"}, 1);
    EXPECT_TRUE(host->commandLineSet);
    EXPECT_EQ(
        host->commandLine,
        "\\\\FILESERVER\\TEAM\\Projects\\Plan.doc \\\\FILESERVER\\TEAM\\Projects\\Budget.xls");

    // Nothing selected, the cursor on "..": the folder itself, its root too.
    for (const char* curDir : {"Z:\\Projects", "Z:\\"}) {
        SCOPED_TRACE(curDir);
        convert(curDir, {}, 0, {}, "..");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(clipboard(),
                  curDir[3] ? "\\\\FILESERVER\\TEAM\\Projects\\" : "\\\\FILESERVER\\TEAM\\");
    }
}

TEST_F(NetworkCommand, NonAsciiServerAndShareInEveryFormat) {
    // cp1251 "\\СЕРВЕР\ОТДЕЛ", as the provider answers in the ANSI code page.
    standin::setMprConnection("Z:", "\\\\\xD1\xC5\xD0\xC2\xC5\xD0\\\xCE\xD2\xC4\xC5\xCB");
    start();
    convert("Z:\\", {"a.txt"}, 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(clipboard(CF_OEMTEXT), "\\\\\x91\x85\x90\x82\x85\x90\\\x8E\x92\x84\x85\x8B\\a.txt");
    EXPECT_EQ(clipboard(CF_TEXT), "\\\\\xD1\xC5\xD0\xC2\xC5\xD0\\\xCE\xD2\xC4\xC5\xCB\\a.txt");
    std::u16string wide;
    ASSERT_TRUE(hostClipboardUnicode(&wide));
    EXPECT_EQ(wide,
              u"\\\\\u0421\u0415\u0420\u0412\u0415\u0420\\\u041E\u0422\u0414\u0415\u041B\\a.txt");
}

TEST_F(NetworkCommand, ADriveWhoseConnectionCannotBeHadFailsItsItems) {
    standin::setMprConnection("Z:", "\\\\FILESERVER\\TEAM");
    standin::failMprDrive("Z:", ERROR_CONNECTION_UNAVAIL);
    standin::setNetShares({{u"Z", 0, u"Z:\\"}});  // no local share stands in for it
    start();
    convert("Z:\\Docs", {"a.txt", "b.txt"}, 0, {0});
    const std::string why = "Z:\\Docs is not on a local drive.";
    EXPECT_EQ(boxes(),
              (std::vector<Lines>{question("Z:\\Docs\\a.txt", why), errorBox(kNoneConverted, why)}));
    EXPECT_EQ(clipboard(), "old");
    // The ".." step too.
    convert("Z:\\Docs", {}, 0, {}, "..");
    EXPECT_EQ(boxes(), (std::vector<Lines>{errorBox(kNoneConverted, why)}));
}

TEST_F(NetworkCommand, UnknownDrivesAndNoProviderGoTheUsualWay) {
    standin::setNetShares({{u"DATA", 0, u"D:\\DATA"}});
    for (bool mpr : {true, false}) {
        SCOPED_TRACE(mpr ? "the provider knows no D:" : "no mpr");
        standin::setMprLibraryPresent(mpr);
        start();
        convert("D:\\DATA", {"a.txt"}, 0);
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(clipboard(), "\\\\HOST\\DATA\\a.txt");
        host->exitFar();
        host->unload();
        host.reset();
    }
}

TEST_F(NetworkCommand, UncFoldersAndSubstDrivesOntoThem) {
    standin::setDosDevice("U:", "\\??\\UNC\\SRV\\SHARE\\DIR");
    start();
    struct Row {
        const char* folder;
        std::vector<std::string> selected;
        const char* cursor;
        const char* expected;
    } rows[] = {
        {"\\\\SRV\\SHARE", {"a.txt", "b c.txt"}, "",
         "\\\\SRV\\SHARE\\a.txt\r\n\\\\SRV\\SHARE\\b c.txt"},
        {"\\\\SRV\\SHARE\\", {"a.txt"}, "", "\\\\SRV\\SHARE\\a.txt"},
        {"\\\\SRV\\SHARE\\Dir", {}, "..", "\\\\SRV\\SHARE\\Dir\\"},
        {"U:\\Sub", {"a.txt"}, "", "\\\\SRV\\SHARE\\DIR\\Sub\\a.txt"},
        {"U:\\", {}, "..", "\\\\SRV\\SHARE\\DIR\\"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        convert(row.folder, row.selected, 0, {}, row.cursor);
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(clipboard(), row.expected);
    }
    // Device paths keep their box, and the clipboard what it held.
    for (const char* folder : {"\\\\?\\C:\\Data", "\\\\.\\PIPE"}) {
        SCOPED_TRACE(folder);
        hostClipboardSet(CF_OEMTEXT, "old");
        convert(folder, {"a.txt"}, 0);
        EXPECT_EQ(boxes(), (std::vector<Lines>{errorBox(kNotLocal)}));
        EXPECT_EQ(clipboard(), "old");
    }
}

TEST_F(NetworkCommand, FileProfilesWriteNetworkPathsByTheirRules) {
    standin::setMprConnection("Z:", "\\\\FILESERVER\\TEAM\\");
    start(
        "<profiles computerName='IGNORED'>"
        "<profile name='URL' resultTo='Clipboard' QuoteSpaces='false' pattern='file://$1'>"
        "<replace what='\\' to='/'/><replace what=' ' to='%20'/></profile>"
        "<profile name='Quoted' resultTo='CommandLine' QuoteSpaces='true' pattern='\\\\$1'/>"
        "<profile name='Bare' resultTo='Clipboard' QuoteSpaces='false'/>"
        "</profiles>");
    convert("Z:\\My Docs", {"a b.txt"}, 3);
    EXPECT_EQ(clipboard(), "file://FILESERVER/TEAM/My%20Docs/a%20b.txt");
    convert("\\\\SRV\\SHARE\\My Docs", {"a b.txt", "c.txt"}, 4);
    EXPECT_EQ(host->commandLine,
              "\"\\\\SRV\\SHARE\\My Docs\\a b.txt\" \"\\\\SRV\\SHARE\\My Docs\\c.txt\"");
    convert("Z:\\", {"c.txt"}, 5);
    EXPECT_EQ(clipboard(), "FILESERVER\\TEAM\\c.txt");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(NetworkCommand, TheAdministrativeShareOnAndOff) {
    standin::setNetShares({{u"DATA", 0, u"C:\\Data"}});
    standin::setDriveType("D:\\", DRIVE_CDROM);
    standin::setDriveType("A:\\", DRIVE_REMOVABLE);
    struct Row {
        const char* label;
        DWORD option;
        const char* folder;
        std::vector<std::string> selected;
        const char* cursor;
        const char* clipboard;  // "old": nothing converted, the box of message 20
        const char* why = "";   // that box's reason
    } rows[] = {
        {"on, no share fits", 1, "C:\\Private", {"diary.txt"}, "",
         "\\\\HOST\\C$\\Private\\diary.txt"},
        {"on, the share fits", 1, "C:\\Data", {"a.txt"}, "", "\\\\HOST\\DATA\\a.txt"},
        {"on, both in one folder", 1, "C:\\", {"Data", "Private"}, "",
         "\\\\HOST\\DATA\r\n\\\\HOST\\C$\\Private"},
        {"on, the root itself", 1, "C:\\", {}, "..", "\\\\HOST\\C$\\"},
        // No share on D: or A: has a leading folder in common with them: no share is named.
        {"on, a CD-ROM", 1, "D:\\Setup", {"a.txt"}, "", "old", "No share contains D:\\Setup."},
        {"on, a removable drive", 1, "A:\\", {"a.txt"}, "", "old", "No share contains A:\\."},
        // The drive alone in common names no share either.
        {"off, no share fits", 0, "C:\\Private", {"diary.txt"}, "", "old",
         "No share contains C:\\Private."},
        {"off, the share fits", 0, "C:\\Data", {"a.txt"}, "", "\\\\HOST\\DATA\\a.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        hostClipboardSet(CF_OEMTEXT, "old");
        start("", {{"useAdminShare", row.option}});
        convert(row.folder, row.selected, 0, {}, row.cursor);
        EXPECT_EQ(clipboard(), row.clipboard);
        if (std::string(row.clipboard) == "old")
            EXPECT_EQ(boxes(), (std::vector<Lines>{errorBox(kNoneConverted, row.why)}));
        else
            EXPECT_TRUE(boxes().empty());
        host->exitFar();
        host->unload();
        host.reset();
    }
}

TEST_F(NetworkCommand, TheDialogsNewBoxInBothLanguagesAndItsEffect) {
    for (const char* language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        clearStoredOptions(kRoot);
        HostDouble& h = start("", {}, language);
        h.queueAnswer(12, {4});  // the new box, then OK
        EXPECT_EQ(h.configure(0), 1);
        ASSERT_EQ(h.dialogs.size(), 1u);
        const DialogCall& dialog = h.dialogs[0];
        EXPECT_EQ(dialog.itemsNumber, 14);
        EXPECT_EQ(dialog.y2, 16);
        EXPECT_EQ(dialog.items[4].Type, DI_CHECKBOX);
        EXPECT_STREQ(dialog.items[4].Data,
                     std::string(language) == "English" ? kAdminShareBox : kAdminShareBoxRussian);
        EXPECT_EQ(dialog.items[4].Y1, 5);
        EXPECT_EQ(dialog.items[6].Flags & DIF_SEPARATOR, static_cast<DWORD>(DIF_SEPARATOR));
        EXPECT_EQ(dialog.closed[4].Selected, 1);
        std::vector<StoredOption> stored = readStoredOptions(kRoot);
        ASSERT_EQ(stored.size(), 8u);
        EXPECT_STREQ(stored[6].name, "useAdminShare");
        EXPECT_EQ(stored[6].type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(stored[6].number(), 1u);
        // From the next command on, a folder no share holds goes through C$.
        convert("C:\\Private", {"diary.txt"}, 0);
        EXPECT_EQ(clipboard(), "\\\\HOST\\C$\\Private\\diary.txt");
        h.exitFar();
        h.unload();
        host.reset();
    }
}

}  // namespace

namespace {

// The computer name in front of a result by the useDnsName option: the DNS name where there is
// one, else the NetBIOS name; a profile's own computerName and the file's stay as they are.
struct DnsRow {
    const char* label;
    DWORD option;
    bool nt;
    const char* dnsName;  // nullptr: the call fails
    bool exported;        // kernel32 has GetComputerNameEx
    const char* clipboard;
};

const DnsRow kDnsRows[] = {
    {"off", 0, true, "host.corp.example", true, "\\\\HOST\\C$\\Private\\diary.txt"},
    {"on", 1, true, "host.corp.example", true, "\\\\host.corp.example\\C$\\Private\\diary.txt"},
    {"on, an empty name", 1, true, "", true, "\\\\HOST\\C$\\Private\\diary.txt"},
    {"on, the call fails", 1, true, nullptr, true, "\\\\HOST\\C$\\Private\\diary.txt"},
    {"on, no such call", 1, true, "host.corp.example", false, "\\\\HOST\\C$\\Private\\diary.txt"},
    {"on, Windows 9x", 1, false, "host.corp.example", true, "\\\\HOST\\C$\\Private\\diary.txt"},
};

}  // namespace

TEST_F(NetworkCommand, TheDnsNameOptionPicksTheComputerName) {
    for (const DnsRow& row : kDnsRows) {
        SCOPED_TRACE(row.label);
        clearStoredOptions(kRoot);
        standin::setPlatform(row.nt ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS,
                             row.nt ? 5 : 4, row.nt ? 1 : 10);
        standin::setDnsName(row.dnsName ? row.dnsName : "");
        standin::failDnsName(!row.dnsName);
        standin::setKernelNameExPresent(row.exported);
        hostClipboardSet(CF_OEMTEXT, "old");
        start("", {{"useAdminShare", 1}, {"useDnsName", row.option}, {"enumNet", 0}});
        convert("C:\\Private", {"diary.txt"}, 0);
        EXPECT_EQ(clipboard(), row.clipboard);
        host->exitFar();
        host->unload();
        host.reset();
    }
    standin::setPlatform(VER_PLATFORM_WIN32_NT);
}

TEST_F(NetworkCommand, TheDnsNameTickedInTheDialogCountsFromTheNextCommand) {
    start("<profiles><profile name='Own' resultTo='Clipboard' QuoteSpaces='false' "
          "computerName='OWN'/><profile name='Plain' resultTo='Clipboard' "
          "QuoteSpaces='false'/></profiles>",
          {{"useAdminShare", 1}, {"enumNet", 0}});
    convert("C:\\Private", {"diary.txt"}, 0);
    EXPECT_EQ(clipboard(), "\\\\HOST\\C$\\Private\\diary.txt");
    host->queueAnswer(dialogcases::kOk, {dialogcases::kDnsName});
    EXPECT_EQ(host->configure(0), 1);
    for (const auto& row : std::vector<std::pair<int, const char*>>{
             {0, "\\\\host.corp.example\\C$\\Private\\diary.txt"},
             // The file's profiles, without a pattern: the network path as it is.
             {3, "OWN\\C$\\Private\\diary.txt"},
             {4, "host.corp.example\\C$\\Private\\diary.txt"}}) {
        SCOPED_TRACE(row.first);
        convert("C:\\Private", {"diary.txt"}, row.first);
        EXPECT_EQ(clipboard(), row.second);
    }
}
