// The core on the UTF-16 road: what no 8-bit code page holds arrives whole (names, shares from
// each source, profiles of config.xml, the computer name), matching without regard to case by
// the wide upper-casing, folders of any length, the \\?\ forms, and the same tables as the byte
// road where their texts are ASCII.
#include "core/owners.h"
#include "core/platform_text.h"
#include "core/conversion_failure.h"
#include "enumerators/net_share_enumerator.h"
#include "enumerators/registry_enumerator.h"
#include "enumerators/xml_share_enumerator.h"
#include "functions/functions.h"
#include "functions/network_path.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "profiles/profile_file.h"
#include "test_support.h"
#include "wide_text.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using testsupport::Share;
using widetext::utf8;
using widetext::wide;

class WideCore : public testsupport::Balanced<> {
protected:
    // One command of the UTF-16 converter over shares (UTF-8) in the folder, the item's result.
    std::string convert(const std::vector<Share>& shares, const std::string& folder,
                        const std::string& item, bool* converted = nullptr) {
        WidePathConverter converter;
        converter.setEnumerator(Owned<WideShareEnumerator>(new testsupport::WideListedShares(shares)));
        return convertWith(converter, folder, item, converted);
    }
    std::string convertWith(WidePathConverter& converter, const std::string& folder,
                            const std::string& item, bool* converted = nullptr) {
        WideProfile profile(wide("Test").data(), -1);
        profile.computerName = wide("HOST");
        profile.pattern = wide("\\\\$1");
        WideString result;
        bool done = converter.convert(wide(folder), wide(item).data(), profile, wide("\r\n"), result);
        if (converted) *converted = done;
        return utf8(result);
    }
};

// Paths and names by the platform's wide upper-casing: Cyrillic letters meet their capitals.
TEST_F(WideCore, CyrillicSharesMatchWithoutRegardToCase) {
    EXPECT_EQ(convert({{0, "ПРОЕКТЫ", "C:\\Проекты"}}, "c:\\проекты\\отчёт", "итог.txt"),
              "\\\\HOST\\ПРОЕКТЫ\\отчёт\\итог.txt");
    // A share below the folder is found by the item's upper-cased name.
    EXPECT_EQ(convert({{0, "Д", "C:\\Данные"}, {0, "ОТЧЁТ", "C:\\Данные\\Отчёт.doc"}},
                      "C:\\ДАННЫЕ", "отчёт.DOC"),
              "\\\\HOST\\ОТЧЁТ");
    // Letters that only look alike do not match: Latin C and Cyrillic С.
    bool converted = true;
    EXPECT_EQ(convert({{0, "S", "C:\\Сeть"}}, "C:\\Cеть", "x", &converted), "");
    EXPECT_FALSE(converted);
}

