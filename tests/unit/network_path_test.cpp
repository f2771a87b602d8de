// Paths that are on the network already (UNC folders, SUBST drives onto UNC targets, drives
// the network provider has mapped) and the administrative share of a local fixed drive, as the
// path converter writes them by a profile's rules.
#include "core/conversion_failure.h"
#include "core/version_record.h"
#include "functions/network_path.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::BasicListedShares;
using testsupport::expectAppends;
using testsupport::expectConvertRaises;
using testsupport::ListedShares;
using testsupport::Share;
using testsupport::shownOnRoad;
using testsupport::textOnRoad;
using testsupport::unitsOnRoad;

// The machine of one row: SUBST drives, the provider's drives, drive types, the platform.
struct Machine {
    std::vector<std::pair<const char*, std::string>> substs;       // "S:", "\\??\\C:\\DATA"
    std::vector<std::pair<const char*, const char*>> connections;  // "Z:", remote (ANSI)
    // setUp hands these over after the connections, so a row can have Z: both connected and
    // failing, and the failure is then what the converter meets.
    std::vector<std::pair<const char*, DWORD>> failures;           // "X:", error
    // The keys here are root paths with their backslash, unlike the bare "Z:" of the lists above,
    // because the drive type is asked of a root.
    std::vector<std::pair<const char*, UINT>> driveTypes;          // "D:\\", DRIVE_CDROM
    bool win9x = false;
    bool mprAbsent = false;
    // Given by the name of the A export; setUp turns it into the W name on the UTF-16 road.
    // nullptr takes no export away.
    const char* mprMissing = nullptr;
    // 0 is the Win32 code for success, so the call then answers from the connections and failures
    // above. ERROR_NOT_SUPPORTED makes the converter fall back to WNetGetConnection.
    DWORD universalResult = 0;
    // Tells the converter that its buffer is too small however often it asks again, so the retries
    // must end by themselves: the row that sets it expects four calls and no path.
    bool moreDataForever = false;
};

// The name of an mpr export on the road of C: its A form, or its W form for UTF-16.
template <class C>
std::string onRoad(const std::string& exportName) {
    std::string name = exportName;
    // "WNetGetConnectionA" becomes "WNetGetConnectionW" for UTF-16 and stays as it is for bytes.
    // The test for an empty name comes first because back() of an empty string is undefined.
    if (sizeof(C) > 1 && !name.empty() && name.back() == 'A') name.back() = 'W';
    return name;
}
// The provider's calls of the road of C: "WNetGetConnectionA(Z:)", or W for UTF-16.
template <class C>
std::vector<std::string> onRoad(const std::vector<std::string>& calls) {
    std::vector<std::string> named;
    for (const std::string& call : calls) {
        // The name is cut off before the bracket, so that the letter looked at is the export's
        // last one and not the closing bracket. A call written without a bracket would make substr
        // throw std::out_of_range.
        size_t open = call.find('(');
        named.push_back(onRoad<C>(call.substr(0, open)) + call.substr(open));
    }
    return named;
}

