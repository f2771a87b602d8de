// The shares of one command: read once, matched item by item within one folder by the rules of
// a full search, and the platform calls of a command that do not grow with its items.
#include "core/conversion_failure.h"
#include "core/version_record.h"
#include "functions/path_converter.h"
#include "functions/share_table.h"
#include "host_double.h"
#include "profiles/profile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ListedShares;
using testsupport::Share;

struct Options {
    bool hidden = false;
    bool system = false;
    bool firstMatch = false;
};
Options firstMatch() {
    Options o;
    o.firstMatch = true;
    return o;
}
Options hiddenToo() {
    Options o;
    o.hidden = true;
    return o;
}

// One command: the shares, the options, one folder and its items, each with the share-relative
// path it gives ("" when it does not convert).
struct FolderCase {
    const char* label;
    std::vector<Share> shares;
    Options options;
    const char* folder;
    std::vector<std::pair<const char*, const char*>> items;  // name (null: the folder itself)
};

const std::vector<FolderCase> kFolderCases = {
    // "?" is in no file, folder or share name: on the byte road a code page's lost letter,
    // matching nothing.
    {"shares and names that lost letters to the code page",
     {{0, "?", "C:\\DATA"}, {0, "DATA", "C:\\DATA"}, {0, "SUB", "C:\\DATA\\S?B"},
      {0, "A", "C:\\DATA\\A?.TXT"}},
     {},
     "C:\\DATA",
     {{"A.TXT", "DATA\\A.TXT"}, {"A?.TXT", ""}, {"S?B", ""}, {nullptr, "DATA\\"}}},
    {"shares above, at and below the folder",
     {{0, "DATA", "C:\\DATA"}, {0, "REP", "C:\\DATA\\REPORTS"},
      {0, "MAY", "C:\\DATA\\REPORTS\\MAY.DOC"}, {0, "SUBF", "C:\\DATA\\REPORTS\\SUB"}},
     {},
     "C:\\DATA\\REPORTS",
     {{"MAY.DOC", "MAY"},
      {"MAY.DOCX", "REP\\MAY.DOCX"},
      {"SUB", "SUBF"},
      {"SUBX", "REP\\SUBX"},
      {"JUNE.DOC", "REP\\JUNE.DOC"},
      {nullptr, "REP\\"}}},
    {"a shallow share with a short name beats a deep one",
     {{0, "ALLREPORTS", "C:\\DATA\\REPORTS"}, {0, "D", "C:\\DATA"}},
     {},
     "C:\\DATA\\REPORTS",
     {{"X", "D\\REPORTS\\X"}, {"LONGER.NAME", "D\\REPORTS\\LONGER.NAME"}}},
    {"first match: the first delivered that survives",
     {{0, "ALLREPORTS", "C:\\DATA\\REPORTS"}, {0, "D", "C:\\DATA"}, {0, "X", "C:\\DATA\\REPORTS\\X"}},
     firstMatch(),
     "C:\\DATA\\REPORTS",
     {{"X", "ALLREPORTS\\X"}, {"Y", "ALLREPORTS\\Y"}}},
    {"first match: a share below delivered first",
     {{0, "X", "C:\\DATA\\REPORTS\\X"}, {0, "D", "C:\\DATA"}},
     firstMatch(),
     "C:\\DATA\\REPORTS",
     {{"X", "X"}, {"Y", "D\\REPORTS\\Y"}}},
    {"the folder's share given with a backslash",
     {{0, "R", "C:\\DATA\\REPORTS\\"}},
     {},
     "C:\\DATA\\REPORTS",
     {{"X", "R\\X"}, {nullptr, "R\\"}}},
    {"a folder given with its backslash",
     {{0, "DATA", "C:\\DATA"}},
     {},
     "C:\\DATA\\",
     {{"X", "DATA\\X"}, {nullptr, "DATA\\"}}},
    {"case of the share, the folder and the item",
     {{0, "Rep", "c:\\data\\reports"}, {0, "M", "c:\\data\\reports\\may.doc"}},
     {},
     "C:\\Data\\Reports",
     {{"May.Doc", "M"}, {"Other.doc", "Rep\\Other.doc"}}},
    {"non-ASCII: ANSI shares, OEM folder and items",
     {{0, "\xCF", "c:\\\xEF"}, {0, "\xD1", "c:\\\xEF\\\xF1"}},
     {},
     "C:\\\x8F",
     {{"\x91", "\x91"}, {"\xE1", "\x91"}, {"\x92", "\x8F\\\x92"}}},
    {"a hidden share below the folder",
     {{0, "DATA", "C:\\DATA"}, {0, "DATA$", "C:\\DATA\\A"}},
     {},
     "C:\\DATA",
     {{"A", "DATA\\A"}, {"B", "DATA\\B"}}},
    {"a hidden share below the folder, allowed",
     {{0, "DATA", "C:\\DATA"}, {0, "DATA$", "C:\\DATA\\A"}},
     hiddenToo(),
     "C:\\DATA",
     {{"A", "DATA$"}, {"B", "DATA\\B"}}},
    {"only filtered shares contain the folder",
     {{0x80000000u, "ADMIN", "C:\\DATA"}, {0, "X$", "C:\\DATA"}, {0, "OK", "C:\\DATA\\OK"}},
     {},
     "C:\\DATA",
     {{"A", ""}, {"OK", "OK"}}},
    {"an empty name on the item itself gives way to the next share",
     {{0, "", "C:\\DATA\\X"}, {0, "DATA", "C:\\DATA"}},
     {},
     "C:\\DATA",
     {{"X", "DATA\\X"}, {"Y", "DATA\\Y"}}},
    {"an empty name on the item itself, first match",
     {{0, "", "C:\\DATA\\X"}, {0, "DATA", "C:\\DATA"}},
     firstMatch(),
     "C:\\DATA",
     {{"X", ""}, {"Y", "DATA\\Y"}}},
    {"a share deeper than the item",
     {{0, "AB", "C:\\DATA\\A\\B"}, {0, "DATA", "C:\\DATA"}},
     {},
     "C:\\DATA",
     {{"A", "DATA\\A"}, {nullptr, "DATA\\"}}},
    {"the root folder",
     {{0, "DATA", "C:\\DATA"}, {0, "", ""}, {0, "OTHER", "D:\\"}},
     {},
     "C:\\",
     {{"DATA", "DATA"}, {"DATA2", ""}, {nullptr, ""}}},
    {"ties: the first delivered, at the folder",
     {{0, "TWO", "C:\\DATA"}, {0, "ONE", "C:\\DATA"}},
     {},
     "C:\\DATA",
     {{"X", "TWO\\X"}}},
    {"ties: the first delivered, below before at",
     {{0, "ABCDEFG", "C:\\DATA\\X"}, {0, "ABCDE", "C:\\DATA"}},
     {},
     "C:\\DATA",
     {{"X", "ABCDEFG"}, {"Y", "ABCDE\\Y"}}},
    {"ties: the first delivered, at before below",
     {{0, "ABCDE", "C:\\DATA"}, {0, "ABCDEFG", "C:\\DATA\\X"}},
     {},
     "C:\\DATA",
     {{"X", "ABCDE\\X"}}},
    {"a share on a folder beside the folder",
     {{0, "DATA2", "C:\\DATA2"}, {0, "DAT", "C:\\DAT"}},
     {},
     "C:\\DATA",
     {{"X", ""}}},
};

class ShareTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        SharedString warm;  // the shared empty block is not ours to count
        baseline = standin::liveHeapBlocks();
        converter = new PathConverter();
        profile = new Profile("Test", -1);
        profile->computerName = "HOST";
        profile->pattern = "\\\\$1";
    }
    void TearDown() override {
        delete profile;
        delete converter;
        EXPECT_EQ(standin::liveHeapBlocks(), baseline);
    }
    ListedShares* install(const FolderCase& c) {
        auto* source = new ListedShares(c.shares);
        converter->setEnumerator(Owned<ShareEnumerator>(source));
        MatchRules rules;
        rules.allowHidden = c.options.hidden;
        rules.allowSpecial = c.options.system;
        rules.isFirstMatch = c.options.firstMatch;
        converter->setRules(rules, false);
        return source;
    }
    PathConverter* converter = nullptr;
    Profile* profile = nullptr;
    long baseline = 0;
};

// Every item of a folder, converted in one command, gives what a search of its full path gives.
TEST_F(ShareTableTest, ItemsOfOneFolderMatchAsTheirFullPathsDo) {
    for (const FolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.label);
        ListedShares* source = install(c);
        for (const auto& item : c.items) {
            SCOPED_TRACE(item.first ? item.first : "(the folder)");
            SharedString result;
            bool converted = converter->convert(c.folder, item.first, *profile, "\r\n", result);
            std::string expected = item.second;
            EXPECT_EQ(converted, !expected.empty());
            EXPECT_EQ(text(result), expected.empty() ? "" : "\\\\HOST\\" + expected);
        }
        EXPECT_EQ(source->passes, 1);  // one reading for the whole command

        // The same paths converted one by one, each with its own folder worked out: the
        // folder up to the path's last backslash, the rest as the item.
        Profile bare("Bare", -1);
        bare.computerName = "";
        bare.pattern = "$1";
        for (const auto& item : c.items) {
            std::string path = text(SharedString::joinPath(c.folder, item.first));
            SCOPED_TRACE(path);
            size_t split = path.rfind('\\') + 1;
            SharedString relative;
            converter->convert(path.substr(0, split).c_str(), path.substr(split).c_str(), bare,
                               "\r\n", relative);
            EXPECT_EQ(text(relative), item.second);
        }
        EXPECT_EQ(source->passes, 1);
    }
}

