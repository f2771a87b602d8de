// Share sources: the composite chain, the network listing and the two registry readers.
#include "core/shared_string.h"
#include "core/version_record.h"
#include "core/conversion_failure.h"
#include "enumerators/net_share_enumerator.h"
#include "enumerators/registry_enumerator.h"
#include "enumerators/share_enumerator.h"
#include "../fixtures/registry/nt_share_values.h"
#include "test_support.h"

#include <standin/control.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Holds what one call of next() gave, as plain values, so that a whole pass can be compared with
// an expected list by ==.
struct Share {
    uint32_t type;
    std::string name;
    std::string path;
    bool operator==(const Share& other) const {
        return type == other.type && name == other.name && path == other.path;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Share.
// Without it a failed comparison would not show the fields in readable form.
void PrintTo(const Share& share, std::ostream* out) {
    *out << "{" << share.type << ", \"" << share.name << "\", \"" << share.path << "\"}";
}

// One whole pass; a pass longer than the limit is a runaway and fails the test.
std::vector<Share> pass(ShareEnumerator& source, size_t limit = 100) {
    // The same three variables serve all calls and are overwritten by each, so every share is
    // copied out through text() before the next call.
    std::vector<Share> shares;
    uint32_t type = 0;
    SharedString name;
    SharedString path;
    while (source.next(type, name, path)) {
        shares.push_back({type, text(name), text(path)});
        // The check follows the push: a pass of exactly 100 shares is accepted, and the 101st
        // reports the failure and leaves the loop, so that a source without an end cannot hang the
        // run.
        if (shares.size() > limit) {
            ADD_FAILURE() << "the pass does not end";
            break;
        }
    }
    return shares;
}

// Fills the module's version record anew from the stand-in's platform.
void usePlatform(DWORD platformId, DWORD major, DWORD minor) {
    standin::setPlatform(platformId, major, minor);
    // The record belongs to the module and keeps its contents from test to test. Its size is
    // cleared after the new platform is set and before the fill, so that the fill takes the new
    // values.
    versionRecord().dwOSVersionInfoSize = 0;
    fillVersionRecord();
}

// Tests start as NT 5.1. One that calls usePlatform with something else sets this version again
// before it ends.
class EnumeratorsTest : public testsupport::Balanced<> {
protected:
    void SetUp() override {
        Balanced::SetUp();
        usePlatform(VER_PLATFORM_WIN32_NT, 5, 1);
    }
};

// ---------------------------------------------------------------------------------------------
// Composite

// A member with a scripted list; it can throw once and writes its label when destroyed.
class ScriptedEnumerator : public ShareEnumerator {
public:
    ScriptedEnumerator(std::string label, std::vector<std::string> names,
                       std::vector<std::string>* destroyed = nullptr)
        : label(std::move(label)), names(std::move(names)), destroyed(destroyed) {}
    ~ScriptedEnumerator() override {
        if (destroyed) destroyed->push_back(label);
    }
    bool next(uint32_t& type, SharedString& name, SharedString& path) override {
        ++calls;
        if (throwAt == static_cast<int>(index)) {
            throwAt = -1;
            throw kShareListFailed;
        }
        if (index == names.size()) {
            index = 0;
            return false;
        }
        type = 7;
        name = names[index].c_str();
        path = ("C:\\" + names[index]).c_str();
        ++index;
        return true;
    }

    std::string label;
    std::vector<std::string> names;
    // Borrowed, and null when nobody is watching. The list has to outlive this object, because the
    // destructor writes to it.
    std::vector<std::string>* destroyed;
    size_t index = 0;
    int throwAt = -1;  // the index at which the next call throws instead of answering
    // Counts every call, also one that throws or returns false; a 0 proves that the member was not
    // asked at all.
    int calls = 0;
};

using Members = std::optional<std::vector<std::string>>;

// Names the composite hands out over a number of calls; "-" for a call that returns false.
std::vector<std::string> calls(CompositeEnumerator& chain, int count) {
    // Unlike pass(), this goes on after a false, so the results show both the end of a pass and
    // the restart that follows it.
    std::vector<std::string> results;
    uint32_t type = 0;
    SharedString name;
    SharedString path;
    for (int i = 0; i < count; ++i)
        results.push_back(chain.next(type, name, path) ? text(name) : "-");
    return results;
}

// No value gives a null member, while an empty list gives a member that is present and has nothing
// to hand out. The composite must cope with both.
Owned<ShareEnumerator> member(const char* label, const Members& names) {
    return Owned<ShareEnumerator>(names ? new ScriptedEnumerator(label, *names) : nullptr);
}

// The composite's members handed over, the caller keeping a look at them.
Owned<ShareEnumerator> own(ShareEnumerator* member) { return Owned<ShareEnumerator>(member); }

// A member that is absent or at its end is passed over within the same call; false comes only when
// the last one has ended. With A1, an empty member and C1, the second call sees the first two end
// and still returns C1, the third returns false, and the fourth is A1 again.
TEST_F(EnumeratorsTest, CompositeAsksMembersInOrderAndRestartsByItself) {
    struct Case {
        const char* what;
        Members first, second, third;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"all three absent", std::nullopt, std::nullopt, std::nullopt, {"-", "-", "-"}},
        {"first absent, second two, third one", std::nullopt,
         std::vector<std::string>{"B1", "B2"}, std::vector<std::string>{"C1"},
         {"B1", "B2", "C1", "-", "B1", "B2", "C1", "-"}},
        {"an empty member in the middle", std::vector<std::string>{"A1"},
         std::vector<std::string>{}, std::vector<std::string>{"C1"}, {"A1", "C1", "-", "A1"}},
        {"only the last one present", std::nullopt, std::nullopt,
         std::vector<std::string>{"C1", "C2"}, {"C1", "C2", "-", "C1", "C2", "-"}},
        {"all three present", std::vector<std::string>{"A1"}, std::vector<std::string>{"B1"},
         std::vector<std::string>{"C1"}, {"A1", "B1", "C1", "-", "A1", "B1", "C1", "-"}},
        {"all three empty", std::vector<std::string>{}, std::vector<std::string>{},
         std::vector<std::string>{}, {"-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompositeEnumerator chain(member("first", c.first), member("second", c.second),
                                  member("third", c.third));
        EXPECT_EQ(calls(chain, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST_F(EnumeratorsTest, CompositePassesMemberValuesThroughAndSeesChangesBetweenPasses) {
    // The chain owns the member. This pointer stays valid while the chain lives and lets the test
    // change the list later.
    auto* second = new ScriptedEnumerator("second", {"DOCS", "MEDIA"});
    CompositeEnumerator chain(own(nullptr), own(second), own(nullptr));
    const std::vector<Share> expected = {{7, "DOCS", "C:\\DOCS"}, {7, "MEDIA", "C:\\MEDIA"}};
    EXPECT_EQ(pass(chain), expected);
    EXPECT_EQ(pass(chain), expected);
    // The change falls between two passes, when the member's index is back at 0. DOCS goes and NEW
    // comes, and the next pass must show it, so the composite may not keep a copy of earlier
    // results.
    second->names.push_back("NEW");
    second->names.erase(second->names.begin());
    EXPECT_EQ(pass(chain), (std::vector<Share>{{7, "MEDIA", "C:\\MEDIA"}, {7, "NEW", "C:\\NEW"}}));
}

TEST_F(EnumeratorsTest, CompositeLetsAMemberErrorThroughAndKeepsItsPosition) {
    auto* first = new ScriptedEnumerator("first", {"A1"});
    auto* second = new ScriptedEnumerator("second", {"B1", "B2"});
    auto* third = new ScriptedEnumerator("third", {"C1"});
    CompositeEnumerator chain(own(first), own(second), own(third));
    uint32_t type = 0;
    SharedString name;
    SharedString path;
    EXPECT_EQ(calls(chain, 2), (std::vector<std::string>{"A1", "B1"}));

    // After B1 the second member stands at index 1, so its next call throws in place of B2.
    second->throwAt = 1;
    EXPECT_THROW(chain.next(type, name, path), ConversionFailure);
    // Still at the second member: its share comes next, and the third is not asked yet.
    EXPECT_EQ(third->calls, 0);
    EXPECT_EQ(calls(chain, 4), (std::vector<std::string>{"B2", "C1", "-", "A1"}));

    first->throwAt = 1;  // the first member's end fails: the chain stays with it
    EXPECT_THROW(chain.next(type, name, path), ConversionFailure);
    // The first member now reports its end, and the same call goes on to the second one, so the
    // failure has cost no share and repeated none.
    EXPECT_EQ(calls(chain, 3), (std::vector<std::string>{"B1", "B2", "C1"}));
}

// The order is neither that of the constructor's arguments nor its reverse, so it has to be kept
// on purpose when the composite's members or its destructor change.
TEST_F(EnumeratorsTest, CompositeDestroysSecondThirdFirst) {
    std::vector<std::string> destroyed;
    {
        CompositeEnumerator chain(own(new ScriptedEnumerator("first", {}, &destroyed)),
                                  own(new ScriptedEnumerator("second", {}, &destroyed)),
                                  own(new ScriptedEnumerator("third", {}, &destroyed)));
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "third", "first"}));

    destroyed.clear();
    {
        // With no second member the order of the other two stays the same.
        CompositeEnumerator chain(own(new ScriptedEnumerator("first", {}, &destroyed)),
                                  own(nullptr),
                                  own(new ScriptedEnumerator("third", {}, &destroyed)));
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"third", "first"}));
}

// ---------------------------------------------------------------------------------------------
// Network listing

standin::NetShare netShare(const char16_t* name, DWORD type, const char16_t* path) {
    // The fields for a null name or path are left alone here; a test sets them when the record is
    // to carry a null pointer instead of an empty text.
    standin::NetShare share;
    share.name = name;
    share.type = type;
    share.path = path;
    return share;
}

TEST_F(EnumeratorsTest, NetMachineWithoutSharesGivesEmptyPasses) {
    NetShareEnumerator source;
    EXPECT_TRUE(pass(source).empty());
    EXPECT_TRUE(pass(source).empty());
    EXPECT_EQ(standin::netListCalls(), 2);  // each empty pass is one listing call
}

// Nothing is filtered at this level: administrative, IPC, printer and hidden shares all come
// through with their type bits. A null name or path in a record must arrive as an empty text.
TEST_F(EnumeratorsTest, NetHandsOutEveryShareUnchangedInListingOrder) {
    standin::NetShare noPath = netShare(u"PRN", kSharePrintQueue, u"");
    noPath.nullPath = true;
    standin::NetShare noName = netShare(u"", kShareDiskTree, u"D:\\ANON");
    noName.nullName = true;
    standin::setNetShares({
        netShare(u"DATA", kShareDiskTree, u"C:\\DATA"),
        netShare(u"C$", kShareDiskTree | kShareSpecial, u"C:\\"),
        netShare(u"IPC$", kShareIpc | kShareSpecial, u""),
        noPath,
        noName,
        netShare(u"HIDDEN$", kShareDiskTree, u"C:\\HIDDEN"),
    });
    NetShareEnumerator source;
    const std::vector<Share> expected = {
        {kShareDiskTree, "DATA", "C:\\DATA"},
        {kShareDiskTree | kShareSpecial, "C$", "C:\\"},
        {kShareIpc | kShareSpecial, "IPC$", ""},
        {kSharePrintQueue, "PRN", ""},
        {kShareDiskTree, "", "D:\\ANON"},
        {kShareDiskTree, "HIDDEN$", "C:\\HIDDEN"},
    };
    EXPECT_EQ(pass(source), expected);
    // The listing's buffer is given back at the end of the pass, while the enumerator itself still
    // exists.
    EXPECT_EQ(standin::netLiveBuffers(), 0);
    EXPECT_EQ(pass(source), expected);
}

// The first next() lists and holds the buffer, the second reads from that buffer without a call,
// and the third makes the closing call, gets no more records and frees the buffer. That is two
// calls a pass, so the second pass brings the count to four.
TEST_F(EnumeratorsTest, NetPassCostsOneListingAndOneClosingCallAndSeesChanges) {
    standin::setNetShares({netShare(u"A", 0, u"C:\\A"), netShare(u"B", 0, u"C:\\B")});
    NetShareEnumerator source;
    uint32_t type = 0;
    SharedString name;
    SharedString path;
    ASSERT_TRUE(source.next(type, name, path));
    EXPECT_EQ(standin::netListCalls(), 1);
    EXPECT_EQ(standin::netLiveBuffers(), 1);  // one buffer held while the pass runs
    ASSERT_TRUE(source.next(type, name, path));
    EXPECT_EQ(standin::netListCalls(), 1);
    EXPECT_FALSE(source.next(type, name, path));
    EXPECT_EQ(standin::netListCalls(), 2);
    EXPECT_EQ(standin::netLiveBuffers(), 0);

    standin::setNetShares({netShare(u"A", 0, u"C:\\A"), netShare(u"B", 0, u"C:\\B"),
                           netShare(u"NEW", 0, u"E:\\NEW")});
    EXPECT_EQ(pass(source),
              (std::vector<Share>{{0, "A", "C:\\A"}, {0, "B", "C:\\B"}, {0, "NEW", "E:\\NEW"}}));
    EXPECT_EQ(standin::netListCalls(), 4);
}

TEST_F(EnumeratorsTest, NetFollowsMoreDataChunks) {
    std::vector<standin::NetShare> shares;
    std::vector<Share> expected;
    // Five shares, A to E, each with a folder named after it.
    for (char16_t c = u'A'; c < u'A' + 5; ++c) {
        std::u16string name(1, c);
        shares.push_back(netShare(name.c_str(), 0, (u"C:\\" + name).c_str()));
        std::string ansi(1, static_cast<char>(c));
        expected.push_back({0, ansi, "C:\\" + ansi});
    }
    struct Case {
        DWORD chunk;
        int listCalls;  // the chunks of the list plus the closing continuation call
    };
    // A chunk of 2 splits the five shares into 2, 2 and 1, so three calls bring records and a
    // fourth closes the pass. A chunk of 5 or 9 needs one call and the closing one, and so does 0,
    // which here gives the whole list at once.
    for (Case c : {Case{0, 2}, Case{1, 6}, Case{2, 4}, Case{4, 3}, Case{5, 2}, Case{9, 2}}) {
        SCOPED_TRACE(c.chunk);
        standin::reset();
        standin::setNetShares(shares);
        standin::setNetChunk(c.chunk);
        NetShareEnumerator source;
        EXPECT_EQ(pass(source), expected);
        EXPECT_EQ(standin::netListCalls(), c.listCalls);
        EXPECT_EQ(standin::netLiveBuffers(), 0);
        EXPECT_EQ(pass(source), expected);  // the second pass starts over with a fresh listing
        EXPECT_EQ(standin::netListCalls(), 2 * c.listCalls);
    }
}

// A server that promises more entries than it ever hands out answers the continuation with
// success and no records: the pass ends there instead of reading a record that is not there.
TEST_F(EnumeratorsTest, NetListingWithoutRecordsEndsThePassWhateverTheTotal) {
    struct Case {
        size_t shares;
        DWORD chunk;
        // With no shares the first call already brings no records and ends the pass, so it costs
        // one call. Otherwise the calls are the chunks plus the closing one: three shares by twos
        // come as 2 and 1, which makes three.
        int listCalls;
    };
    for (Case c : {Case{0, 0, 1}, Case{2, 0, 2}, Case{2, 1, 3}, Case{3, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << c.shares << " shares, chunk " << c.chunk);
        standin::reset();
        std::vector<standin::NetShare> shares;
        std::vector<Share> expected;
        for (size_t i = 0; i < c.shares; ++i) {
            std::u16string name(1, static_cast<char16_t>(u'A' + i));
            shares.push_back(netShare(name.c_str(), 0, u"C:\\"));
            expected.push_back({0, std::string(1, static_cast<char>('A' + i)), "C:\\"});
        }
        standin::setNetShares(shares);
        standin::setNetChunk(c.chunk);
        // The total is three higher than the number of records that will ever come, so a pass that
        // waited for the total to be reached would not end.
        standin::setNetTotalExtra(3);
        NetShareEnumerator source;
        EXPECT_EQ(pass(source), expected);
        EXPECT_EQ(standin::netListCalls(), c.listCalls);
        EXPECT_EQ(pass(source), expected);
        EXPECT_EQ(standin::netListCalls(), 2 * c.listCalls);
    }
}

// A failed listing looks to the caller like an empty pass. The failure is not remembered: each
// pass makes one new call, which is why two passes add exactly two.
TEST_F(EnumeratorsTest, NetFailingListingEndsThePassAndTheNextCallTriesAgain) {
    standin::setNetShares({netShare(u"A", 0, u"C:\\A")});
    NetShareEnumerator source;
    const DWORD kServiceNotStarted = 2114;
    for (DWORD failure : std::vector<DWORD>{ERROR_ACCESS_DENIED, ERROR_NOT_SUPPORTED,
                                            kServiceNotStarted}) {
        SCOPED_TRACE(failure);
        standin::setNetResult(failure);
        int before = standin::netListCalls();
        EXPECT_TRUE(pass(source).empty());
        EXPECT_TRUE(pass(source).empty());
        EXPECT_EQ(standin::netListCalls(), before + 2);
        EXPECT_EQ(standin::netLiveBuffers(), 0);
    }
    // The same enumerator is used on, to show that it recovers once the listing works again.
    standin::setNetResult(0);
    EXPECT_EQ(pass(source), (std::vector<Share>{{0, "A", "C:\\A"}}));
}

// Both exports are needed before anything is listed: without NetApiBufferFree a listing's buffer
// could not be given back, so even a present NetShareEnum must not be called.
TEST_F(EnumeratorsTest, NetWithoutLibraryOrExportNeverLists) {
    struct Case {
        const char* what;
        bool present;
        const char* missing;
    };
    for (Case c : {Case{"library absent", false, nullptr},
                   Case{"NetShareEnum missing", true, "NetShareEnum"},
                   Case{"NetApiBufferFree missing", true, "NetApiBufferFree"}}) {
        SCOPED_TRACE(c.what);
        standin::reset();
        standin::setNetShares({netShare(u"A", 0, u"C:\\A")});
        standin::setNetLibraryPresent(c.present);
        standin::setNetExportMissing(c.missing);
        {
            // The inner block destroys the enumerator before the library counts are read below.
            NetShareEnumerator source;
            EXPECT_TRUE(pass(source).empty());
            EXPECT_TRUE(pass(source).empty());
            EXPECT_EQ(standin::netListCalls(), 0);
        }
        EXPECT_EQ(standin::liveLibraries(), 0);
        // A library that was loaded but lacks an export must still be freed once; where none was
        // found there is nothing to free.
        EXPECT_EQ(standin::libraryFrees(), c.present ? 1 : 0);
    }
}

TEST_F(EnumeratorsTest, NetHoldsTheLibraryForItsLifeAndReleasesAllInTheMiddleOfAPass) {
    standin::setNetShares({netShare(u"A", 0, u"C:\\A"), netShare(u"B", 0, u"C:\\B")});
    standin::setNetChunk(1);
    // Created with new so that the test can choose the moment of destruction, in the middle of a
    // pass.
    auto* source = new NetShareEnumerator;
    // The library is loaded by the constructor, before the first next().
    EXPECT_EQ(standin::libraryLoads(), 1);
    EXPECT_EQ(standin::liveLibraries(), 1);
    uint32_t type = 0;
    SharedString name;
    SharedString path;
    ASSERT_TRUE(source->next(type, name, path));
    EXPECT_EQ(standin::netLiveBuffers(), 1);
    EXPECT_EQ(standin::liveLibraries(), 1);
    // Only the first of two one-share chunks has been read, so a buffer is still held. The
    // destructor has to give back both the buffer and the library.
    delete source;
    EXPECT_EQ(standin::netLiveBuffers(), 0);
    EXPECT_EQ(standin::liveLibraries(), 0);
    EXPECT_EQ(standin::libraryFrees(), 1);
}

// The listing's names and folders are in the system's ANSI code page, as every other ANSI
// text of the module, also when the thread's locale has another one.
TEST_F(EnumeratorsTest, NetConvertsIntoTheSystemAnsiCodePage) {
    // U+0416 is 0xC6 in 1251 and absent from 1252; U+00E9 is 0xE9 in 1252 and absent from 1251.
    struct Case {
        const char* what;
        DWORD platform, major, minor;
        const char* locale;  // the locale's LOCALE_IDEFAULTANSICODEPAGE text
        UINT systemAnsi;
        std::string expected;  // the ANSI bytes of u"\u0416\u00e9"
    };
    // In these rows the locale's page differs from the system's or is missing, so a conversion
    // that followed the locale would show at once. With system page 1251 the first letter becomes
    // 0xC6 and the second a question mark; with 1252 the first is the question mark and the second
    // is 0xE9.
    const std::vector<Case> cases = {
        {"NT 5.1, thread locale 1252, system 1251", VER_PLATFORM_WIN32_NT, 5, 1, "1252", 1251,
         "\xC6?"},
        {"NT 5.1, thread locale 1251, system 1252", VER_PLATFORM_WIN32_NT, 5, 1, "1251", 1252,
         "?\xE9"},
        {"NT 5.0, thread locale 1252, system 1251", VER_PLATFORM_WIN32_NT, 5, 0, "1252", 1251,
         "\xC6?"},
        {"NT 4.0, the locale's 1252, system 1251", VER_PLATFORM_WIN32_NT, 4, 0, "1252", 1251,
         "\xC6?"},
        {"NT 4.0, no locale page, system 1252", VER_PLATFORM_WIN32_NT, 4, 0, "", 1252, "?\xE9"},
        {"Windows 98, the locale's 1252, system 1251", VER_PLATFORM_WIN32_WINDOWS, 4, 10, "1252",
         1251, "\xC6?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standin::reset();
        standin::setCodePages(c.systemAnsi == 1251 ? 866 : 437, c.systemAnsi);
        usePlatform(c.platform, c.major, c.minor);
        standin::setLocaleAnsiCodePage(c.locale);
        standin::setNetShares({netShare(u"\u0416\u00e9", 0, u"C:\\\u0416\u00e9")});
        NetShareEnumerator source;
        EXPECT_EQ(pass(source), (std::vector<Share>{{0, c.expected, "C:\\" + c.expected}}));
    }
    // The last row leaves the record at Windows 98, so it is set back to the version that the
    // fixture starts with.
    usePlatform(VER_PLATFORM_WIN32_NT, 5, 1);
}

// Each character that the page lacks gives one question mark, while the ASCII start of the folder
// stays. Such a share is still handed out and not dropped.
TEST_F(EnumeratorsTest, NetNameOutsideTheCodePageGivesReplacementCharacters) {
    standin::setNetShares({netShare(u"\u4e2d\u6587", 0, u"C:\\\u65e5\u672c")});
    NetShareEnumerator source;
    EXPECT_EQ(pass(source), (std::vector<Share>{{0, "??", "C:\\??"}}));
}

// ---------------------------------------------------------------------------------------------
// Registry

const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
// The two layouts differ: under the NT key each share is a value whose lines hold its data, while
// under this key each share is a subkey with a value named Path.
const char kWin9xKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\LanMan";

// The path line stands third, so it is found both by its name and by its position.
std::vector<std::string> ntLines(const std::string& pathLine) {
    return {"CSCFlags=0", "MaxUses=4294967295", pathLine, "Permissions=0", "Remark=",
            "Type=0"};
}

// The folder of an NT share value: the value of its Path line, else of its third line. Each
// case through the function and through the enumerator over the stand-in's registry.
TEST_F(EnumeratorsTest, NtShareFolderIsThePathLineElseTheThirdLine) {
    for (const ntshare::Case& c : ntshare::cases()) {
        SCOPED_TRACE(c.label);
        // A REG_SZ text reaches the function without its terminator (RegKey::readString).
        if (c.type != ntshare::kRegSz) {
            EXPECT_EQ(
                text(ntSharePath(SharedString(c.data.data(), static_cast<int>(c.data.size())))),
                c.path);
        }

        // The value of the case before is removed, so that the pass finds this one share and no
        // other.
        standin::regDeleteTree(HKEY_LOCAL_MACHINE, kNtKey);
        standin::regSetValue(HKEY_LOCAL_MACHINE, kNtKey, "SHARE", c.type, c.data.data(),
                             static_cast<DWORD>(c.data.size()));
        NtRegistryEnumerator source;
        EXPECT_EQ(pass(source), (std::vector<Share>{{0, "SHARE", c.path}}));

        // The same on the UTF-16 road where the value is ASCII text: the W calls give it in
        // UTF-16, and the folder is the same.
        bool ascii = c.type == REG_MULTI_SZ || c.type == REG_SZ;
        // One byte of 0x80 or more makes the flag false for good. The cast is needed because char
        // may be signed, and a negative value would then count as less than 0x80.
        for (char b : c.data) ascii &= static_cast<unsigned char>(b) < 0x80;
        if (!ascii) continue;
        // Each byte becomes one UTF-16 unit, which is a correct conversion only because the text
        // was just found to be ASCII.
        std::basic_string<WCHAR> units(c.data.begin(), c.data.end());
        if (c.type != ntshare::kRegSz) {
            EXPECT_EQ(widetext::utf8(ntSharePath(WideString(units.data(), static_cast<int>(units.size())))),
                      c.path);
        }
        WideNtRegistryEnumerator wideSource;
        uint32_t type = 1;
        WideString name;
        WideString path;
        ASSERT_TRUE(wideSource.next(type, name, path));
        EXPECT_EQ(widetext::utf8(name), "SHARE");
        EXPECT_EQ(widetext::utf8(path), c.path);
        EXPECT_FALSE(wideSource.next(type, name, path));
    }
}

// Two shares under one key may have different layouts, so the layout has to be worked out for each
// value and not once for the key. The expected order is that in which the values were set, not the
// alphabetical one.
TEST_F(EnumeratorsTest, NtShareValuesOfBothLayoutsSideBySide) {
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "OLD",
                               ntshare::xpLayout("Path=C:\\Old"));
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "NEW",
                               ntshare::win8Layout("Path=D:\\New"));
    NtRegistryEnumerator source;
    EXPECT_EQ(pass(source), (std::vector<Share>{{0, "OLD", "C:\\Old"}, {0, "NEW", "D:\\New"}}));
}

// A share whose value cannot be had on a later ask is passed over: its folder is never the
// key's default value, and the shares after it still come.
TEST_F(EnumeratorsTest, NtShareWhoseLaterAskFailsIsSkipped) {
    struct Case {
        const char* label;
        std::string name;
        size_t dataLength;  // of the Path line's folder
        int failingCall;    // the nth RegEnumValueA of the pass that fails; 0 none
    };
    const std::string longName(300, 'N');  // more than the 255 characters asked for
    const Case cases[] = {
        {"the grown ask fails", "BIG", 2000, 2},
        {"a name longer than asked for", longName, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        standin::regDeleteTree(HKEY_LOCAL_MACHINE, kNtKey);
        // With 2000 letters the data outgrows the buffer of the first ask. The value is then asked
        // for again with a larger one, and that second call is the one that fails in the first
        // row.
        std::string folder = "C:\\" + std::string(c.dataLength, 'F');
        standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, c.name.c_str(),
                                   ntLines("Path=" + folder));
        standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "DATA", ntLines("Path=C:\\DATA"));
        // The key's default value has an empty name. It is a trap for a reader that loses a
        // share's name and then reads the data under an empty one; as a value of the key it is
        // also listed itself, with its own folder.
        standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "", ntLines("Path=C:\\DEFAULT"));
        NtRegistryEnumerator source;
        standin::regFailEnumValueCall(c.failingCall, ERROR_ACCESS_DENIED);
        EXPECT_EQ(pass(source),
                  (std::vector<Share>{{0, "DATA", "C:\\DATA"}, {0, "", "C:\\DEFAULT"}}));
        // Takes the failure back, so that the next row starts without one.
        standin::regFailEnumValueCall(0, 0);
    }
}

