// The platform's text calls by character type reach the A call for bytes and the W call for
// UTF-16 units, and both see the same machine: the same cases for both types.
#include "core/platform_text.h"
#include "core/shared_string.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string>
#include <vector>

namespace {

// A table's ASCII text in the character type.
template <class C>
std::basic_string<C> units(const char* ascii) {
    std::basic_string<C> out;
    for (const char* p = ascii; *p; ++p) out += static_cast<C>(*p);
    return out;
}

template <class C>
class PlatformTextTest : public testsupport::Balanced<> {};

using testsupport::CharacterTypes;
using testsupport::TypeNames;
TYPED_TEST_SUITE(PlatformTextTest, CharacterTypes, TypeNames);

TYPED_TEST(PlatformTextTest, TextCallsAnswerAlikeForBothTypes) {
    typedef TypeParam C;
    typedef std::basic_string<C> Text;
    EXPECT_EQ(textLength(units<C>("C:\\DATA").c_str()), 7);
    EXPECT_EQ(textLength(static_cast<const C*>(nullptr)), 0);
    Text word = units<C>("share-1");
    EXPECT_EQ(upperBuffer(&word[0], static_cast<DWORD>(word.size())), 7u);
    EXPECT_TRUE(word == units<C>("SHARE-1"));

    C name[16];
    DWORD size = 16;
    ASSERT_TRUE(computerName(name, &size));
    EXPECT_TRUE(Text(name, size) == units<C>("HOST"));

    standin::setDriveType("D:", DRIVE_REMOTE);
    EXPECT_EQ(driveType(units<C>("D:\\").c_str()), static_cast<UINT>(DRIVE_REMOTE));
    EXPECT_EQ(driveType(units<C>("C:\\").c_str()), static_cast<UINT>(DRIVE_FIXED));

    standin::setDosDevice("S:", "\\??\\C:\\DATA");
    C target[32];
    const DWORD got = queryDosDevice(units<C>("S:").c_str(), target, 32);
    ASSERT_EQ(got, 13u);  // eleven characters and two zeros
    EXPECT_TRUE(Text(target, got) == units<C>("\\??\\C:\\DATA") + Text(2, C(0)));

    EXPECT_EQ(fileAttributes(units<C>("/").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(fileAttributes(units<C>("/no/such/path").c_str()), INVALID_FILE_ATTRIBUTES);
}

TYPED_TEST(PlatformTextTest, RegistryCallsOfBothTypes) {
    typedef TypeParam C;
    typedef std::basic_string<C> Text;
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(regCreateKey(HKEY_CURRENT_USER, units<C>("Software\\Ravelin").c_str(), KEY_WRITE,
                           &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, 1u);
    const Text value = units<C>("C:\\SHARE");
    ASSERT_EQ(regSetValue(key, units<C>("Path").c_str(), REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(C))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    std::string ansi;
    ASSERT_TRUE(standin::regGetValue(HKEY_CURRENT_USER, "Software\\Ravelin", "Path", nullptr, &ansi));
    EXPECT_EQ(ansi, std::string("C:\\SHARE", 9));

    ASSERT_EQ(regOpenKey(HKEY_CURRENT_USER, units<C>("software\\ravelin").c_str(), KEY_READ, &key),
              ERROR_SUCCESS);
    C data[32];
    DWORD type = 0;
    DWORD size = sizeof data;
    EXPECT_EQ(regQueryValue(key, units<C>("PATH").c_str(), &type, reinterpret_cast<BYTE*>(data),
                            &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 9 * sizeof(C));
    EXPECT_TRUE(Text(data) == value);
    C name[8];
    DWORD nameSize = 8;
    size = sizeof data;
    EXPECT_EQ(regEnumValue(key, 0, name, &nameSize, &type, reinterpret_cast<BYTE*>(data), &size),
              ERROR_SUCCESS);
    EXPECT_TRUE(Text(name, nameSize) == units<C>("Path"));
    RegCloseKey(key);
}

// The network provider's exports by type, as the stand-in's "mpr" serves them.
TYPED_TEST(PlatformTextTest, NetworkProviderExportsOfBothTypes) {
    typedef TypeParam C;
    typedef std::basic_string<C> Text;
    standin::setMprConnection("Z:", "\\\\SRV\\SHARE");
    HMODULE mpr = LoadLibraryA("mpr");
    ASSERT_TRUE(mpr);
    auto connection = reinterpret_cast<typename MprCalls<C>::GetConnection>(
        GetProcAddress(mpr, MprCalls<C>::connection()));
    auto universal = reinterpret_cast<typename MprCalls<C>::GetUniversalName>(
        GetProcAddress(mpr, MprCalls<C>::universalName()));
    ASSERT_TRUE(connection && universal);
    C remote[32];
    DWORD length = 32;
    EXPECT_EQ(connection(units<C>("Z:").c_str(), remote, &length), 0u);
    EXPECT_TRUE(Text(remote) == units<C>("\\\\SRV\\SHARE"));
    alignas(8) BYTE buffer[128];
    DWORD size = sizeof buffer;
    EXPECT_EQ(universal(units<C>("Z:\\x").c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer, &size), 0u);
    EXPECT_TRUE(Text(*reinterpret_cast<C**>(buffer)) == units<C>("\\\\SRV\\SHARE\\x"));
    FreeLibrary(mpr);
}

}  // namespace