// Why a path failed is worked out from the shares already read, and leading folders are
// counted by character: in code page 932 the second byte of 0x95 0x5C is no backslash.
TEST_F(ShareTableTest, WhyAPathFailedCountsWholeFoldersByCharacter) {
    standin::setCodePages(932, 932);
    FolderCase c = {"", {{0, "ONE", "C:\\A"}, {0, "KANJI", "C:\\\x95\x5CX"}}, {},
                    "C:\\\x95\x5C\\SUB", {}};
    ListedShares* source = install(c);
    SharedString result;
    EXPECT_FALSE(converter->convert(c.folder, "a.txt", *profile, "\r\n", result));
    BasicFailureReason<char> reason = converter->whyNotConverted(c.folder, "a.txt");
    EXPECT_EQ(reason.kind, kFailNoShare);
    // Both have the drive alone in common, so none is named; counted by byte, KANJI would be.
    EXPECT_EQ(text(reason.nearestName), "");
    EXPECT_EQ(text(reason.nearestPath), "");
    EXPECT_EQ(source->passes, 1);
}

// The preview's list of one item: every share that contains it, shortest first; its first
// is what the converter delivers under the full search's rules, for every item of the table.
TEST_F(ShareTableTest, EveryContainingShareIsListedShortestFirst) {
    for (const FolderCase& c : kFolderCases) {
        if (c.options.firstMatch) continue;
        SCOPED_TRACE(c.label);
        install(c);
        for (const auto& item : c.items) {
            SCOPED_TRACE(item.first ? item.first : "(the folder)");
            ModuleVector<SharedString> every{4};
            converter->convertEvery(c.folder, item.first, *profile, every);
            std::string expected = item.second;
            ASSERT_EQ(every.size() == 0, expected.empty());
            if (!expected.empty()) {
                EXPECT_EQ(text(every[0]), "\\\\HOST\\" + expected);
            }
            for (int i = 1; i < every.size(); ++i)
                EXPECT_LE(every[i - 1].length(), every[i].length());
            // The converting path's state is left as it was.
            SharedString result;
            converter->convert(c.folder, item.first, *profile, "\r\n", result);
            EXPECT_EQ(text(result), expected.empty() ? "" : "\\\\HOST\\" + expected);
        }
    }
    const FolderCase several = {"several shares",
                                {{0, "ROOT", "C:\\"}, {0, "DATA", "C:\\DATA"},
                                 {0, "HID$", "C:\\DATA\\SUB"}, {0, "SUB", "C:\\DATA\\SUB\\"},
                                 {0, "BESIDE", "C:\\DATA\\SU"}, {0, "A", "C:\\DATA\\SUB\\A.TXT"},
                                 {0, "NONE", ""}},
                                {},
                                "C:\\DATA\\SUB",
                                {}};
    install(several);
    ModuleVector<SharedString> every{4};
    converter->convertEvery(several.folder, "A.TXT", *profile, every);
    std::vector<std::string> got;
    for (int i = 0; i < every.size(); ++i) got.push_back(text(every[i]));
    EXPECT_EQ(got, (std::vector<std::string>{"\\\\HOST\\A", "\\\\HOST\\SUB\\A.TXT",
                                             "\\\\HOST\\DATA\\SUB\\A.TXT",
                                             "\\\\HOST\\ROOT\\DATA\\SUB\\A.TXT"}));
}