TEST_F(EnumeratorsTest, NtRegistryGivesEveryValueInIndexOrderEachPassAnew) {
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "DATA", ntLines("Path=C:\\DATA"));
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "MEDIA$", ntLines("Path=D:\\MEDIA"));
    // A plain string in place of the usual list of lines. The share is still handed out, with an
    // empty folder.
    standin::regSetString(HKEY_LOCAL_MACHINE, kNtKey, "ODD", "Path=C:\\ODD");
    NtRegistryEnumerator source;
    const std::vector<Share> expected = {
        {0, "DATA", "C:\\DATA"}, {0, "MEDIA$", "D:\\MEDIA"}, {0, "ODD", ""}};
    // The opens are compared with this starting count, so those made by the setup do not matter.
    int before = standin::regOpenCalls();
    EXPECT_EQ(pass(source), expected);
    EXPECT_EQ(standin::regOpenCalls() - before, 1);  // the walk reads every value's data
    EXPECT_EQ(pass(source), expected);
    EXPECT_EQ(standin::regOpenCalls() - before, 2);

    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "NEW", ntLines("Path=E:\\NEW"));
    std::vector<Share> shares = pass(source);
    EXPECT_EQ(shares.size(), 4u);
    // Only the presence of the new share is checked, not its place in the pass.
    EXPECT_NE(std::find(shares.begin(), shares.end(), Share{0, "NEW", "E:\\NEW"}), shares.end());
}