// Names that no 8-bit code page holds, a surrogate pair among them, arrive unit for unit.
TEST_F(WideCore, NamesOutsideEveryCodePageArriveWhole) {
    const std::vector<Share> shares = {{0, "DATA", "C:\\DATA"}, {0, "日本", "C:\\DATA\\日本"}};
    for (const char* name : {"日本語.txt", "Ωmega ŁÓDŹ.doc", "clef \xF0\x9D\x84\x9E.txt",
                             "\xF0\x9F\x98\x80"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(convert(shares, "C:\\DATA", name), std::string("\\\\HOST\\DATA\\") + name);
        EXPECT_EQ(convert(shares, "C:\\DATA\\日本", name), std::string("\\\\HOST\\日本\\") + name);
    }
    // The surrogate pair as one character of the folder's last part.
    EXPECT_EQ(convert({{0, "\xF0\x9D\x84\x9E", "C:\\\xF0\x9D\x84\x9E"}}, "C:\\\xF0\x9D\x84\x9E\\a",
                      "b"),
              "\\\\HOST\\\xF0\x9D\x84\x9E\\a\\b");
}

// A folder of 600 characters and a name of 300: no limit of 260 on this road.
TEST_F(WideCore, FoldersAndNamesOfAnyLength) {
    std::string folder = "C:\\DATA";
    for (int i = 0; i < 60; ++i) folder += "\\Папка" + std::to_string(i % 10) + "ЖЖЖ";  // 10 each
    std::u16string units = widetext::utf16(folder);
    ASSERT_EQ(units.size(), 607u);
    std::string name;
    for (int i = 0; i < 300; ++i) name += "Ω";
    const std::string expected = "\\\\HOST\\DATA" + folder.substr(7) + "\\" + name;
    EXPECT_EQ(convert({{0, "DATA", "C:\\DATA"}}, folder, name), expected);
    // The share may be that deep too.
    EXPECT_EQ(convert({{0, "DEEP", folder}}, folder, name), "\\\\HOST\\DEEP\\" + name);
    // A SUBST drive onto it and a folder on the network of that length.
    standin::setDosDevice("S:", "\\??\\C:\\DATA");
    EXPECT_EQ(convert({{0, "DATA", "C:\\DATA"}}, "S:" + folder.substr(7), name), expected);
    EXPECT_EQ(convert({}, "\\\\SRV\\S" + folder.substr(7), name),
              "\\\\SRV\\S" + folder.substr(7) + "\\" + name);
}

// \\?\C:\... is C:\..., \\?\UNC\S\X\... is \\S\X\...; other device paths are no local folder.
TEST_F(WideCore, DevicePrefixesOfLongPaths) {
    const std::vector<Share> shares = {{0, "DATA", "C:\\DATA"}};
    EXPECT_EQ(convert(shares, "\\\\?\\C:\\DATA\\Ω", "x"), "\\\\HOST\\DATA\\Ω\\x");
    EXPECT_EQ(convert(shares, "\\\\?\\c:\\data", "x"), "\\\\HOST\\DATA\\x");
    EXPECT_EQ(convert(shares, "\\\\?\\UNC\\SRV\\X\\Ω", "y"), "\\\\SRV\\X\\Ω\\y");
    EXPECT_EQ(convert(shares, "\\\\?\\unc\\SRV\\X", "y"), "\\\\SRV\\X\\y");
    for (const char* folder : {"\\\\?\\Volume{0b1c}\\DATA", "\\\\.\\PIPE\\x", "\\\\?\\UNC\\",
                               "\\\\?\\", "\\\\?\\C", "\\\\.\\C:\\DATA"}) {
        SCOPED_TRACE(folder);
        WidePathConverter converter;
        converter.setEnumerator(Owned<WideShareEnumerator>(new testsupport::WideListedShares(shares)));
        try {
            convertWith(converter, folder, "x");
            ADD_FAILURE() << "no kNotLocalPath";
        } catch (ConversionFailure error) {
            EXPECT_EQ(error, kNotLocalPath);
        }
    }
    // The byte road keeps its answer: a device path is no local folder.
    EXPECT_EQ(placeFolder(SharedString("\\\\?\\C:\\DATA")).kind, FolderPlace::kNoPath);
    EXPECT_EQ(placeFolder(SharedString("\\\\?\\UNC\\SRV\\X")).kind, FolderPlace::kNoPath);
}

// The network listing is UTF-16: its names and folders come through unconverted.
TEST_F(WideCore, ListingSharesKeepEveryCharacter) {
    standin::setCodePages(866, 1251);
    standin::NetShare share;
    share.name = u"日本Ω";
    share.path = u"C:\\Ωmega ŁÓDŹ";
    standin::NetShare plain;
    plain.name = u"PLAIN";
    plain.path = u"D:\\X";
    standin::setNetShares({share, plain});
    {
        WideNetShareEnumerator source;
        uint32_t type = 1;
        WideString name, path;
        ASSERT_TRUE(source.next(type, name, path));
        EXPECT_EQ(utf8(name), "日本Ω");
        EXPECT_EQ(utf8(path), "C:\\Ωmega ŁÓDŹ");
        ASSERT_TRUE(source.next(type, name, path));
        EXPECT_EQ(utf8(name), "PLAIN");
        EXPECT_FALSE(source.next(type, name, path));
        EXPECT_EQ(standin::wideConversionCalls(), 0);  // nothing converted
    }
    WidePathConverter converter;
    converter.setEnumerator(Owned<WideShareEnumerator>(new WideNetShareEnumerator()));
    EXPECT_EQ(convertWith(converter, "c:\\ωMEGA łódź\\日本語", "ß.txt"),
              "\\\\HOST\\日本Ω\\日本語\\ß.txt");
}

// The NT share key read through the W calls: a share written in UTF-16 is read as it was.
TEST_F(WideCore, NtRegistrySharesThroughTheWideCalls) {
    const std::u16string key = u"SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
    std::basic_string<WCHAR> keyUnits(key.begin(), key.end());
    HKEY opened = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(regCreateKey(HKEY_LOCAL_MACHINE, keyUnits.c_str(), KEY_WRITE, &opened, &disposition),
              ERROR_SUCCESS);
    {
        UniqueRegKey owner(opened);
        std::u16string value = u"CATimeout=0";
        value += u'\0';
        value += u"Path=C:\\Документы Ω";
        value += u'\0';
        value += u"Type=0";
        value += u'\0';
        value += u'\0';
        const std::u16string name = u"ДОКУМЕНТЫ";
        std::basic_string<WCHAR> nameUnits(name.begin(), name.end());
        ASSERT_EQ(regSetValue(owner.get(), nameUnits.c_str(), REG_MULTI_SZ,
                              reinterpret_cast<const BYTE*>(value.data()),
                              static_cast<DWORD>(value.size() * 2)),
                  ERROR_SUCCESS);
    }
    {
        WideNtRegistryEnumerator source;
        uint32_t type = 1;
        WideString name, path;
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(source.next(type, name, path));
            EXPECT_EQ(type, 0u);
            EXPECT_EQ(utf8(name), "ДОКУМЕНТЫ");
            EXPECT_EQ(utf8(path), "C:\\Документы Ω");
            EXPECT_FALSE(source.next(type, name, path));
        }
    }
    WidePathConverter converter;
    converter.setEnumerator(Owned<WideShareEnumerator>(new WideNtRegistryEnumerator()));
    EXPECT_EQ(convertWith(converter, "C:\\документы ω\\日本", "a"),
              "\\\\HOST\\ДОКУМЕНТЫ\\日本\\a");
    // The walk's folder lines on this road, by the byte road's table of NT values where ASCII.
    EXPECT_EQ(utf8(ntSharePath(wide(std::string("A=1\0path=C:\\Ω\0", 15)))), "C:\\Ω");
    EXPECT_EQ(utf8(ntSharePath(wide(std::string("a\0b\0c=C:\\Ж\0", 12)))), "C:\\Ж");
}