TEST_F(ShareTableTest, ANewCommandReadsTheSharesAfresh) {
    FolderCase c = {"", {{0, "DATA", "C:\\DATA"}}, {}, "C:\\DATA", {}};
    ListedShares* first = install(c);
    SharedString result;
    EXPECT_TRUE(converter->convert("C:\\DATA", "A", *profile, "\r\n", result));
    EXPECT_TRUE(converter->convert("C:\\DATA", "B", *profile, "\r\n", result));
    EXPECT_EQ(first->passes, 1);

    c.shares = {{0, "NEW", "C:\\DATA"}};
    ListedShares* second = install(c);
    SharedString next;
    EXPECT_TRUE(converter->convert("C:\\DATA", "A", *profile, "\r\n", next));
    EXPECT_EQ(text(next), "\\\\HOST\\NEW\\A");
    EXPECT_EQ(second->passes, 1);
}

TEST_F(ShareTableTest, TheDriveIsAskedOncePerCommand) {
    standin::setDosDevice("S:", "\\??\\C:\\DATA");
    FolderCase c = {"", {{0, "DATA", "C:\\DATA"}}, {}, "", {}};
    install(c);
    SharedString result;
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(converter->convert("S:\\REPORTS", name, *profile, "\r\n", result));
    EXPECT_TRUE(converter->convert("S:\\REPORTS", nullptr, *profile, "\r\n", result));
    EXPECT_EQ(text(result),
              "\\\\HOST\\DATA\\REPORTS\\A\r\n\\\\HOST\\DATA\\REPORTS\\B\r\n"
              "\\\\HOST\\DATA\\REPORTS\\C\r\n\\\\HOST\\DATA\\REPORTS\\");
    EXPECT_EQ(standin::dosDeviceCalls(), 1);

    // The next command asks again: the drive may have been changed in between.
    standin::setDosDevice("S:", "\\??\\C:\\OTHER");
    install(c);
    SharedString other;
    EXPECT_FALSE(converter->convert("S:\\REPORTS", "A", *profile, "\r\n", other));
    EXPECT_EQ(standin::dosDeviceCalls(), 2);
}

TEST_F(ShareTableTest, AFailedReadingFailsTheCommandWithoutAskingAgain) {
    for (int throwAt : {0, 1}) {
        SCOPED_TRACE(throwAt);
        auto* source = new ListedShares({{0, "DATA", "C:\\DATA"}, {0, "B", "C:\\B"}}, throwAt);
        converter->setEnumerator(Owned<ShareEnumerator>(source));
        for (int item = 0; item < 2; ++item) {
            testsupport::expectConvertRaises(*converter, "C:\\DATA", "X", *profile, kShareListFailed);
        }
        EXPECT_EQ(source->passes, 0);
    }
}