// Here each subkey is opened in turn to read its Path: one open for the share key and three for
// the subkeys make four. A subkey without a Path gives an empty folder, and a device such as LPT1:
// is handed out as it stands.
TEST_F(EnumeratorsTest, Win9xRegistryGivesEverySubkeyWithItsPath) {
    standin::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\DATA").c_str(),
                          "Path", "C:\\DATA");
    standin::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\NOPATH").c_str(),
                          "Remark", "only other values");
    standin::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\PRINTER$").c_str(),
                          "Path", "LPT1:");
    Win9xRegistryEnumerator source;
    const std::vector<Share> expected = {
        {0, "DATA", "C:\\DATA"}, {0, "NOPATH", ""}, {0, "PRINTER$", "LPT1:"}};
    int before = standin::regOpenCalls();
    EXPECT_EQ(pass(source), expected);
    EXPECT_EQ(standin::regOpenCalls() - before, 1 + 3);
    EXPECT_EQ(pass(source), expected);
}

// A name of 255 characters stops the walk, so the share Z after it is not reached, unlike in the
// NT walk, where a share with too long a name is skipped and the later ones still come. The second
// pass begins at A again and stops at the same place.
TEST_F(EnumeratorsTest, Win9xRegistrySubkeyNameOver254CharactersEndsTheWalk) {
    const std::string longName(255, 'L');
    for (const std::string& name : {std::string("A"), longName, std::string("Z")})
        standin::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\" + name).c_str(),
                              "Path", ("C:\\" + name.substr(0, 1)).c_str());
    Win9xRegistryEnumerator source;
    EXPECT_EQ(pass(source), (std::vector<Share>{{0, "A", "C:\\A"}}));
    EXPECT_EQ(pass(source), (std::vector<Share>{{0, "A", "C:\\A"}}));

    // 254 characters still fit.
    standin::regDeleteTree(HKEY_LOCAL_MACHINE, kWin9xKey);
    const std::string longest(254, 'L');
    // The folder is built from the first letter of the name, so the long share is expected at
    // C:\L.
    for (const std::string& name : {std::string("A"), longest, std::string("Z")})
        standin::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\" + name).c_str(),
                              "Path", ("C:\\" + name.substr(0, 1)).c_str());
    EXPECT_EQ(pass(source), (std::vector<Share>{
                                {0, "A", "C:\\A"}, {0, longest, "C:\\L"}, {0, "Z", "C:\\Z"}}));
}