// Builds the row's machine from nothing, so no drive, failure or call count of the row before is
// left. C matters just for the name of the missing export; the default serves the tests that stay
// on the byte road.
template <class C = char>
void setUp(const Machine& m) {
    standin::reset();
    if (m.win9x) standin::setPlatform(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
    // The record is process-wide state. It is emptied and filled again after the platform is set,
    // so that a Windows 9x row does not pass its version on to the next row.
    versionRecord() = OSVERSIONINFOA();
    fillVersionRecord();
    for (const auto& subst : m.substs) standin::setDosDevice(subst.first, subst.second);
    for (const auto& drive : m.connections) standin::setMprConnection(drive.first, drive.second);
    for (const auto& drive : m.failures) standin::failMprDrive(drive.first, drive.second);
    for (const auto& drive : m.driveTypes) standin::setDriveType(drive.first, drive.second);
    standin::setMprLibraryPresent(!m.mprAbsent);
    // The temporary string lives to the end of this statement, so the pointer is good for the
    // duration of the call.
    standin::setMprExportMissing(m.mprMissing ? onRoad<C>(m.mprMissing).c_str() : nullptr);
    standin::setMprUniversalResult(m.universalResult);
    standin::setMprMoreDataForever(m.moreDataForever);
}

// What a row changes in a profile. The defaults give a plain UNC path: computer name HOST, no
// replacements, no quotes.
struct Rules {
    const char* computerName = "HOST";
    // Order counts, since a later pair sees what an earlier one wrote. With A to B and then B to
    // C, "SHARE\AaBb" becomes "SHBRE\BaBb" and then "SHCRE\CaCb".
    std::vector<std::pair<const char*, const char*>> replaces;
    // Puts back the two leading backslashes that "$1" lacks: "SRV\SHARE\a" becomes
    // "\\SRV\SHARE\a". With an empty pattern the text comes out without them.
    const char* pattern = "\\\\$1";
    bool quoteSpaces = false;
};

// Copies the rules into a profile in the characters of the road. The lists are appended to and not
// cleared, so the profile must be a new one.
template <class C>
void fill(BasicProfile<C>& profile, const Rules& rules) {
    profile.computerName = widetext::text<C>(rules.computerName);
    profile.pattern = widetext::text<C>(rules.pattern);
    profile.quoteSpaces = rules.quoteSpaces;
    for (const auto& rule : rules.replaces) {
        // What to look for and what to put in its place are kept in two lists that belong together
        // by position, so one entry goes to both for each pair.
        profile.whatList.append(widetext::text<C>(rule.first));
        profile.toList.append(widetext::text<C>(rule.second));
    }
}

// The same folder name on two drives under two share names, so the expected text shows which drive
// was matched: C:\DATA gives DATA, D:\DATA gives DDATA.
const std::vector<Share> kLocalShares = {{0, "DATA", "C:\\DATA"}, {0, "DDATA", "D:\\DATA"}};

// The UTF-16 road's texts of a row whose bytes are OEM or ANSI, in UTF-8; nullptr: the row's
// own text, which is ASCII.
struct Twin {
    const char* folder = nullptr;
    const char* item = nullptr;
    // Can be set alone: a row whose folder and item are ASCII but whose SUBST target is not leaves
    // the two fields above at nullptr.
    const char* expected = nullptr;
};

// One conversion and all that can be seen of it: the answer, the text, the walk over the shares
// and the calls of the provider. It is filled by position, so the order of the fields is part of
// the table.
struct Row {
    const char* label;
    Machine machine;
    const char* folder;
    // nullptr and "" both stand for the folder itself, whose path then ends in one backslash,
    // whether or not the folder was given with one.
    const char* item;
    Rules rules;
    // False goes with an empty expected text: an item that cannot be converted adds nothing to the
    // result.
    bool converted;
    const char* expected;  // the result when it started empty
    // 0 together with converted false is a network drive that cannot be reached: it is given up
    // without looking for a share. 1 is a drive taken as local, whether or not a share fits.
    int sharePasses;       // passes over the share sources: 0 for a path on the network
    // Compared in full, so order and repeats count: two equal entries mean that the call was made
    // again with a larger buffer, and an empty list means that the provider was not asked.
    std::vector<std::string> providerCalls;  // as the byte road makes them (the A exports)
    Twin wide = {};
};

// The lists are taken by value and moved in, which lets a row write its pairs in place as a braced
// list.
Rules rulesWith(std::vector<std::pair<const char*, const char*>> replaces,
                const char* pattern = "\\\\$1") {
    Rules r;
    r.replaces = std::move(replaces);
    r.pattern = pattern;
    return r;
}
Rules patterned(const char* pattern) { return rulesWith({}, pattern); }
Rules computer(const char* name) {
    Rules r;
    r.computerName = name;
    return r;
}
Rules quoted() {
    Rules r;
    r.quoteSpaces = true;
    return r;
}

// A machine whose provider knows these drives and which is otherwise as the defaults of Machine
// leave it.
Machine mapped(std::vector<std::pair<const char*, const char*>> connections) {
    Machine m;
    m.connections = std::move(connections);
    return m;
}
Machine substed(std::vector<std::pair<const char*, std::string>> substs) {
    Machine m;
    m.substs = std::move(substs);
    return m;
}
// The usual machine of the tables. It stands before kRows because constants of one file are built
// in the order they are written, and the rows copy it while they are built.
const Machine kTeam = mapped({{"Z:", "\\\\FILESERVER\\TEAM"}});
// The provider is asked about the root of the drive, with its backslash, and not about the folder.
// WNetGetConnection in contrast takes the bare "Z:".
const std::string kAskZ = "WNetGetUniversalNameA(Z:\\)";

// Works on a copy, so kTeam itself stays unchanged for the other rows. The change is a plain
// function pointer, which a lambda converts to as long as it captures nothing.
Machine withFault(Machine m, void (*change)(Machine&)) {
    change(m);
    return m;
}

// The rows follow the choices of the converter: a drive with a network target gets its remote name
// in place of the letter, so with Z: on \\FILESERVER\TEAM the folder Z:\Projects\2024 and
// Budget.xls give \\FILESERVER\TEAM\Projects\2024\Budget.xls. Errors that say the drive is not a
// network one lead on to the shares; errors of a network drive end the conversion. Bytes above
// 0x7F are ANSI in connections and SUBST targets but OEM in folder, item and expected text.
const std::vector<Row> kRows = {
    // Drives the provider has connected to a network resource.
    {"mapped drive root", kTeam, "Z:\\", "Plan.doc", {}, true, "\\\\FILESERVER\\TEAM\\Plan.doc",
     0, {kAskZ}},
    {"mapped drive root itself", kTeam, "Z:\\", "", {}, true, "\\\\FILESERVER\\TEAM\\", 0, {kAskZ}},
    {"mapped drive, deep folder", kTeam, "Z:\\Projects\\2024", "Budget.xls", {}, true,
     "\\\\FILESERVER\\TEAM\\Projects\\2024\\Budget.xls", 0, {kAskZ}},
    {"mapped drive, deep folder itself", kTeam, "Z:\\Projects\\2024\\", nullptr, {}, true,
     "\\\\FILESERVER\\TEAM\\Projects\\2024\\", 0, {kAskZ}},
    {"mapped drive in lower case", kTeam, "z:\\docs", "a.txt", {}, true,
     "\\\\FILESERVER\\TEAM\\docs\\a.txt", 0, {"WNetGetUniversalNameA(z:\\)"}},
    {"remote name with a backslash at its end", mapped({{"Y:", "\\\\FILESERVER\\ROOT\\"}}),
     "Y:\\Docs", "a.txt", {}, true, "\\\\FILESERVER\\ROOT\\Docs\\a.txt", 0,
     {"WNetGetUniversalNameA(Y:\\)"}},
    {"remote name with a backslash at its end, root itself",
     mapped({{"Y:", "\\\\FILESERVER\\ROOT\\"}}), "Y:\\", nullptr, {}, true,
     "\\\\FILESERVER\\ROOT\\", 0, {"WNetGetUniversalNameA(Y:\\)"}},
    // cp1251 "\\СЕРВЕР\ОТДЕЛ" arrives in cp866; the panel's OEM item stays as it is.
    {"non-ASCII server and share",
     mapped({{"Z:", "\\\\\xD1\xC5\xD0\xC2\xC5\xD0\\\xCE\xD2\xC4\xC5\xCB"}}), "Z:\\\x8F\xA0\xAF",
     "\xE4.txt", {}, true,
     "\\\\\x91\x85\x90\x82\x85\x90\\\x8E\x92\x84\x85\x8B\\\x8F\xA0\xAF\\\xE4.txt", 0, {kAskZ},
     {"Z:\\Пап", "ф.txt", "\\\\СЕРВЕР\\ОТДЕЛ\\Пап\\ф.txt"}},
    {"a remote name longer than the first buffer",
     mapped({{"Z:", "\\\\FILESERVER\\TEAM\\" "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}}),
     "Z:\\", "x", {}, true,
     "\\\\FILESERVER\\TEAM\\" "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\\x",
     0, {kAskZ, kAskZ}},
    {"the computer name of the profile does not apply", kTeam, "Z:\\", "a", computer("OTHER"),
     true, "\\\\FILESERVER\\TEAM\\a", 0, {kAskZ}},

    // Where WNetGetUniversalNameA does not serve, the drive's connection does.
    {"Windows 9x asks for the connection", withFault(kTeam, [](Machine& m) { m.win9x = true; }),
     "Z:\\Docs", "a.txt", {}, true, "\\\\FILESERVER\\TEAM\\Docs\\a.txt", 0,
     {"WNetGetConnectionA(Z:)"}},
    {"Windows 9x, remote name with a backslash at its end",
     withFault(mapped({{"Y:", "\\\\FILESERVER\\ROOT\\"}}), [](Machine& m) { m.win9x = true; }),
     "Y:\\Docs", "a.txt", {}, true, "\\\\FILESERVER\\ROOT\\Docs\\a.txt", 0,
     {"WNetGetConnectionA(Y:)"}},
    {"universal names not supported",
     withFault(kTeam, [](Machine& m) { m.universalResult = ERROR_NOT_SUPPORTED; }), "Z:\\", "a",
     {}, true, "\\\\FILESERVER\\TEAM\\a", 0, {kAskZ, "WNetGetConnectionA(Z:)"}},
    {"no WNetGetUniversalNameA in mpr",
     withFault(kTeam, [](Machine& m) { m.mprMissing = "WNetGetUniversalNameA"; }), "Z:\\", "a",
     {}, true, "\\\\FILESERVER\\TEAM\\a", 0, {"WNetGetConnectionA(Z:)"}},

    // Drives the provider does not know go the usual way, to the shares.
    {"unknown drive letter", kTeam, "D:\\DATA", "x", {}, true, "\\\\HOST\\DDATA\\x", 1,
     {"WNetGetUniversalNameA(D:\\)"}},
    {"no network", withFault(kTeam, [](Machine& m) { m.failures = {{"C:", ERROR_NO_NETWORK}}; }),
     "C:\\DATA", "x", {}, true, "\\\\HOST\\DATA\\x", 1, {"WNetGetUniversalNameA(C:\\)"}},
    {"no provider knows the drive",
     withFault(kTeam, [](Machine& m) { m.failures = {{"C:", ERROR_NO_NET_OR_BAD_PATH}}; }),
     "C:\\DATA", "x", {}, true, "\\\\HOST\\DATA\\x", 1, {"WNetGetUniversalNameA(C:\\)"}},
    {"a letter that is no device",
     withFault(kTeam, [](Machine& m) { m.failures = {{"C:", ERROR_BAD_DEVICE}}; }), "C:\\DATA",
     "x", {}, true, "\\\\HOST\\DATA\\x", 1, {"WNetGetUniversalNameA(C:\\)"}},
    {"no mpr", withFault(kTeam, [](Machine& m) { m.mprAbsent = true; }), "Z:\\DATA", "x", {},
     false, "", 1, {}},
    {"no mpr, a local drive", withFault(kTeam, [](Machine& m) { m.mprAbsent = true; }),
     "C:\\DATA", "x", {}, true, "\\\\HOST\\DATA\\x", 1, {}},
    {"Windows 9x, a local drive",
     withFault(kTeam, [](Machine& m) { m.mprMissing = "WNetGetUniversalNameA"; m.win9x = true; }),
     "C:\\DATA", "x", {}, true, "\\\\HOST\\DATA\\x", 1, {"WNetGetConnectionA(C:)"}},

    // A network drive whose connection cannot be had: the item is not converted.
    {"remembered but disconnected",
     withFault(kTeam, [](Machine& m) { m.failures = {{"Z:", ERROR_CONNECTION_UNAVAIL}}; }),
     "Z:\\Docs", "a.txt", {}, false, "", 0, {kAskZ}},
    {"the network's own failure",
     withFault(kTeam, [](Machine& m) { m.failures = {{"Z:", ERROR_EXTENDED_ERROR}}; }), "Z:\\",
     "a.txt", {}, false, "", 0, {kAskZ}},
    {"disconnected on Windows 9x",
     withFault(kTeam,
               [](Machine& m) {
                   // Z: stays connected from kTeam and fails as well, so this shows that an error
                   // of WNetGetConnectionA ends the conversion just as one of the universal name
                   // call does.
                   m.failures = {{"Z:", ERROR_CONNECTION_UNAVAIL}};
                   m.win9x = true;
               }),
     "Z:\\", "a.txt", {}, false, "", 0, {"WNetGetConnectionA(Z:)"}},
    {"a provider that always wants more room",
     withFault(kTeam, [](Machine& m) { m.moreDataForever = true; }), "Z:\\", "a", {}, false, "",
     0, {kAskZ, kAskZ, kAskZ, kAskZ}},
    {"connected to a name that is no network path", mapped({{"Z:", "FILESERVER/TEAM"}}), "Z:\\",
     "a", {}, false, "", 0, {kAskZ}},

    // SUBST drives onto network paths.
    {"SUBST onto a UNC folder", substed({{"S:", "\\??\\UNC\\SRV\\SHARE\\DIR"}}), "S:\\Sub", "x",
     {}, true, "\\\\SRV\\SHARE\\DIR\\Sub\\x", 0, {}},
    {"SUBST onto a UNC folder, its root itself", substed({{"S:", "\\??\\UNC\\SRV\\SHARE\\DIR"}}),
     "S:\\", "", {}, true, "\\\\SRV\\SHARE\\DIR\\", 0, {}},
    {"SUBST onto a UNC share with a backslash", substed({{"S:", "\\??\\UNC\\SRV\\SHARE\\"}}),
     "S:\\", "x", {}, true, "\\\\SRV\\SHARE\\x", 0, {}},
    {"SUBST onto a UNC target in ANSI", substed({{"S:", "\\??\\UNC\\SRV\\\xCE\xD2\xC4\xC5\xCB"}}),
     "S:\\", "x", {}, true, "\\\\SRV\\\x8E\x92\x84\x85\x8B\\x", 0, {},
     {nullptr, nullptr, "\\\\SRV\\ОТДЕЛ\\x"}},
    {"SUBST onto UNC without a server", substed({{"S:", "\\??\\UNC\\"}}), "S:\\", "x", {}, false,
     "", 0, {}},
    {"SUBST onto a mapped drive's folder",
     withFault(kTeam, [](Machine& m) { m.substs = {{"T:", "\\??\\Z:\\Projects"}}; }),
     "T:\\2024", "a.txt", {}, true, "\\\\FILESERVER\\TEAM\\Projects\\2024\\a.txt", 0, {kAskZ}},
    {"SUBST onto a mapped drive's root",
     withFault(kTeam, [](Machine& m) { m.substs = {{"T:", "\\??\\Z:\\"}}; }), "T:\\", "a.txt",
     {}, true, "\\\\FILESERVER\\TEAM\\a.txt", 0, {kAskZ}},
    {"SUBST onto a local folder still asks about its drive",
     withFault(kTeam, [](Machine& m) { m.substs = {{"S:", "\\??\\C:\\DATA"}}; }), "S:\\", "x",
     {}, true, "\\\\HOST\\DATA\\x", 1, {"WNetGetUniversalNameA(C:\\)"}},

    // Folders that are network paths already pass through unchanged.
    {"UNC folder", {}, "\\\\SRV\\SHARE", "a.txt", {}, true, "\\\\SRV\\SHARE\\a.txt", 0, {}},
    {"UNC folder with a backslash", {}, "\\\\SRV\\SHARE\\", "a.txt", {}, true,
     "\\\\SRV\\SHARE\\a.txt", 0, {}},
    {"UNC folder itself", {}, "\\\\SRV\\SHARE", "", {}, true, "\\\\SRV\\SHARE\\", 0, {}},
    {"UNC folder with a backslash, itself", {}, "\\\\SRV\\SHARE\\", nullptr, {}, true,
     "\\\\SRV\\SHARE\\", 0, {}},
    {"UNC deep folder, letter case kept", {}, "\\\\srv\\Share\\Dir\\Sub", "A b.TXT", {}, true,
     "\\\\srv\\Share\\Dir\\Sub\\A b.TXT", 0, {}},
    {"a server's shares", {}, "\\\\SRV", "SHARE", {}, true, "\\\\SRV\\SHARE", 0, {}},
    {"UNC folder in OEM", {}, "\\\\SRV\\\x8E\x92\x84\x85\x8B", "\xE4", {}, true,
     "\\\\SRV\\\x8E\x92\x84\x85\x8B\\\xE4", 0, {},
     {"\\\\SRV\\ОТДЕЛ", "ф", "\\\\SRV\\ОТДЕЛ\\ф"}},

    // The profile's rules on a network path: "$1" is the path without its leading "\\".
    {"rules before the pattern", {}, "\\\\SRV\\SHARE", "a.txt", rulesWith({{"\\", "/"}}), true,
     "\\\\SRV/SHARE/a.txt", 0, {}},
    {"file URL", kTeam, "Z:\\My Docs", "a b.txt",
     rulesWith({{"\\", "/"}, {" ", "%20"}}, "file://$1"), true,
     "file://FILESERVER/TEAM/My%20Docs/a%20b.txt", 0, {kAskZ}},
    {"no pattern", kTeam, "Z:\\", "a", patterned(""), true, "FILESERVER\\TEAM\\a", 0, {kAskZ}},
    {"pattern with $1 twice", {}, "\\\\SRV\\SHARE", "a", patterned("$1|$1"), true,
     "SRV\\SHARE\\a|SRV\\SHARE\\a", 0, {}},
    {"rules in order, case-sensitive", {}, "\\\\SRV\\SHARE", "AaBb",
     rulesWith({{"A", "B"}, {"B", "C"}}), true, "\\\\SRV\\SHCRE\\CaCb", 0, {}},
    {"rules that empty the text", {}, "\\\\SRV\\SHARE", "a", rulesWith({{"SRV\\SHARE\\a", ""}}),
     true, "\\\\", 0, {}},
    {"quoting a space", substed({{"S:", "\\??\\UNC\\SRV\\SHARE"}}), "S:\\My Docs", "a.txt",
     quoted(), true, "\"\\\\SRV\\SHARE\\My Docs\\a.txt\"", 0, {}},
    {"quoting without a space", {}, "\\\\SRV\\SHARE", "a.txt", quoted(), true,
     "\\\\SRV\\SHARE\\a.txt", 0, {}},
};

// The converter of the road of C (bytes or UTF-16) on a fresh machine.
template <class C>
class RoadPaths : public ::testing::Test {
protected:
    // Brings the heap to a known state before counting. The order matters: the empty texts are
    // settled first, then the blocks are counted, and the converter is made last so that its own
    // blocks are not part of the baseline.
    void SetUp() override {
        standin::reset();
        releaseSharedEmpty();  // an earlier test may have left the wide empty text alive
        SharedString warm;     // the shared empty block is not ours to count
        baseline = standin::liveHeapBlocks();
        converter = new BasicPathConverter<C>();
    }
    void TearDown() override {
        // The converter goes before the count, and with it the share source it owns; a block that
        // either leaves behind shows up as a difference from the baseline.
        delete converter;
        if (sizeof(C) > 1) {
            releaseSharedEmpty();  // the wide empty text is the road's, not the fixture's to count
            // Makes the shared empty block of the byte road present again, as it was when SetUp
            // counted; without it the count could differ with nothing leaked.
            SharedString warm;
        }
        EXPECT_EQ(standin::liveHeapBlocks(), baseline);
        // The version record outlives the fixture, and not every test calls setUp, so a Windows 9x
        // version must not stay in it.
        versionRecord() = OSVERSIONINFOA();
    }
    // Gives the converter a new share source, which also starts a new command: the folder placed
    // before is forgotten. The converter owns the source; the pointer returned is for reading its
    // count of passes and must not be deleted or used after the source is replaced.
    BasicListedShares<C>* install(std::vector<Share> shares, bool fails = false) {
        // The second argument is what sets a failing source apart from a working one: 0 makes the
        // walk over the shares fail, -1 lets it run through.
        auto* source = new BasicListedShares<C>(std::move(shares), fails ? 0 : -1);
        converter->setEnumerator(Owned<BasicShareEnumerator<C>>(source));
        return source;
    }
    BasicPathConverter<C>* converter = nullptr;
    // Heap blocks alive before the converter was made; TearDown expects the same number.
    long baseline = 0;
};

// The tests on bytes alone. They can use the fixture's members by plain name, because the base is
// not a template parameter's.
class NetworkPaths : public RoadPaths<char> {};

// The fixture of the tests that run once per character type. Its base depends on C, so its members
// have to be reached through this->.
template <class C>
class NetworkPathRoads : public RoadPaths<C> {};
TYPED_TEST_SUITE(NetworkPathRoads, testsupport::CharacterTypes, testsupport::TypeNames);

// Every row on both roads: the same machine, the road's own calls of the provider.
TYPED_TEST(NetworkPathRoads, ConvertTable) {
    typedef TypeParam C;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.label);
        // Per row and not per test, since the converter and the fixture are shared by the whole
        // table while the calls counted below must be those of one row.
        setUp<C>(row.machine);
        // Installed for network rows too: 0 passes then shows that the shares were there and were
        // not walked. It also makes the converter place the folder afresh, which matters where two
        // rows in a row use the same one.
        BasicListedShares<C>* shares = this->install(kLocalShares);
        BasicProfile<C> profile(widetext::units<C>("Test").c_str(), -1);
        fill(profile, row.rules);
        const BasicSharedString<C> folder = textOnRoad<C>(row.folder, row.wide.folder);
        const std::basic_string<C> item = unitsOnRoad<C>(row.item, row.wide.item);
        // A string object cannot tell a missing item from an empty one, so the null pointer is
        // taken from the row itself.
        const C* itemName = row.item ? item.c_str() : nullptr;
        const std::string expected = shownOnRoad<C>(row.expected, row.wide.expected);
        BasicSharedString<C> result;
        // The separator is a line break here, yet no expected text has one: the result starts
        // empty, and nothing is put before the first item.
        EXPECT_EQ(this->converter->convert(folder, itemName, profile, widetext::text<C>("\r\n"),
                                           result),
                  row.converted);
        EXPECT_EQ(widetext::shown(result), expected);
        EXPECT_EQ(shares->passes, row.sharePasses);
        EXPECT_EQ(standin::mprCalls(), onRoad<C>(row.providerCalls));
        // The mpr library must be let go by the end of the conversion, also in the rows where the
        // provider fails.
        EXPECT_EQ(standin::liveMpr(), 0);
        // Comes last because it is given the converter again, and further conversions would add to
        // the passes and calls compared above.
        expectAppends(*this->converter, folder, itemName, profile, " ", row.converted, expected);
    }
}

// The converter keeps the place of the last folder. Without that, a selection of many files on a
// mapped drive would ask the network once for each of them.
TEST_F(NetworkPaths, TheFolderIsPlacedOncePerCommand) {
    setUp(kTeam);
    install({});
    Profile profile("Test", -1);
    fill(profile, Rules());
    SharedString result;
    for (const char* item : {"a", "b", "c"})
        EXPECT_TRUE(converter->convert("Z:\\Docs", item, profile, " ", result));
    // The folder itself, with no item, uses the kept place as well, so four conversions still make
    // one call.
    EXPECT_TRUE(converter->convert("Z:\\Docs", nullptr, profile, " ", result));
    EXPECT_EQ(standin::mprCalls().size(), 1u);
    // The lookup of the drive's device, which finds SUBST targets, is saved in the same way as the
    // call of the provider.
    EXPECT_EQ(standin::dosDeviceCalls(), 1);
    // Another folder is asked about; the next command asks again.
    EXPECT_TRUE(converter->convert("Z:\\Other", "d", profile, " ", result));
    EXPECT_EQ(standin::mprCalls().size(), 2u);
    // The folder is the same as in the conversion before, so the count can rise from 2 to 3 just
    // because a new source was set.
    install({});
    EXPECT_TRUE(converter->convert("Z:\\Other", "e", profile, " ", result));
    EXPECT_EQ(standin::mprCalls().size(), 3u);
    // The results of all six conversions pile up in one text with the separator between them. The
    // folder itself is the entry that ends in a backslash.
    EXPECT_EQ(text(result),
              "\\\\FILESERVER\\TEAM\\Docs\\a \\\\FILESERVER\\TEAM\\Docs\\b "
              "\\\\FILESERVER\\TEAM\\Docs\\c \\\\FILESERVER\\TEAM\\Docs\\ "
              "\\\\FILESERVER\\TEAM\\Other\\d \\\\FILESERVER\\TEAM\\Other\\e");
}

// Names that look like UNC paths but have no server raise kNotLocalPath. They do not merely come
// back unconverted, as an unreachable drive does.
TEST_F(NetworkPaths, DevicePathsAreNoNetworkPaths) {
    install(kLocalShares);
    Profile profile("Test", -1);
    // "\\?\C:\DATA" holds a folder that a share fits, and is refused all the same: the prefix is
    // not stripped. Paths with one or three leading backslashes or with forward slashes are
    // refused too.
    for (const char* folder : {"\\\\?\\C:\\DATA", "\\\\.\\PIPE\\x", "\\\\?\\UNC\\SRV\\SHARE",
                               "\\\\.", "\\\\?", "\\\\", "\\\\\\SRV\\SHARE", "\\SRV\\SHARE",
                               "//SRV/SHARE"}) {
        SCOPED_TRACE(folder);
        expectConvertRaises(*converter, folder, "X", profile, kNotLocalPath);
    }
    // The refusal comes from the form of the text alone, before a drive letter or the provider is
    // looked up.
    EXPECT_EQ(standin::dosDeviceCalls(), 0);
    EXPECT_TRUE(standin::mprCalls().empty());
}

TEST_F(NetworkPaths, NetworkPathTest) {
    struct Case {
        const char* path;
        bool network;
    } cases[] = {
        {"\\\\SRV", true},        {"\\\\SRV\\", true},    {"\\\\SRV\\SHARE\\x", true},
        {"\\\\..\\x", true},      {"\\\\??\\x", true},    {"\\\\?\\C:\\", false},
        {"\\\\.\\COM1", false},   {"\\\\?", false},       {"\\\\.", false},
        {"\\\\\\", false},        {"\\\\", false},        {"\\x", false},
        {"C:\\", false},          {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isNetworkPath(c.path), c.network) << c.path;
}

// ---- The administrative share ----

struct AdminRow {
    const char* label;
    // The switch for the administrative share, handed to setRules next to the filters.
    bool option;
    std::vector<Share> shares;
    // C: needs no entry to count as a fixed drive in these rows. A letter that is given no type
    // and no device, such as Q:, is not converted.
    std::vector<std::pair<const char*, UINT>> driveTypes;
    std::vector<std::pair<const char*, std::string>> substs;
    const char* folder;
    const char* item;
    // An empty name leaves no gap behind: the path becomes "\\C$\Private\x", without a doubled
    // backslash before C$.
    const char* computerName;
    // One switch for two filters, so a row cannot allow hidden shares while it leaves special ones
    // out.
    bool hidden;  // isHidden and isSystem
    bool converted;
    const char* expected;
};

// The fallback writes the drive letter in upper case with "$" behind it and keeps the whole
// folder: c:\Private and x give \\HOST\C$\Private\x. It applies after no share has fitted, and of
// the drive types tried here just DRIVE_FIXED gets it. A SUBST drive is resolved first, so
// S:\Reports over C:\Data gives C$\Data\Reports.
const std::vector<AdminRow> kAdminRows = {
    {"off: no share, no path", false, {}, {}, {}, "C:\\Private", "diary.txt", "HOST", false,
     false, ""},
    {"on: no share fits", true, kLocalShares, {}, {}, "C:\\Private", "diary.txt", "HOST", false,
     true, "\\\\HOST\\C$\\Private\\diary.txt"},
    {"on: a fitting share still wins", true, kLocalShares, {}, {}, "C:\\DATA", "x", "HOST",
     false, true, "\\\\HOST\\DATA\\x"},
    {"off: a fitting share", false, kLocalShares, {}, {}, "C:\\DATA", "x", "HOST", false, true,
     "\\\\HOST\\DATA\\x"},
    {"on: no share source at all", true, {}, {}, {}, "C:\\Private", "x", "HOST", false, true,
     "\\\\HOST\\C$\\Private\\x"},
    {"on: the root folder itself", true, {}, {}, {}, "C:\\", "", "HOST", false, true,
     "\\\\HOST\\C$\\"},
    {"on: an item in the root", true, {}, {}, {}, "C:\\", "boot.ini", "HOST", false, true,
     "\\\\HOST\\C$\\boot.ini"},
    {"on: a share the hidden filter leaves out", true, {{0, "DATA$", "C:\\DATA"}}, {}, {},
     "C:\\DATA", "x", "HOST", false, true, "\\\\HOST\\C$\\DATA\\x"},
    {"on: a special share the filter leaves out", true, {{0x80000000u, "C$", "C:\\"}}, {}, {},
     "C:\\DATA", "x", "HOST", false, true, "\\\\HOST\\C$\\DATA\\x"},
    {"on: the hidden share allowed wins", true, {{0, "DATA$", "C:\\DATA"}}, {}, {}, "C:\\DATA",
     "x", "HOST", true, true, "\\\\HOST\\DATA$\\x"},
    {"on: a drive letter in lower case", true, {}, {}, {}, "c:\\Private", "x", "HOST", false,
     true, "\\\\HOST\\C$\\Private\\x"},
    {"on: another fixed drive", true, {}, {{"E:\\", DRIVE_FIXED}}, {}, "E:\\Work", "x", "HOST",
     false, true, "\\\\HOST\\E$\\Work\\x"},
    {"on: through a SUBST drive", true, {}, {}, {{"S:", "\\??\\C:\\Data"}}, "S:\\Reports",
     "May.txt", "HOST", false, true, "\\\\HOST\\C$\\Data\\Reports\\May.txt"},
    {"on: the profile's computer name", true, {}, {}, {}, "C:\\Private", "x", "OTHER", false,
     true, "\\\\OTHER\\C$\\Private\\x"},
    {"on: an empty computer name", true, {}, {}, {}, "C:\\Private", "x", "", false, true,
     "\\\\C$\\Private\\x"},
    {"on: a removable drive", true, {}, {{"A:\\", DRIVE_REMOVABLE}}, {}, "A:\\", "x", "HOST",
     false, false, ""},
    {"on: a CD-ROM drive", true, {}, {{"D:\\", DRIVE_CDROM}}, {}, "D:\\Setup", "x", "HOST", false,
     false, ""},
    {"on: a drive the provider calls remote", true, {}, {{"N:\\", DRIVE_REMOTE}}, {}, "N:\\", "x",
     "HOST", false, false, ""},
    {"on: a RAM disk", true, {}, {{"R:\\", DRIVE_RAMDISK}}, {}, "R:\\", "x", "HOST", false,
     false, ""},
    {"on: a letter with no drive", true, {}, {}, {}, "Q:\\", "x", "HOST", false, false, ""},
};

TEST_F(NetworkPaths, AdministrativeShareTable) {
    for (const AdminRow& row : kAdminRows) {
        SCOPED_TRACE(row.label);
        Machine machine;
        machine.driveTypes = row.driveTypes;
        machine.substs = row.substs;
        setUp(machine);
        // A row without shares still installs a source, an empty one, so the share of the row
        // before cannot fit by chance.
        install(row.shares);
        MatchRules filters;
        filters.allowHidden = row.hidden;
        filters.allowSpecial = row.hidden;
        // One converter serves all rows, so the filters and the option are set again for each,
        // also when they are off.
        converter->setRules(filters, row.option);
        Profile profile("Test", -1);
        Rules rules;
        rules.computerName = row.computerName;
        fill(profile, rules);
        SharedString result;
        EXPECT_EQ(converter->convert(row.folder, row.item, profile, "\r\n", result), row.converted);
        EXPECT_EQ(text(result), row.expected);
    }
}

// The three conversions append to one result, so a drive on C$, a mapped drive and a UNC folder
// can be compared under the same rules.
TEST_F(NetworkPaths, AdministrativeShareFollowsTheRulesAndSkipsNetworkPaths) {
    converter->setRules(MatchRules(), true);
    Profile profile("Test", -1);
    Rules rules = rulesWith({{"\\", "/"}, {" ", "%20"}}, "file://$1");
    fill(profile, rules);
    // No quotes are expected: " " has become "%20" by the time the text is searched for spaces.
    // "My Files\a b.txt" is already "My%20Files/a%20b.txt" then.
    profile.quoteSpaces = true;

    setUp(kTeam);
    // With no shares at all, C: has to take its administrative share, while the two network
    // folders do not need a share.
    install({});
    SharedString result;
    EXPECT_TRUE(converter->convert("C:\\My Files", "a b.txt", profile, "\r\n", result));
    EXPECT_TRUE(converter->convert("Z:\\My Files", "a b.txt", profile, "\r\n", result));
    EXPECT_TRUE(converter->convert("\\\\SRV\\SHARE", "c", profile, "\r\n", result));
    EXPECT_EQ(text(result),
              "file://HOST/C$/My%20Files/a%20b.txt\r\n"
              "file://FILESERVER/TEAM/My%20Files/a%20b.txt\r\n"
              "file://SRV/SHARE/c");
    // The drive type is asked only of the local drive that found no share.
    EXPECT_EQ(standin::driveTypeQueries(), std::vector<std::string>{"C:\\"});
}

// A list of shares that could not be read is not the same as a list in which nothing fits. The
// error goes up to the caller, and no \\HOST\C$\Private\x is written in its place.
TEST_F(NetworkPaths, AFailingShareSourceIsNoPlaceForTheFallback) {
    converter->setRules(MatchRules(), true);
    install(kLocalShares, true);
    Profile profile("Test", -1);
    expectConvertRaises(*converter, "C:\\Private", "x", profile, kShareListFailed);
    SharedString result("OLD");
    // A network folder does not walk the failing source at all.
    EXPECT_TRUE(converter->convert("\\\\SRV\\SHARE", "x", profile, "\r\n", result));
}

// Tests placeFolder by itself, without a converter or a profile: which kind of place a folder is
// and which path the converter goes on with.
TEST_F(NetworkPaths, PlaceOfAFolder) {
    struct Case {
        const char* label;
        Machine machine;
        const char* folder;
        FolderPlace::Kind kind;
        // For a local folder the path after SUBST is resolved, for a network one the UNC path. It
        // is empty when the folder is unreachable or is no path at all.
        const char* path;
    };
    const Case cases[] = {
        {"local", {}, "C:\\DATA", FolderPlace::kLocal, "C:\\DATA"},
        {"SUBST", substed({{"S:", "\\??\\C:\\DATA"}}), "S:\\X", FolderPlace::kLocal,
         "C:\\DATA\\X"},
        {"SUBST to a device", substed({{"S:", "\\Device\\HarddiskVolume1"}}), "S:\\X",
         FolderPlace::kLocal, "S:\\X"},
        {"mapped", kTeam, "Z:\\X", FolderPlace::kNetwork, "\\\\FILESERVER\\TEAM\\X"},
        {"mapped root", kTeam, "Z:\\", FolderPlace::kNetwork, "\\\\FILESERVER\\TEAM\\"},
        {"SUBST onto UNC", substed({{"U:", "\\??\\UNC\\SRV\\S"}}), "U:\\X",
         FolderPlace::kNetwork, "\\\\SRV\\S\\X"},
        {"SUBST onto unc in lower case", substed({{"U:", "\\??\\unc\\SRV\\S"}}), "U:\\X",
         FolderPlace::kNetwork, "\\\\SRV\\S\\X"},
        {"UNC", {}, "\\\\SRV\\S", FolderPlace::kNetwork, "\\\\SRV\\S"},
        {"disconnected", withFault(kTeam, [](Machine& m) {
             m.failures = {{"Z:", ERROR_CONNECTION_UNAVAIL}};
         }),
         "Z:\\X", FolderPlace::kUnreachable, ""},
        {"device", {}, "\\\\.\\X", FolderPlace::kNoPath, ""},
        {"empty", {}, "", FolderPlace::kNoPath, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Set up for the byte road but good for both, as no case here takes away an export, the
        // one thing whose name depends on the road.
        setUp(c.machine);
        FolderPlace place = placeFolder(c.folder);
        EXPECT_EQ(place.kind, c.kind);
        EXPECT_EQ(text(place.path), c.path);
        // The same on the UTF-16 road, through the wide calls.
        WideFolderPlace wide = placeFolder(widetext::text<WCHAR>(c.folder));
        // The kinds are compared as numbers, so both forms of the place must list them in the same
        // order.
        EXPECT_EQ(static_cast<int>(wide.kind), static_cast<int>(c.kind));
        // All the texts of this table are ASCII, so one expected path serves for both roads.
        EXPECT_EQ(widetext::utf8(wide.path), c.path);
        releaseSharedEmpty();  // the wide empty text is the test's, not the fixture's to count
        SharedString warm;
    }
}

}  // namespace
