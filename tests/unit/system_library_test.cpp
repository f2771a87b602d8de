// The system's libraries (the network provider, the share listing, COM's two) come from the
// system folder alone, on both roads: by LOAD_LIBRARY_SEARCH_SYSTEM32 where the system knows
// it, else by the full path in the system folder; never by a bare name, which the search would
// look for in the host's folder and the current one first.
#include "core/owners.h"
#include "core/road.h"
#include "core/version_record.h"
#include "enumerators/net_share_enumerator.h"
#include "functions/network_path.h"
#include "test_support.h"
#include "wide_text.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string>
#include <vector>

namespace {

// One system: whether kernel32 has AddDllDirectory, its version, and how each library is asked
// for there ("%s" the file's name).
struct SystemCase {
    const char* name;
    bool searchFlagKnown;
    DWORD platform;
    DWORD major, minor;
    const char* request;
};

const SystemCase kSystems[] = {
    {"Windows7Updated", true, VER_PLATFORM_WIN32_NT, 6, 1, "LoadLibraryExA(%s, 0x800)"},
    {"WindowsXP", false, VER_PLATFORM_WIN32_NT, 5, 1,
     "LoadLibraryExA(C:\\WINDOWS\\system32\\%s, 0x8)"},
    {"Windows98", false, VER_PLATFORM_WIN32_WINDOWS, 4, 10,
     "LoadLibraryExA(C:\\WINDOWS\\system32\\%s, 0x8)"},
};

std::string requestFor(const SystemCase& system, const char* file) {
    char line[160];
    snprintf(line, sizeof line, system.request, file);
    return line;
}

template <class C>
class SystemLibraries : public testsupport::Balanced<> {
protected:
    void SetUp() override {
        testsupport::Balanced<>::SetUp();
        versionRecord() = OSVERSIONINFOA();
    }
    void TearDown() override {
        testsupport::Balanced<>::TearDown();
        versionRecord() = OSVERSIONINFOA();
    }
    // The system, with Z: mapped by the provider.
    void becomes(const SystemCase& system) {
        standin::reset();
        versionRecord() = OSVERSIONINFOA();
        standin::setPlatform(system.platform, system.major, system.minor);
        standin::setSystemFolderSearchPresent(system.searchFlagKnown);
        standin::setMprConnection("Z:", "\\\\FILESERVER\\TEAM");
    }
    // mpr, netapi32 and COM's two asked for once each, as the system can name them, and none
    // of them still loaded.
    static void expectAskedForEachOnce(const SystemCase& system) {
        const std::vector<std::string> expected = {
            requestFor(system, "mpr.dll"), requestFor(system, "netapi32.dll"),
            requestFor(system, "ole32.dll"), requestFor(system, "oleaut32.dll")};
        EXPECT_EQ(standin::libraryRequests(), expected);
        testsupport::expectNothingHeld(system.name);
    }
};
TYPED_TEST_SUITE(SystemLibraries, testsupport::CharacterTypes, testsupport::TypeNames);

// A mapped drive's folder, the share listing and a COM start: each library from the system
// folder, as the system can name it, and what each answered is there.
TYPED_TEST(SystemLibraries, EachFromTheSystemFolder) {
    typedef TypeParam C;
    for (const SystemCase& system : kSystems) {
        SCOPED_TRACE(system.name);
        this->becomes(system);
        standin::NetShare share;
        share.name = u"DATA";
        share.path = u"C:\\DATA";
        standin::setNetShares({share});

        BasicFolderPlace<C> place = placeFolder<C>(Road<C>::ascii("Z:\\Docs"));
        EXPECT_EQ(place.kind, BasicFolderPlace<C>::kNetwork);
        EXPECT_EQ(widetext::shown(place.path), "\\\\FILESERVER\\TEAM\\Docs");
        {
            BasicNetShareEnumerator<C> listing;
            uint32_t type = 1;
            BasicSharedString<C> name, path;
            ASSERT_TRUE(listing.next(type, name, path));
            EXPECT_EQ(widetext::shown(name), "DATA");
            EXPECT_EQ(widetext::shown(path), "C:\\DATA");
        }
        {
            ComInitialization com;
            EXPECT_TRUE(com.started());
        }
        this->expectAskedForEachOnce(system);
    }
}

// A library the system folder lacks is not looked for anywhere else: the folder is local, the
// listing empty, COM not started.
TYPED_TEST(SystemLibraries, NoneFromAnywhereElse) {
    typedef TypeParam C;
    for (const SystemCase& system : kSystems) {
        SCOPED_TRACE(system.name);
        this->becomes(system);
        standin::setMprLibraryPresent(false);
        standin::setNetLibraryPresent(false);
        standin::setComLibraryPresent("oleaut32", false);

        EXPECT_EQ(placeFolder<C>(Road<C>::ascii("Z:\\Docs")).kind, BasicFolderPlace<C>::kLocal);
        {
            BasicNetShareEnumerator<C> listing;
            uint32_t type = 0;
            BasicSharedString<C> name, path;
            EXPECT_FALSE(listing.next(type, name, path));
        }
        {
            ComInitialization com;
            EXPECT_FALSE(com.started());
        }
        EXPECT_EQ(standin::coInitializeCalls(), 0);
        this->expectAskedForEachOnce(system);
    }
}

}  // namespace
