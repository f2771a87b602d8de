// The stand-in's drive types and its network provider "mpr", as the tests of network paths
// script them: what each call answers, and the buffer sizes it asks for.
#include <gtest/gtest.h>
#include <standin/control.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

typedef DWORD(WINAPI* UniversalFn)(LPCSTR, DWORD, LPVOID, LPDWORD);
typedef DWORD(WINAPI* ConnectionFn)(LPCSTR, LPSTR, LPDWORD);

class StandinNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        module = LoadLibraryA("mpr");
        ASSERT_NE(module, nullptr);
        universal = reinterpret_cast<UniversalFn>(GetProcAddress(module, "WNetGetUniversalNameA"));
        connection = reinterpret_cast<ConnectionFn>(GetProcAddress(module, "WNetGetConnectionA"));
        ASSERT_NE(universal, nullptr);
        ASSERT_NE(connection, nullptr);
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
        EXPECT_EQ(standin::liveMpr(), 0);
    }
    // The universal name of path, or the error with "!" before it.
    std::string universalName(const char* path, DWORD size = 512) {
        std::vector<char> buffer(size ? size : 1);
        DWORD result = universal(path, UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size);
        if (result != 0) return "!" + std::to_string(result) + " " + std::to_string(size);
        return reinterpret_cast<UNIVERSAL_NAME_INFOA*>(buffer.data())->lpUniversalName;
    }
    std::string connectionOf(const char* drive, DWORD length = 512) {
        std::vector<char> buffer(length ? length : 1);
        DWORD result = connection(drive, buffer.data(), &length);
        if (result != 0) return "!" + std::to_string(result) + " " + std::to_string(length);
        return buffer.data();
    }
    HMODULE module = nullptr;
    UniversalFn universal = nullptr;
    ConnectionFn connection = nullptr;
};

TEST(StandinDrives, DriveTypesPerRoot) {
    standin::reset();
    standin::setDriveType("d:\\", DRIVE_CDROM);
    standin::setDriveType("E:", DRIVE_REMOVABLE);
    struct Row {
        const char* root;
        UINT type;
    } rows[] = {
        {"C:\\", DRIVE_FIXED},  {"c:\\", DRIVE_FIXED},         {"D:\\", DRIVE_CDROM},
        {"E:\\", DRIVE_REMOVABLE}, {"F:\\", DRIVE_NO_ROOT_DIR}, {"C:", DRIVE_NO_ROOT_DIR},
        {"C:\\DATA", DRIVE_NO_ROOT_DIR}, {"", DRIVE_NO_ROOT_DIR},
    };
    for (const Row& row : rows) EXPECT_EQ(GetDriveTypeA(row.root), row.type) << row.root;
    EXPECT_EQ(GetDriveTypeA(nullptr), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    EXPECT_EQ(standin::driveTypeQueries().size(), 9u);
    EXPECT_EQ(standin::driveTypeQueries()[3], "E:\\");
}

TEST_F(StandinNetwork, ConnectionsAndUnknownDrives) {
    standin::setMprConnection("z:", "\\\\SRV\\TEAM");
    standin::setMprConnection("Y:", "\\\\SRV\\ROOT\\");
    standin::failMprDrive("X:", ERROR_CONNECTION_UNAVAIL);
    struct Row {
        const char* path;
        std::string universal;
    } universals[] = {
        {"Z:\\", "\\\\SRV\\TEAM\\"},
        {"z:\\Docs\\a.txt", "\\\\SRV\\TEAM\\Docs\\a.txt"},
        {"Y:\\", "\\\\SRV\\ROOT\\\\"},  // the remote name as the provider keeps it
        {"X:\\", "!1201 512"},
        {"C:\\", "!2250 512"},
        {"\\\\SRV\\TEAM", "!1200 512"},
    };
    for (const Row& row : universals) EXPECT_EQ(universalName(row.path), row.universal) << row.path;
    struct Conn {
        const char* drive;
        std::string remote;
    } connections[] = {
        {"Z:", "\\\\SRV\\TEAM"}, {"y:", "\\\\SRV\\ROOT\\"}, {"X:", "!1201 512"},
        {"C:", "!2250 512"},     {"Z:\\", "!1200 512"},     {"LPT1", "!1200 512"},
    };
    for (const Conn& row : connections) EXPECT_EQ(connectionOf(row.drive), row.remote) << row.drive;
    std::vector<std::string> calls = standin::mprCalls();
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls[1], "WNetGetUniversalNameA(z:\\Docs\\a.txt)");
    EXPECT_EQ(calls[6], "WNetGetConnectionA(Z:)");
}

TEST_F(StandinNetwork, BuffersTooSmallAskForTheirSize) {
    standin::setMprConnection("Z:", "\\\\SRV\\TEAM");
    // The record and the 12 bytes of "\\SRV\TEAM\" with its terminator.
    DWORD needed = static_cast<DWORD>(sizeof(UNIVERSAL_NAME_INFOA) + 12);
    EXPECT_EQ(universalName("Z:\\", needed - 1), "!234 " + std::to_string(needed));
    EXPECT_EQ(universalName("Z:\\", needed), "\\\\SRV\\TEAM\\");
    EXPECT_EQ(connectionOf("Z:", 10), "!234 11");
    EXPECT_EQ(connectionOf("Z:", 11), "\\\\SRV\\TEAM");
    standin::setMprMoreDataForever(true);
    EXPECT_EQ(connectionOf("Z:", 4096), "!234 11");
    standin::setMprMoreDataForever(false);
    standin::setMprUniversalResult(ERROR_NOT_SUPPORTED);
    EXPECT_EQ(universalName("Z:\\"), "!50 512");
    EXPECT_EQ(connectionOf("Z:"), "\\\\SRV\\TEAM");
}

TEST_F(StandinNetwork, AbsenceAndMissingExports) {
    FreeLibrary(module);
    module = nullptr;
    standin::setMprExportMissing("WNetGetUniversalNameA");
    HMODULE loaded = LoadLibraryA("MPR.DLL");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetProcAddress(loaded, "WNetGetUniversalNameA"), nullptr);
    EXPECT_NE(GetProcAddress(loaded, "WNetGetConnectionA"), nullptr);
    EXPECT_EQ(GetProcAddress(loaded, "NetShareEnum"), nullptr);  // each module its own exports
    EXPECT_TRUE(FreeLibrary(loaded));
    standin::setMprLibraryPresent(false);
    EXPECT_EQ(LoadLibraryA("mpr"), nullptr);
    EXPECT_EQ(standin::mprLoads(), 3);
    EXPECT_EQ(standin::mprFrees(), 2);
    EXPECT_EQ(standin::libraryLoads(), 0);  // netapi32 is counted apart
}

}  // namespace
