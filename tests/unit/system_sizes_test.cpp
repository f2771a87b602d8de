// Sizes the system hands back: a provider, a drive's targets or a registry value that asks for
// an absurd amount of room is not believed. The item is then not converted, and nothing leaks.
#include "core/reg_key.h"
#include "core/version_record.h"
#include "enumerators/registry_enumerator.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::BasicListedShares;
using testsupport::Share;

const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
constexpr DWORD kMoreThanAnyPath = 64 * 1024 + 1;

struct SizeRow {
    const char* label;
    std::function<void()> machine;
    bool registryShares;  // the shares from the NT server's key, else C:\DATA and Z:\DATA listed
    const char* folder;
    size_t mostAsks;      // calls of the asked interface at most
};

// Z: mapped to \\SRV\TEAM, whose provider asks for size.
std::function<void()> provider(DWORD size) {
    return [size] {
        standin::setMprConnection("Z:", "\\\\SRV\\TEAM");
        standin::setMprWantedSize(size);
    };
}
// The same provider with no universal names: the connection is asked, its length in characters.
std::function<void()> connection(DWORD size) {
    return [size] {
        provider(size)();
        standin::setMprUniversalResult(ERROR_NOT_SUPPORTED);
    };
}
// The share DATA on C:\DATA in the NT server's key, whose every value asks for size.
std::function<void()> registry(DWORD size) {
    return [size] {
        standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "DATA",
                                   {"MaxUses=4294967295", "Path=C:\\DATA", "Type=0"});
        standin::regReportDataSize(size);
    };
}

const std::vector<SizeRow> kSizeRows = {
    {"provider asks for 0xFFFFFFFF", provider(0xFFFFFFFFu), false, "Z:\\DATA", 4},
    {"provider asks for 0xFFFFFFFE", provider(0xFFFFFFFEu), false, "Z:\\DATA", 4},
    {"provider asks for 2 GB", provider(0x80000000u), false, "Z:\\DATA", 4},
    {"provider asks for more than any name", provider(kMoreThanAnyPath), false, "Z:\\DATA", 4},
    {"provider asks for less than it had", provider(1), false, "Z:\\DATA", 4},
    // The universal name once, then the connection: once when it asks past any room (in bytes
    // too, where 2 G characters and more would not fit a DWORD), four times while it asks less.
    {"connection asks for 0xFFFFFFFF", connection(0xFFFFFFFFu), false, "Z:\\DATA", 2},
    {"connection asks for 2 G", connection(0x80000000u), false, "Z:\\DATA", 2},
    {"connection asks for 2 G and 1", connection(0x80000001u), false, "Z:\\DATA", 2},
    {"connection asks for more than any name", connection(kMoreThanAnyPath), false, "Z:\\DATA", 2},
    {"connection asks for less than it had", connection(1), false, "Z:\\DATA", 5},
    {"drive targets never fit", [] { standin::failDosDevice("S:", ERROR_INSUFFICIENT_BUFFER); },
     false, "S:\\DATA", 10},
    {"registry value of 0xFFFFFFFF bytes", registry(0xFFFFFFFFu), true, "C:\\DATA", 8},
    {"registry value of 2 GB", registry(0x80000000u), true, "C:\\DATA", 8},
    {"registry value of 4 GB less 1", registry(0xFFFFFFFEu), true, "C:\\DATA", 8},
    {"registry value past a megabyte", registry(1024 * 1024 + 1), true, "C:\\DATA", 8},
};

// Every row on both roads: the byte road asks the A calls, the UTF-16 road the W calls, of
// the same machine.
template <class C>
class SystemSizes : public testsupport::Balanced<> {
protected:
    void TearDown() override {
        versionRecord() = OSVERSIONINFOA();
        Balanced::TearDown();
    }
};
TYPED_TEST_SUITE(SystemSizes, testsupport::CharacterTypes, testsupport::TypeNames);

TYPED_TEST(SystemSizes, AnAbsurdSizeLeavesTheItemNotConverted) {
    typedef TypeParam C;
    for (const SizeRow& row : kSizeRows) {
        SCOPED_TRACE(row.label);
        standin::reset();
        versionRecord() = OSVERSIONINFOA();
        fillVersionRecord();
        row.machine();
        releaseSharedEmpty();
        long before = standin::liveHeapBlocks();
        {
            BasicPathConverter<C> converter;
            if (row.registryShares)
                converter.setEnumerator(
                    Owned<BasicShareEnumerator<C>>(new BasicNtRegistryEnumerator<C>()));
            else
                converter.setEnumerator(Owned<BasicShareEnumerator<C>>(
                    new BasicListedShares<C>({{0, "DATA", "C:\\DATA"}})));
            BasicProfile<C> profile(widetext::units<C>("Test").c_str(), -1);
            profile.computerName = widetext::text<C>("HOST");
            profile.pattern = widetext::text<C>("\\\\$1");
            BasicSharedString<C> result = widetext::text<C>("OLD");
            EXPECT_FALSE(converter.convert(widetext::text<C>(row.folder),
                                           widetext::units<C>("a.txt").c_str(), profile,
                                           widetext::text<C>("\r\n"), result));
            EXPECT_EQ(widetext::shown(result), "OLD");
        }
        releaseSharedEmpty();
        EXPECT_EQ(standin::liveHeapBlocks(), before);
        EXPECT_EQ(standin::regOpenKeys(), 0);
        EXPECT_EQ(standin::liveMpr(), 0);
        // Every ask was of a sane size, and there were few of them.
        for (DWORD size : standin::mprBufferSizes()) EXPECT_LE(size, 64u * 1024);
        for (DWORD size : standin::dosDeviceBufferSizes()) EXPECT_LE(size, 128u * 1024);
        size_t asks = row.registryShares ? static_cast<size_t>(standin::regCalls())
                      : row.folder[0] == 'S' ? standin::dosDeviceBufferSizes().size()
                                             : standin::mprBufferSizes().size();
        EXPECT_LE(asks, row.mostAsks);
    }
}

// The same registry through RegKey's reads: the default text or number, never a block of the
// size reported.
TYPED_TEST(SystemSizes, AbsurdRegistrySizesGiveTheDefaults) {
    typedef TypeParam C;
    using widetext::units;
    for (DWORD size : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 1024u * 1024 + 1}) {
        SCOPED_TRACE(size);
        standin::reset();
        standin::regSetString(HKEY_CURRENT_USER, "Software\\T", "S", "text");
        standin::regSetDword(HKEY_CURRENT_USER, "Software\\T", "D", 1);
        standin::regReportDataSize(size);
        releaseSharedEmpty();
        long before = standin::liveHeapBlocks();
        {
            BasicRegKey<C> key(units<C>("Software\\T").c_str());
            EXPECT_EQ(widetext::shown(key.readString(units<C>("").c_str(), units<C>("S").c_str(),
                                                     units<C>("default").c_str(),
                                                     HKEY_CURRENT_USER)),
                      "default");
            EXPECT_EQ(key.readDword(units<C>("").c_str(), units<C>("D").c_str(), 7,
                                    HKEY_CURRENT_USER),
                      7u);
            BasicValueIterator<C>* values = key.values(units<C>("").c_str(), HKEY_CURRENT_USER);
            BasicSharedString<C> name, data;
            EXPECT_FALSE(values->nextValueText(name, data));
            delete values;
        }
        releaseSharedEmpty();
        EXPECT_EQ(standin::liveHeapBlocks(), before);
        EXPECT_EQ(standin::regOpenKeys(), 0);
    }
}

}  // namespace
