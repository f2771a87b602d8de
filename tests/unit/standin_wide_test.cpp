// The stand-in's wide calls: each answers as its ANSI twin does, in UTF-16, over the same
// machine (registry keys and values, devices, drives, computer name, files, network provider).
#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

typedef std::u16string Units;

class StandinWideTest : public ::testing::Test {
protected:
    void SetUp() override { standin::reset(); }
    void TearDown() override { EXPECT_EQ(standin::regOpenKeys(), 0); }
};

Units upper(Units text) {
    CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

Units widened(UINT codePage, const std::string& bytes) {
    Units out(bytes.size() * 2 + 1, u'\0');
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &out[0],
                                static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

TEST_F(StandinWideTest, LengthCountsUnits) {
    EXPECT_EQ(lstrlenW(u"Проекты"), 7);
    EXPECT_EQ(lstrlenW(u"\U0001F600"), 2);
    EXPECT_EQ(lstrlenW(u""), 0);
    EXPECT_EQ(lstrlenW(nullptr), 0);
}

struct UpperCase {
    Units lower;
    Units upper;
};

TEST_F(StandinWideTest, UpperCasingOfTheScriptsItKnows) {
    const std::vector<UpperCase> cases = {
        {u"abc xyz 09", u"ABC XYZ 09"},
        {u"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
        {u"ÿ ß ÷ µ", u"Ÿ ß ÷ µ"},
        {u"āăąćĉċčďđēĕėęěĝğġģĥħĩīĭįıĳĵķĺļľŀłńņňŋōŏőœŕŗřśŝşšţťŧũūŭůűųŵŷźżž",
         u"ĀĂĄĆĈĊČĎĐĒĔĖĘĚĜĞĠĢĤĦĨĪĬĮIĲĴĶĹĻĽĿŁŃŅŇŊŌŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶŹŻŽ"},
        {u"αβγδεζηθικλμνξοπρστυφχψωςάέήίόύώϊϋ", u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΣΆΈΉΊΌΎΏΪΫ"},
        {u"абвгдежзийклмнопрстуфхцчшщъыьэюя", u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {u"ѐёђѓєѕіїјљњћќѝўџ ґ ғ ӂ ӑ", u"ЀЁЂЃЄЅІЇЈЉЊЋЌЍЎЏ Ґ Ғ Ӂ Ӑ"},
        {u"ａｚ", u"ＡＺ"},
        {u"日本語 \U0001F600 ПРОЕКТЫ", u"日本語 \U0001F600 ПРОЕКТЫ"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const UpperCase& c = cases[i];
        EXPECT_TRUE(upper(c.lower) == c.upper);
        EXPECT_TRUE(upper(c.upper) == c.upper);
    }
    EXPECT_EQ(CharUpperBuffW(nullptr, 3), 0u);
}

// The wide upper-casing agrees with the ANSI one on every byte of the ANSI code pages.
TEST_F(StandinWideTest, UpperCasingAgreesWithTheAnsiCodePages) {
    for (UINT ansi : {1251u, 1252u}) {
        standin::setCodePages(ansi == 1251 ? 866 : 437, ansi);
        for (int b = 1; b < 256; ++b) {
            SCOPED_TRACE(std::to_string(ansi) + " byte " + std::to_string(b));
            std::string byte(1, static_cast<char>(b));
            std::string upperByte = byte;
            CharUpperBuffA(&upperByte[0], 1);
            EXPECT_TRUE(upper(widened(CP_ACP, byte)) == widened(CP_ACP, upperByte));
        }
    }
}

TEST_F(StandinWideTest, ComputerNameInUtf16) {
    standin::setComputerName("\xCF\xCA-1");  // cp1251 "ПК-1"
    WCHAR name[16] = {};
    DWORD size = 16;
    ASSERT_TRUE(GetComputerNameW(name, &size));
    EXPECT_EQ(size, 4u);
    EXPECT_TRUE(Units(name) == u"ПК-1");
    size = 4;  // no room for the terminator
    EXPECT_FALSE(GetComputerNameW(name, &size));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(GetLastError(), 111u);
    standin::failComputerName(true);
    size = 16;
    EXPECT_FALSE(GetComputerNameW(name, &size));
    EXPECT_EQ(standin::computerNameCalls(), 3);
}

// Not declared by windows.h: kernel32 exports them, found through GetProcAddress.
extern "C" BOOL WINAPI GetComputerNameExA(int format, LPSTR buffer, LPDWORD size);
extern "C" BOOL WINAPI GetComputerNameExW(int format, LPWSTR buffer, LPDWORD size);

// Every call of the family over the same rules: its name in its own units, the room needed with
// the terminator when short (error 111), no size or a size without room refused (87), a failing
// machine (50); every call counted as its name's.
TEST_F(StandinWideTest, ComputerNamesAnswerAlikeInBothCharacterTypes) {
    struct Call {
        const char* label;
        bool dns;
        bool wide;
        Units name;  // the units a call that fits gives
    };
    const Call calls[] = {
        {"GetComputerNameA", false, false, Units{0xCF, 0xCA, '-', '1'}},
        {"GetComputerNameW", false, true, u"ПК-1"},
        {"GetComputerNameExA", true, false, Units{0xCF, 0xCA, '.', 'c', 'o', 'r', 'p'}},
        {"GetComputerNameExW", true, true, u"ПК.corp"},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setComputerName("\xCF\xCA-1");  // cp1251 "ПК-1"
        standin::setDnsName("\xCF\xCA.corp");
        // The call with room (or none), its answer as units.
        auto ask = [&c](bool room, DWORD* size, Units* got) {
            char bytes[16] = {};
            WCHAR units[16] = {};
            BOOL ok;
            if (c.wide) {
                ok = c.dns ? GetComputerNameExW(3, room ? units : nullptr, size)
                           : GetComputerNameW(room ? units : nullptr, size);
                *got = units;
            } else {
                ok = c.dns ? GetComputerNameExA(3, room ? bytes : nullptr, size)
                           : GetComputerNameA(room ? bytes : nullptr, size);
                got->clear();
                for (const char* p = bytes; *p; ++p) *got += static_cast<unsigned char>(*p);
            }
            return ok;
        };
        const DWORD length = static_cast<DWORD>(c.name.size());
        Units got;
        DWORD size = 16;
        ASSERT_TRUE(ask(true, &size, &got));
        EXPECT_EQ(size, length);
        EXPECT_TRUE(got == c.name);
        size = length;  // no room for the terminator
        EXPECT_FALSE(ask(true, &size, &got));
        EXPECT_EQ(size, length + 1);
        EXPECT_EQ(GetLastError(), 111u);
        size = 0;  // no buffer and no room: the room needed
        EXPECT_FALSE(ask(false, &size, &got));
        EXPECT_EQ(size, length + 1);
        EXPECT_EQ(GetLastError(), 111u);
        size = 16;  // no buffer for the room given
        EXPECT_FALSE(ask(false, &size, &got));
        EXPECT_EQ(size, 16u);
        EXPECT_EQ(GetLastError(), 87u);
        SetLastError(0);
        EXPECT_FALSE(ask(true, nullptr, &got));
        EXPECT_EQ(GetLastError(), 87u);
        if (c.dns) {
            standin::failDnsName(true);
        } else {
            standin::failComputerName(true);
        }
        size = 16;
        EXPECT_FALSE(ask(true, &size, &got));
        EXPECT_EQ(GetLastError(), 50u);
        EXPECT_EQ(standin::computerNameCalls(), c.dns ? 0 : 6);
        EXPECT_EQ(standin::dnsNameCalls(), c.dns ? 6 : 0);
    }
}

TEST_F(StandinWideTest, DevicesAndDrivesInUtf16) {
    standin::setDosDevice("S:", "\\??\\C:\\\xCF\xF0\xEE\xE5\xEA\xF2\xFB");  // cp1251 "Проекты"
    WCHAR target[64];
    DWORD got = QueryDosDeviceW(u"s:", target, 64);
    const Units expected(u"\\??\\C:\\Проекты\0\0", 16);
    ASSERT_EQ(got, expected.size());
    EXPECT_TRUE(Units(target, got) == expected);
    EXPECT_EQ(QueryDosDeviceW(u"S:", target, 10), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(QueryDosDeviceW(u"T:", target, 64), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(standin::dosDeviceCalls(), 3);
    EXPECT_EQ(standin::dosDeviceBufferSizes(), (std::vector<DWORD>{64, 10, 64}));

    standin::setDriveType("D:", DRIVE_CDROM);
    EXPECT_EQ(GetDriveTypeW(u"c:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeW(u"D:\\"), static_cast<UINT>(DRIVE_CDROM));
    EXPECT_EQ(GetDriveTypeW(u"Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    EXPECT_EQ(GetDriveTypeW(u"C:\\Проекты"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST_F(StandinWideTest, FileAttributesOfAPathInUtf8) {
    std::string pattern = "/tmp/ravelin-wide-XXXXXX";
    ASSERT_TRUE(mkdtemp(&pattern[0]));
    const std::string folder = pattern + "/\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\xD1\x8B";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string file = folder + "/\xE6\x97\xA5.txt";
    std::ofstream(file) << "x";
    const Units base = widened(CP_UTF8, pattern);
    EXPECT_EQ(GetFileAttributesW((base + u"/Проекты").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW((base + u"/Проекты/日.txt").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW((base + u"/Отчёт").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(standin::fileAttributeCalls(), 3);
    unlink(file.c_str());
    rmdir(folder.c_str());
    rmdir(pattern.c_str());
}

struct RegistryCase {
    const char* label;
    Units wideName;
    std::string ansiName;  // the same name as the ANSI view sees it (cp1251)
};

TEST_F(StandinWideTest, RegistryKeysAndValuesAreSharedByBothViews) {
    const std::vector<RegistryCase> cases = {
        {"Latin", u"Software\\Ravelin", "Software\\Ravelin"},
        {"Cyrillic", u"Software\\Проекты", "Software\\\xCF\xF0\xEE\xE5\xEA\xF2\xFB"},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, c.wideName.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, 1u);
        const Units data = u"C:\\Проекты";
        const Units withZero(data.c_str(), data.size() + 1);
        ASSERT_EQ(RegSetValueExW(key, u"Путь", 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(withZero.data()),
                                 static_cast<DWORD>(withZero.size() * 2)),
                  ERROR_SUCCESS);
        DWORD number = 7;
        ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4),
                  ERROR_SUCCESS);
        RegCloseKey(key);

        // The ANSI view: the same key by its ANSI name, the string in the ANSI code page.
        EXPECT_TRUE(standin::regKeyExists(HKEY_CURRENT_USER, c.ansiName.c_str()));
        DWORD type = 0;
        std::string bytes;
        ASSERT_TRUE(standin::regGetValue(HKEY_CURRENT_USER, c.ansiName.c_str(), "\xCF\xF3\xF2\xFC",
                                         &type, &bytes));
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(bytes, std::string("C:\\\xCF\xF0\xEE\xE5\xEA\xF2\xFB\0", 11));
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, c.ansiName.c_str(), 0, KEY_READ, &key),
                  ERROR_SUCCESS);
        char ansiData[32];
        DWORD size = sizeof ansiData;
        EXPECT_EQ(RegQueryValueExA(key, "\xCF\xF3\xF2\xFC", nullptr, &type,
                                   reinterpret_cast<BYTE*>(ansiData), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::string(ansiData, size), bytes);
        RegCloseKey(key);

        // The wide view again, without regard to case, with sizes of data in bytes.
        const Units otherCase = upper(c.wideName);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, otherCase.c_str(), 0, KEY_READ, &key),
                  ERROR_SUCCESS);
        WCHAR wideData[32];
        size = 4;
        EXPECT_EQ(RegQueryValueExW(key, u"ПУТЬ", nullptr, &type,
                                   reinterpret_cast<BYTE*>(wideData), &size),
                  ERROR_MORE_DATA);
        EXPECT_EQ(size, withZero.size() * 2);
        size = sizeof wideData;
        EXPECT_EQ(RegQueryValueExW(key, u"путь", nullptr, &type,
                                   reinterpret_cast<BYTE*>(wideData), &size),
                  ERROR_SUCCESS);
        EXPECT_TRUE(Units(wideData, size / 2) == withZero);

        // Values in order, names counted in characters.
        WCHAR name[8];
        DWORD nameSize = 8;
        size = sizeof wideData;
        EXPECT_EQ(RegEnumValueW(key, 0, name, &nameSize, nullptr, &type,
                                reinterpret_cast<BYTE*>(wideData), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(nameSize, 4u);
        EXPECT_TRUE(Units(name) == u"Путь");
        nameSize = 3;
        size = sizeof wideData;
        EXPECT_EQ(RegEnumValueW(key, 1, name, &nameSize, nullptr, &type,
                                reinterpret_cast<BYTE*>(wideData), &size),
                  ERROR_MORE_DATA);
        nameSize = 8;
        EXPECT_EQ(RegEnumValueW(key, 1, name, &nameSize, nullptr, &type,
                                reinterpret_cast<BYTE*>(wideData), &size),
                  ERROR_SUCCESS);
        EXPECT_TRUE(Units(name) == u"Count");
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(size, 4u);
        EXPECT_EQ(wideData[0], 7);
        nameSize = 8;
        EXPECT_EQ(RegEnumValueW(key, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
                  ERROR_NO_MORE_ITEMS);
        RegCloseKey(key);
    }
}

// What the ANSI view writes, the wide view reads in UTF-16; a name outside the ANSI code page
// shows there with question marks.
TEST_F(StandinWideTest, AnsiWritesReadWideAndWideNamesShowInAnsi) {
    standin::regSetString(HKEY_CURRENT_USER, "Software\\Ravelin", "Folder",
                          "D:\\\xCE\xF2\xF7\xB8\xF2");  // cp1251 "Отчёт"
    standin::regSetMultiString(HKEY_CURRENT_USER, "Software\\Ravelin", "List", {"a", "\xDF"});
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\ravelin", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    WCHAR data[32];
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"FOLDER", nullptr, &type, reinterpret_cast<BYTE*>(data),
                               &size),
              ERROR_SUCCESS);
    EXPECT_TRUE(Units(data, size / 2) == Units(u"D:\\Отчёт\0", 9));
    size = sizeof data;
    EXPECT_EQ(RegQueryValueExW(key, u"List", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_TRUE(Units(data, size / 2) == Units(u"a\0Я\0\0", 5));
    RegCloseKey(key);

    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\日本", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(standin::regKeyExists(HKEY_CURRENT_USER, "Software\\??"));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\日本", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\日本語", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(StandinWideTest, NetworkProviderInUtf16) {
    standin::setMprConnection("Z:", Units(u"\\\\SRV\\日本"));
    standin::setMprConnection("Y:", "\\\\SRV\\\xCF\xF0\xEE");  // cp1251 "Про"
    HMODULE mpr = LoadLibraryA("mpr");
    ASSERT_TRUE(mpr);
    typedef DWORD(WINAPI * Connection)(LPCWSTR, LPWSTR, LPDWORD);
    typedef DWORD(WINAPI * ConnectionA)(LPCSTR, LPSTR, LPDWORD);
    typedef DWORD(WINAPI * Universal)(LPCWSTR, DWORD, LPVOID, LPDWORD);
    auto connection = reinterpret_cast<Connection>(GetProcAddress(mpr, "WNetGetConnectionW"));
    auto connectionA = reinterpret_cast<ConnectionA>(GetProcAddress(mpr, "WNetGetConnectionA"));
    auto universal = reinterpret_cast<Universal>(GetProcAddress(mpr, "WNetGetUniversalNameW"));
    ASSERT_TRUE(connection && connectionA && universal);

    WCHAR remote[32];
    DWORD length = 4;
    EXPECT_EQ(connection(u"z:", remote, &length), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(length, 9u);
    EXPECT_EQ(connection(u"Z:", remote, &length), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(Units(remote) == u"\\\\SRV\\日本");
    length = 32;
    EXPECT_EQ(connection(u"Y:", remote, &length), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(Units(remote) == u"\\\\SRV\\Про");
    EXPECT_EQ(connection(u"X:", remote, &length), static_cast<DWORD>(ERROR_NOT_CONNECTED));
    EXPECT_EQ(connection(u"X", remote, &length), static_cast<DWORD>(ERROR_BAD_DEVICE));
    char ansi[32];
    length = 32;
    EXPECT_EQ(connectionA("Z:", ansi, &length), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(ansi), "\\\\SRV\\??");

    alignas(8) BYTE buffer[128];
    DWORD size = 8;
    EXPECT_EQ(universal(u"Z:\\Отчёт", UNIVERSAL_NAME_INFO_LEVEL, buffer, &size),
              static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(size, sizeof(UNIVERSAL_NAME_INFOW) + 15 * sizeof(WCHAR));
    EXPECT_EQ(universal(u"Z:\\Отчёт", UNIVERSAL_NAME_INFO_LEVEL, buffer, &size),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(Units(reinterpret_cast<UNIVERSAL_NAME_INFOW*>(buffer)->lpUniversalName) ==
                u"\\\\SRV\\日本\\Отчёт");
    EXPECT_EQ(universal(u"Q:\\x", UNIVERSAL_NAME_INFO_LEVEL, buffer, &size),
              static_cast<DWORD>(ERROR_NOT_CONNECTED));
    EXPECT_EQ(standin::mprCalls(),
              (std::vector<std::string>{
                  "WNetGetConnectionW(z:)", "WNetGetConnectionW(Z:)", "WNetGetConnectionW(Y:)",
                  "WNetGetConnectionW(X:)", "WNetGetConnectionW(X)", "WNetGetConnectionA(Z:)",
                  "WNetGetUniversalNameW(Z:\\\xCE\xF2\xF7\xB8\xF2)",
                  "WNetGetUniversalNameW(Z:\\\xCE\xF2\xF7\xB8\xF2)", "WNetGetUniversalNameW(Q:\\x)"}));
    FreeLibrary(mpr);
}

}  // namespace