// The matching itself: the shares that contain a folder are found once, the rest of an item's
// key is read only when shares lie below the folder.
TEST_F(ShareTableTest, TheFolderSelectionNeedsTheNameOnlyForSharesBelowIt) {
    struct Case {
        const char* folderKey;
        bool needsName;
    } cases[] = {
        {"C:\\DATA\\", true},  // C:\DATA\SUB lies below
        {"C:\\DATA\\SUB\\", false},
        {"C:\\OTHER\\", false},
        {"D:\\", false},
    };
    ListedShares source({{0, "DATA", "C:\\DATA"}, {0, "SUB", "C:\\DATA\\SUB"}});
    ShareTable table;
    table.read(&source);
    ASSERT_EQ(table.size(), 2);
    EXPECT_STREQ(table.upperPath(1), "C:\\DATA\\SUB");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderKey);
        table.selectFolder(c.folderKey, static_cast<int>(strlen(c.folderKey)), MatchRules());
        EXPECT_EQ(table.needsRestKey(), c.needsName);
    }
}

// ---- the platform calls of one command, through the host and the whole module ----

const char* const kNtSharesKey = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
const char* const kOptionNames[6] = {"isHidden", "isSystem", "isFirstMatch",
                                     "enumXML",  "enumNet",  "enumReg"};
const int kShares = 10;

std::string shareName(int i) { return "SH" + std::to_string(i); }
std::string sharePath(int i) { return "C:\\SHARES\\SH" + std::to_string(i); }

struct Counts {
    int dosDevice, netList, libraryLoads, regOpen, reg, wide, coInit, fileAttributes;
    long heapAllocs;  // not compared: it grows with the items, slowly
    bool operator==(const Counts& o) const {
        return dosDevice == o.dosDevice && netList == o.netList &&
               libraryLoads == o.libraryLoads && regOpen == o.regOpen && reg == o.reg &&
               wide == o.wide && coInit == o.coInit && fileAttributes == o.fileAttributes;
    }
    static Counts now() {
        return {standin::dosDeviceCalls(),    standin::netListCalls(),
                standin::libraryLoads(),      standin::regOpenCalls(),
                standin::regCalls(),          standin::wideConversionCalls(),
                standin::coInitializeCalls(), standin::fileAttributeCalls(), 0};
    }
    Counts since(const Counts& before) const {
        return {dosDevice - before.dosDevice, netList - before.netList,
                libraryLoads - before.libraryLoads, regOpen - before.regOpen,
                reg - before.reg, wide - before.wide, coInit - before.coInit,
                fileAttributes - before.fileAttributes, 0};
    }
};

void PrintTo(const Counts& c, std::ostream* out) {
    *out << "{QueryDosDevice " << c.dosDevice << ", listing " << c.netList << ", loads "
         << c.libraryLoads << ", key opens " << c.regOpen << ", registry " << c.reg
         << ", wide conversions " << c.wide << ", CoInitialize " << c.coInit
         << ", file attributes " << c.fileAttributes << "}";
}

struct SourceCase {
    const char* label;
    const char* options;  // isHidden isSystem isFirstMatch enumXML enumNet enumReg
    Counts contract;      // what one command asks of its source, whatever its items
    bool checkContract[8];
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.label; }

class CommandCalls : public ::testing::TestWithParam<SourceCase> {
protected:
    void SetUp() override {
        standin::reset();
        releaseSharedEmpty();  // ExitFAR frees it, so it must not count in the baseline
        baseline = standin::liveHeapBlocks();
        dir = fs::temp_directory_path() /
              ("share-table-" + std::to_string(getpid()) + "-" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* file : {"RavelinEng.lng", "RavelinRus.lng"})
            fs::copy_file(fs::path(RAVELIN_SOURCE_DIR) / "lang" / file, dir / file);
    }
    void TearDown() override {
        fs::remove_all(dir);
        standin::reset();
    }