// A config.xml of the test's own in UTF-8: its shares and profiles come out in UTF-16.
class WideConfig : public WideCore {
protected:
    void SetUp() override {
        WideCore::SetUp();
        char pattern[] = "/tmp/ravelin-wide-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/config.xml";
    }
    void TearDown() override {
        unlink(path.c_str());
        rmdir(folder.c_str());
        WideCore::TearDown();
    }
    void write(const std::string& xml) { std::ofstream(path, std::ios::binary) << xml; }
    std::string folder;
    std::string path;
};

const char kConfig[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<profiles computerName=\"СЕРВЕР\">\n"
    "  <shares><share name=\"Общий Ω\" path=\"C:\\Общий\"/></shares>\n"
    "  <profile name=\"Профиль 日本\" resultTo=\"CommandLine\" QuoteSpaces=\"true\"\n"
    "           pattern=\"«$1»\" computerName=\"ŁÓDŹ\">\n"
    "    <replace what=\"\\\" to=\"→\"/>\n"
    "    <shares><share name=\"\xF0\x9D\x84\x9E\" path=\"D:\\Ωmega\"/></shares>\n"
    "  </profile>\n"
    "  <profile name=\"Plain\" resultTo=\"Clipboard\" QuoteSpaces=\"false\"/>\n"
    "</profiles>\n";

TEST_F(WideConfig, SharesOfConfigXmlInUtf16) {
    write(kConfig);
    standin::setCodePages(437, 1252);  // neither holds these letters
    WideString file = wide(path);
    {
        WideXmlShareEnumerator global(file.data(), "/profiles/shares/share");
        uint32_t type = 1;
        WideString name, sharePath;
        ASSERT_TRUE(global.next(type, name, sharePath));
        EXPECT_EQ(utf8(name), "Общий Ω");
        EXPECT_EQ(utf8(sharePath), "C:\\Общий");
        EXPECT_FALSE(global.next(type, name, sharePath));
    }
    {
        WideXmlShareEnumerator inProfile(file.data(), "/profiles/profile", 0, "shares/share");
        uint32_t type = 1;
        WideString name, sharePath;
        ASSERT_TRUE(inProfile.next(type, name, sharePath));
        EXPECT_EQ(utf8(name), "\xF0\x9D\x84\x9E");
        EXPECT_EQ(utf8(sharePath), "D:\\Ωmega");
    }
    WidePathConverter converter;
    converter.setEnumerator(Owned<WideShareEnumerator>(
        new WideXmlShareEnumerator(file.data(), "/profiles/shares/share")));
    EXPECT_EQ(convertWith(converter, "c:\\общий\\Ωmega", "日本語.txt"),
              "\\\\HOST\\Общий Ω\\Ωmega\\日本語.txt");
}

TEST_F(WideConfig, ProfilesOfConfigXmlInUtf16) {
    write(kConfig);
    standin::setCodePages(866, 1251);
    standin::setComputerName("HOST");
    WideProfileList list;
    WideString file = wide(path);
    WideString computer = localComputerName<WCHAR>();
    EXPECT_EQ(utf8(computer), "HOST");
    computer = loadProfiles(list, computer, file.data(), BuiltInProfileNames{3, 4});
    EXPECT_EQ(utf8(computer), "СЕРВЕР");
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].nameMessage, 3);
    EXPECT_EQ(utf8(list[0].pattern), "\\\\$1");
    EXPECT_EQ(utf8(list[0].computerName), "HOST");
    const WideProfile& own = list[2];
    EXPECT_EQ(utf8(own.name), "Профиль 日本");
    EXPECT_TRUE(own.toCommandLine);
    EXPECT_TRUE(own.quoteSpaces);
    EXPECT_EQ(utf8(own.pattern), "«$1»");
    EXPECT_EQ(utf8(own.computerName), "ŁÓDŹ");
    ASSERT_EQ(own.whatList.size(), 1);
    EXPECT_EQ(utf8(own.whatList[0]), "\\");
    EXPECT_EQ(utf8(own.toList[0]), "→");
    EXPECT_TRUE(own.hasShares);
    EXPECT_EQ(utf8(list[3].name), "Plain");
    EXPECT_EQ(utf8(list[3].computerName), "СЕРВЕР");
    EXPECT_FALSE(list[3].toCommandLine);

    // The profile's rules, pattern and quotes on a UTF-16 network path.
    WideString result;
    WideString name = wide("Общий Ω\\日本 語");
    appendByProfile(own, WideNetworkPath{own.computerName, name}, wide("\r\n"), result);
    EXPECT_EQ(utf8(result), "\"«ŁÓDŹ→Общий Ω→日本 語»\"");
}