TEST_F(EnumeratorsTest, RegistryMissingOrEmptyShareKeyGivesEmptyPasses) {
    for (bool keyExists : {false, true}) {
        SCOPED_TRACE(keyExists ? "empty key" : "missing key");
        standin::reset();
        if (keyExists) {
            standin::regCreateKey(HKEY_LOCAL_MACHINE, kNtKey);
            standin::regCreateKey(HKEY_LOCAL_MACHINE, kWin9xKey);
        }
        NtRegistryEnumerator nt;
        Win9xRegistryEnumerator win9x;
        int before = standin::regOpenCalls();
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(pass(nt).empty());
            EXPECT_TRUE(pass(win9x).empty());
        }
        // Two sources with two passes each make four. An attempt counts even when the key is
        // missing, so a failed open must neither be repeated within the pass nor keep the next
        // pass from trying.
        EXPECT_EQ(standin::regOpenCalls() - before, 4);  // one open of the share key per pass
    }
}

TEST_F(EnumeratorsTest, RegistryHoldsTheShareKeyOnlyDuringAPass) {
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "A", ntLines("Path=C:\\A"));
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "B", ntLines("Path=C:\\B"));
    standin::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\A").c_str(), "Path",
                          "C:\\A");
    standin::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\B").c_str(), "Path",
                          "C:\\B");
    std::unique_ptr<ShareEnumerator> nt(new NtRegistryEnumerator);
    std::unique_ptr<ShareEnumerator> win9x(new Win9xRegistryEnumerator);
    int held = 0;  // the keys of the walks still under way
    for (ShareEnumerator* source : {nt.get(), win9x.get()}) {
        // Starts at 1, so that the 0 checked below must have been written by next().
        uint32_t type = 1;
        SharedString name;
        SharedString path;
        EXPECT_EQ(standin::regOpenKeys(), held);
        ASSERT_TRUE(source->next(type, name, path));
        EXPECT_EQ(type, 0u);
        EXPECT_EQ(standin::regOpenKeys(), held + 1);  // the walk's key; the read closed its own
        ASSERT_TRUE(source->next(type, name, path));
        EXPECT_FALSE(source->next(type, name, path));
        EXPECT_EQ(standin::regOpenKeys(), held);
        // Starts another pass and leaves it unfinished. The count goes 0, 1, 0, 1 for the first
        // source and 1, 2, 1, 2 for the second, so two keys are open when the sources are
        // destroyed below.
        ASSERT_TRUE(source->next(type, name, path));
        EXPECT_EQ(standin::regOpenKeys(), ++held);
    }
    nt.reset();  // destroyed in the middle of a pass: the walk's key is closed
    win9x.reset();
    EXPECT_EQ(standin::regOpenKeys(), 0);
}

}  // namespace