    fs::path dir;
    long baseline = 0;
};

TEST_P(CommandCalls, OneItemAndFiftyItemsAskTheSameOfThePlatform) {
    const SourceCase& c = GetParam();
    versionRecord() = OSVERSIONINFOA();  // NT, as the stand-in starts
    std::string xml = "<profiles><shares>";
    std::vector<standin::NetShare> net;
    for (int i = 0; i < kShares; ++i) {
        xml += "<share name='" + shareName(i) + "' path='" + sharePath(i) + "'/>";
        standin::NetShare share;
        std::string name = shareName(i), path = sharePath(i);
        share.name = std::u16string(name.begin(), name.end());
        share.path = std::u16string(path.begin(), path.end());
        net.push_back(share);
        standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtSharesKey, shareName(i).c_str(),
                                   {"MaxUses=4294967295", "Permissions=0",
                                    "Path=" + sharePath(i), "Type=0"});
    }
    xml += "</shares></profiles>";
    // The module joins "config.xml" to its folder with a backslash, part of the name here.
    std::ofstream(dir / "\\config.xml") << xml;
    standin::setNetShares(net);

    {
        HostDouble host(testsupport::checkedPlugin((dir / "Ravelin.dll").string()));
        for (int i = 0; i < 6; ++i)
            writeStoredOption(host.rootKey(), kOptionNames[i], c.options[i] - '0');
        ASSERT_TRUE(host.load());

        auto command = [&](int items) {
            PanelSetup panel;
            panel.curDir = sharePath(3);
            for (int i = 0; i < items; ++i)
                panel.items.push_back({"FILE" + std::to_string(i) + ".TXT", true, 0});
            host.clearRecords();
            host.setPanel(panel);
            host.queueAnswer(0);  // the clipboard profile
            Counts before = Counts::now();
            long allocations = standin::heapAllocCalls();
            host.openPlugin();
            Counts made = Counts::now().since(before);
            made.heapAllocs = standin::heapAllocCalls() - allocations;
            EXPECT_TRUE(host.messageBoxes.empty());
            std::string clip;
            EXPECT_TRUE(hostClipboardText(CF_OEMTEXT, &clip));
            EXPECT_EQ(clip.substr(0, clip.find('\r')), "\\\\HOST\\SH3\\FILE0.TXT");
            if (items > 1) {
                EXPECT_EQ(clip.substr(clip.rfind('\n') + 1),
                          "\\\\HOST\\SH3\\FILE" + std::to_string(items - 1) + ".TXT");
            }
            return made;
        };

        command(1);  // the first command makes what lives from one command to the next
        long settled = standin::liveHeapBlocks();
        Counts one = command(1);
        EXPECT_EQ(standin::liveHeapBlocks(), settled);
        Counts fifty = command(50);
        EXPECT_EQ(standin::liveHeapBlocks(), settled);
        Counts many = command(500);
        EXPECT_EQ(standin::liveHeapBlocks(), settled);
        EXPECT_EQ(one, fifty);
        EXPECT_EQ(fifty, many);
        // Texts and lists grow by half of what they hold: allocations follow the logarithm of
        // the items, not the items.
        EXPECT_LT(fifty.heapAllocs - one.heapAllocs, 49);
        EXPECT_LT(many.heapAllocs - fifty.heapAllocs, 45);

        const int contract[8] = {c.contract.dosDevice, c.contract.netList,
                                 c.contract.libraryLoads, c.contract.regOpen, c.contract.reg,
                                 c.contract.wide, c.contract.coInit, c.contract.fileAttributes};
        const int seen[8] = {fifty.dosDevice, fifty.netList, fifty.libraryLoads, fifty.regOpen,
                             fifty.reg, fifty.wide, fifty.coInit, fifty.fileAttributes};
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(k);
            if (c.checkContract[k]) {
                EXPECT_EQ(seen[k], contract[k]);
            }
        }
        host.exitFar();
        host.unload();
    }
    EXPECT_EQ(standin::liveHeapBlocks(), baseline);
    EXPECT_EQ(standin::regOpenKeys(), 0);
    EXPECT_EQ(standin::liveLibraries(), 0);
    EXPECT_EQ(standin::coInitializeCalls(), standin::coUninitializeCalls());
}