TEST_F(WideConfig, AMissingFileGivesTheBuiltInsAlone) {
    WideProfileList list;
    WideString file = wide(folder + "/нет.xml");
    WideString computer = loadProfiles(list, wide("HOST"), file.data(), BuiltInProfileNames{1, 2});
    EXPECT_EQ(utf8(computer), "HOST");
    EXPECT_EQ(list.size(), 2);
    WideXmlShareEnumerator source(file.data(), "/profiles/shares/share");
    uint32_t type = 0;
    WideString n, p;
    EXPECT_FALSE(source.next(type, n, p));
}

// SUBST targets and the network provider through the wide calls.
TEST_F(WideCore, DrivesAndTheProviderThroughTheWideCalls) {
    standin::setDosDevice("S:", "\\??\\C:\\DATA");
    EXPECT_EQ(utf8(resolveDrive(wide("S:").data())), "C:\\DATA");
    standin::setMprConnection("Z:", u"\\\\SRV\\Ωmega\\");
    WideFolderPlace place = placeFolder(wide("Z:\\日本"));
    EXPECT_EQ(place.kind, WideFolderPlace::kNetwork);
    EXPECT_EQ(utf8(place.path), "\\\\SRV\\Ωmega\\日本");
    EXPECT_EQ(convert({}, "Z:\\ŁÓDŹ", "\xF0\x9D\x84\x9E"), "\\\\SRV\\Ωmega\\ŁÓDŹ\\\xF0\x9D\x84\x9E");
    for (const std::string& call : standin::mprCalls())
        EXPECT_NE(call.find("W("), std::string::npos) << call;
    standin::setDriveType("C:\\", DRIVE_FIXED);
    EXPECT_EQ(utf8(adminShareMatch(wide("c:\\Ω"))), "C$\\Ω");
}

// The byte road's tables where their texts are ASCII: the same answers on the UTF-16 road.
TEST_F(WideCore, NetworkPathTableOnBothRoads) {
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
    for (const Case& c : cases) {
        EXPECT_EQ(isNetworkPath(SharedString(c.path)), c.network) << c.path;
        EXPECT_EQ(isNetworkPath(widetext::text<WCHAR>(c.path)), c.network) << c.path;
        EXPECT_EQ(isDriveLetterPath(widetext::text<WCHAR>(c.path)),
                  isDriveLetterPath(SharedString(c.path)))
            << c.path;
    }
    struct Replace {
        const char* text;
        const char* what;
        const char* to;
    } replaces[] = {{"a\\b\\c", "\\", "/"}, {"$1$1", "$1", "x"}, {"abc", "", "x"}, {"", "a", "b"},
                    {"aaa", "aa", "b"}};
    for (const Replace& r : replaces) {
        EXPECT_EQ(widetext::shown(replaceAll(widetext::text<WCHAR>(r.text),
                                             widetext::text<WCHAR>(r.what),
                                             widetext::text<WCHAR>(r.to))),
                  widetext::shown(replaceAll(SharedString(r.text), SharedString(r.what),
                                             SharedString(r.to))))
            << r.text;
    }
}

}  // namespace