// Per command: one QueryDosDeviceA; the listing call and its closing continuation; one open of
// the share key; one walk of the share elements (two attributes, each passing UTF-16 with a
// size query and a conversion both ways, plus the clipboard's one conversion) under one
// CoInitialize, after one look for the file; and in every case one look at config.xml's write
// time and size before the menu.
INSTANTIATE_TEST_SUITE_P(
    Sources, CommandCalls,
    ::testing::Values(
        SourceCase{"network", "000010", {1, 2, 1, 0, 0, 0, 0, 1, 0},
                   {true, true, true, true, true, false, true, true}},
        SourceCase{"registry", "000001", {1, 0, 0, 1, 0, 1, 0, 1, 0},
                   {true, true, true, true, false, true, true, true}},
        SourceCase{"xml", "000100", {1, 0, 0, 0, 0, 1 + kShares * 2 * 4, 1, 2, 0},
                   {true, true, true, true, true, true, true, true}}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

// The same folder cases on the UTF-16 road, where their texts are the same in every code page
// (ASCII, and no "?", which only the byte road takes for a lost letter): the converter of WCHAR
// gives what the byte one gives.
TEST(WideShareTableTest, ItemsOfOneFolderMatchAsOnTheByteRoad) {
    standin::reset();
    releaseSharedEmpty();
    const long heap = standin::liveHeapBlocks();
    {
        WidePathConverter wideConverter;
        WideProfile wideProfile(widetext::text<WCHAR>("Test").data(), -1);
        wideProfile.computerName = widetext::text<WCHAR>("HOST");
        wideProfile.pattern = widetext::text<WCHAR>("\\\\$1");
        const WideString separator = widetext::text<WCHAR>("\r\n");
        for (const FolderCase& c : kFolderCases) {
            bool ascii = true;
            for (const char* t : {c.folder}) for (const char* p = t; *p; ++p) ascii &= *p > 0;
            for (const Share& share : c.shares)
                for (char b : share.name + share.path) ascii &= b > 0;
            for (const auto& item : c.items)
                for (const char* p = item.first ? item.first : ""; *p; ++p) ascii &= *p > 0;
            for (const Share& share : c.shares)
                ascii &= (share.name + share.path).find('?') == std::string::npos;
            if (!ascii) continue;
            SCOPED_TRACE(c.label);
            auto* source = new testsupport::WideListedShares(c.shares);
            wideConverter.setEnumerator(Owned<WideShareEnumerator>(source));
            MatchRules rules;
            rules.allowHidden = c.options.hidden;
            rules.allowSpecial = c.options.system;
            rules.isFirstMatch = c.options.firstMatch;
            wideConverter.setRules(rules, false);
            for (const auto& item : c.items) {
                SCOPED_TRACE(item.first ? item.first : "(the folder)");
                WideString result;
                std::basic_string<WCHAR> name = widetext::units<WCHAR>(item.first);
                bool converted = wideConverter.convert(widetext::text<WCHAR>(c.folder),
                                                       item.first ? name.c_str() : nullptr,
                                                       wideProfile, separator, result);
                std::string expected = item.second;
                EXPECT_EQ(converted, !expected.empty());
                EXPECT_EQ(widetext::utf8(result), expected.empty() ? "" : "\\\\HOST\\" + expected);
            }
            EXPECT_EQ(source->passes, 1);
        }
    }
    releaseSharedEmpty();
    EXPECT_EQ(standin::liveHeapBlocks(), heap);
}

}  // namespace
