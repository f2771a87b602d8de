// The stand-in where its behaviour is subtle: code pages through UTF-16, upper-casing, the
// conversion functions' length rules, the chunked share listing, and wvsprintfA.
#include <gtest/gtest.h>
#include <lm.h>
#include <standin/control.h>

#include <stdarg.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override { standin::reset(); }
};

std::string ansiToOem(const std::string& in) {
    std::string out(in.size(), 'X');
    CharToOemBuffA(in.data(), &out[0], static_cast<DWORD>(in.size()));
    return out;
}

std::string oemToAnsi(const std::string& in) {
    std::string out(in.size(), 'X');
    OemToCharBuffA(in.data(), &out[0], static_cast<DWORD>(in.size()));
    return out;
}

struct PairCase {
    UINT oem;
    UINT ansi;
    std::string ansiText;
    std::string oemText;
};

TEST_F(StandinTest, OemAnsiConversionGoesThroughUtf16) {
    const std::vector<PairCase> cases = {
        {866, 1251, "AZaz09\\:", "AZaz09\\:"},
        {866, 1251, "\xC0\xDF\xE0\xFF", "\x80\x9F\xA0\xEF"},  // А Я а я
        {866, 1251, "\xA8\xB8\xB9", "\xF0\xF1\xFC"},          // Ё ё №
        {866, 1251, "\xA9\xAB", "??"},                        // © « have no cp866 byte
        {437, 1252, "\xE9\xC7\xFC\xA3", "\x82\x80\x81\x9C"},  // é Ç ü £
        {437, 1252, "\xC0\x80", "??"},                        // À € have no cp437 byte
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.ansiText);
        standin::setCodePages(c.oem, c.ansi);
        EXPECT_EQ(ansiToOem(c.ansiText), c.oemText);
        if (c.oemText.find('?') == std::string::npos) {
            EXPECT_EQ(oemToAnsi(c.oemText), c.ansiText);
        }
    }

    // box drawing of cp866 has no cp1251 byte; every byte that maps comes back unchanged
    standin::setCodePages(866, 1251);
    EXPECT_EQ(oemToAnsi("\xB0\xC4"), "??");
    int kept = 0;
    for (int b = 1; b < 256; ++b) {
        std::string oem(1, static_cast<char>(b));
        std::string ansi = oemToAnsi(oem);
        if (ansi == "?") continue;
        EXPECT_EQ(ansiToOem(ansi), oem) << b;
        ++kept;
    }
    EXPECT_GT(kept, 128 + 64);  // ASCII and the 66 Cyrillic letters at least

    char text[] = "\xC4\xE0";  // in place, with the terminator
    CharToOemA(text, text);
    EXPECT_STREQ(text, "\x84\xA0");
    OemToCharA(text, text);
    EXPECT_STREQ(text, "\xC4\xE0");
}

struct UpperCase {
    UINT ansi;
    std::string lower;
    std::string upper;
};

TEST_F(StandinTest, CharUpperBuffUsesTheAnsiCodePage) {
    const std::vector<UpperCase> cases = {
        {1251, "az\xE0\xFF\xB8\xA2\xBF\xB3", "AZ\xC0\xDF\xA8\xA1\xAF\xB2"},  // а я ё ў ї і
        {1251, "\xC0\xB5\xB9 1", "\xC0\xB5\xB9 1"},  // А, µ (its capital is Greek), №
        {1252, "\xE0\xFF\x9A\x9C", "\xC0\x9F\x8A\x8C"},  // à ÿ š œ
        {1252, "\xDF\xB5", "\xDF\xB5"},  // ß has no single capital, µ none in the page
    };
    for (const UpperCase& c : cases) {
        SCOPED_TRACE(c.lower);
        standin::setCodePages(c.ansi == 1251 ? 866 : 437, c.ansi);
        std::string text = c.lower;
        EXPECT_EQ(CharUpperBuffA(&text[0], static_cast<DWORD>(text.size())), text.size());
        EXPECT_EQ(text, c.upper);
    }
}

TEST_F(StandinTest, WideConversionLengthRules) {
    const char* ansi = "\xC4\xE0";  // Да in cp1251
    WCHAR wide[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0), 3);  // with the terminator
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, 2, nullptr, 0), 2);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide), u"\u0414\u0430");
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "\x84", 1, wide, 8), 1);
    EXPECT_EQ(wide[0], u'\u0414');
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "\x80", 1, wide, 8), 1);
    EXPECT_EQ(wide[0], u'\u20AC');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, 0, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, ansi, -1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // UTF-8 both ways, a surrogate pair included; a broken sequence gives U+FFFD
    const char* utf8 = "\xD0\x94\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(MultiByteToWideChar(65001, 0, utf8, -1, wide, 8), 5);
    EXPECT_EQ(std::u16string(wide), u"\u0414\u20AC\U0001F600");
    char bytes[16] = {};
    EXPECT_EQ(WideCharToMultiByte(65001, 0, wide, -1, nullptr, 0, nullptr, nullptr), 10);
    EXPECT_EQ(WideCharToMultiByte(65001, 0, wide, -1, bytes, 16, nullptr, nullptr), 10);
    EXPECT_STREQ(bytes, utf8);
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "a\xC3z", 3, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide, 3), u"a\uFFFDz");

    // what the page cannot hold becomes '?' (or the given default) and is reported
    BOOL usedDefault = FALSE;
    memset(bytes, 0, sizeof(bytes));
    EXPECT_EQ(WideCharToMultiByte(CP_THREAD_ACP, 0, u"\u0414\u00E9", -1, bytes, 16, nullptr,
                                  &usedDefault),
              3);
    EXPECT_STREQ(bytes, "\xC4?");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", 1, bytes, 16, "#", nullptr), 1);
    EXPECT_EQ(bytes[0], '#');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", 3, bytes, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    char locale[8] = {};
    EXPECT_EQ(GetLocaleInfoA(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, locale, 8), 5);
    EXPECT_STREQ(locale, "1251");
    standin::setLocaleAnsiCodePage("");
    EXPECT_EQ(GetLocaleInfoA(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, locale, 8), 1);
    EXPECT_STREQ(locale, "");
}

typedef DWORD(WINAPI* NetShareEnumFn)(WCHAR*, DWORD, BYTE**, DWORD, DWORD*, DWORD*, DWORD*);
typedef DWORD(WINAPI* NetApiBufferFreeFn)(void*);

TEST_F(StandinTest, NetShareEnumInChunks) {
    std::vector<standin::NetShare> shares(5);
    const char16_t* names[] = {u"C$", u"DATA", u"\u0414OCS", u"IPC$", u"PRN"};
    for (int i = 0; i < 5; ++i) {
        shares[i].name = names[i];
        shares[i].type = static_cast<DWORD>(i);
        shares[i].path = u"C:\\S" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    }
    shares[3].nullPath = true;
    shares[4].nullName = true;
    standin::setNetShares(shares);
    standin::setNetChunk(2);

    HMODULE module = LoadLibraryA("NETAPI32.DLL");
    ASSERT_NE(module, nullptr);
    auto netShareEnum = reinterpret_cast<NetShareEnumFn>(GetProcAddress(module, "NetShareEnum"));
    auto bufferFree =
        reinterpret_cast<NetApiBufferFreeFn>(GetProcAddress(module, "NetApiBufferFree"));
    ASSERT_TRUE(netShareEnum && bufferFree);

    DWORD resume = 0;
    std::vector<DWORD> results, reads, totals, resumes;
    std::vector<std::u16string> seenNames;
    std::vector<BYTE*> buffers;
    for (int call = 0; call < 3; ++call) {
        BYTE* buffer = nullptr;
        DWORD read = 0, total = 0;
        results.push_back(netShareEnum(nullptr, 2, &buffer, 0xFFFFFFFF, &read, &total, &resume));
        reads.push_back(read);
        totals.push_back(total);
        resumes.push_back(resume);
        const SHARE_INFO_2* records = reinterpret_cast<const SHARE_INFO_2*>(buffer);
        for (DWORD i = 0; i < read; ++i) {
            const SHARE_INFO_2& r = records[i];
            seenNames.push_back(r.shi2_netname ? r.shi2_netname : u"(null)");
            DWORD index = static_cast<DWORD>(seenNames.size() - 1);
            EXPECT_EQ(r.shi2_type, index);
            if (index == 3) {
                EXPECT_EQ(r.shi2_path, nullptr);
            } else {
                EXPECT_EQ(std::u16string(r.shi2_path), shares[index].path);
            }
            // the texts follow the records inside the one buffer
            EXPECT_GT(reinterpret_cast<const BYTE*>(r.shi2_remark),
                      reinterpret_cast<const BYTE*>(records + read - 1));
        }
        buffers.push_back(buffer);
    }
    EXPECT_EQ(results, (std::vector<DWORD>{ERROR_MORE_DATA, ERROR_MORE_DATA, 0}));
    EXPECT_EQ(reads, (std::vector<DWORD>{2, 2, 1}));
    EXPECT_EQ(totals, (std::vector<DWORD>{5, 5, 5}));
    EXPECT_EQ(resumes, (std::vector<DWORD>{2, 4, 5}));
    EXPECT_EQ(seenNames,
              (std::vector<std::u16string>{u"C$", u"DATA", u"\u0414OCS", u"IPC$", u"(null)"}));
    EXPECT_EQ(standin::netListCalls(), 3);
    EXPECT_EQ(standin::netLiveBuffers(), 3);
    for (BYTE* buffer : buffers) EXPECT_EQ(bufferFree(buffer), 0u);
    EXPECT_EQ(standin::netLiveBuffers(), 0);

    // past the end: success without records and without a buffer
    BYTE* buffer = reinterpret_cast<BYTE*>(1);
    DWORD read = 9, total = 0;
    EXPECT_EQ(netShareEnum(nullptr, 2, &buffer, 0xFFFFFFFF, &read, &total, &resume), 0u);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(total, 5u);

    standin::setNetResult(ERROR_ACCESS_DENIED);
    resume = 0;
    EXPECT_EQ(netShareEnum(nullptr, 2, &buffer, 0xFFFFFFFF, &read, &total, &resume),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(standin::netLiveBuffers(), 0);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(standin::liveLibraries(), 0);
    EXPECT_EQ(standin::libraryLoads(), 1);
    EXPECT_EQ(standin::libraryFrees(), 1);
}

TEST_F(StandinTest, LibraryFaults) {
    EXPECT_EQ(LoadLibraryA("kernel32"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    standin::setNetExportMissing("NetApiBufferFree");
    HMODULE module = LoadLibraryA("netapi32");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "NetShareEnum"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "NetApiBufferFree"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, "netshareenum"), nullptr);  // exports keep their case
    FreeLibrary(module);
    standin::setNetLibraryPresent(false);
    EXPECT_EQ(LoadLibraryA("netapi32"), nullptr);
    EXPECT_EQ(standin::liveLibraries(), 0);
}

TEST_F(StandinTest, RegistryEnumerationSizes) {
    standin::regSetString(HKEY_LOCAL_MACHINE, "Software\\T", "Name", "0123456789");
    standin::regCreateKey(HKEY_LOCAL_MACHINE, "Software\\T\\Sub");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\\\t\\", 0, KEY_READ, &key), 0);
    char name[8] = {};
    DWORD nameSize = 8;
    BYTE data[4] = {};
    DWORD dataSize = 4;
    DWORD type = 0;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &dataSize),
              ERROR_MORE_DATA);
    EXPECT_STREQ(name, "");  // as on Windows, the name is left unwritten
    EXPECT_EQ(nameSize, 8u);
    EXPECT_EQ(dataSize, 11u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    nameSize = 3;  // a name too long arrives cut short
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, nullptr, &dataSize),
              ERROR_MORE_DATA);
    EXPECT_STREQ(name, "Na");
    nameSize = 8;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, nullptr, nullptr), 0);
    EXPECT_STREQ(name, "Name");  // the name alone fits
    EXPECT_EQ(nameSize, 4u);
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, data, &dataSize),
              ERROR_NO_MORE_ITEMS);
    nameSize = 3;  // "Sub" needs room for its terminator
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    nameSize = 4;
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(nameSize, 3u);
    EXPECT_EQ(RegSetValueExA(key, "X", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);  // read only
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "NAME", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(RegCloseKey(key), 0);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "\\Software", 0, KEY_READ, &key), 161);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\None", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(standin::regOpenKeys(), 0);
    EXPECT_EQ(standin::regOpenCalls(), 3);
}

std::string format(const char* pattern, ...) {
    char buffer[1100];
    memset(buffer, 'X', sizeof(buffer));
    va_list args;
    va_start(args, pattern);
    int written = wvsprintfA(buffer, pattern, args);
    va_end(args);
    EXPECT_EQ(written, static_cast<int>(strlen(buffer)));
    return buffer;
}

TEST_F(StandinTest, Wvsprintf) {
    EXPECT_EQ(format("%d|%i|%u|%ld|%lu", -5, 7, 4000000000u, -1, 3000000000u),
              "-5|7|4000000000|-1|3000000000");
    EXPECT_EQ(format("%x|%X|%#x|%04d|%-4d|%4s|%.2s|%c|%%", 255, 255, 255, 7, 7, "ab", "abc", 'q'),
              "ff|FF|0xff|0007|7   |  ab|ab|q|%");
    EXPECT_EQ(format("%s|%ls", nullptr, u"\u0414a"), "(null)|\xC4" "a");
    EXPECT_EQ(format("%s", std::string(2000, 'w').c_str()).size(), 1023u);
}

std::u16string formatWide(const char16_t* pattern, ...) {
    char16_t buffer[1100];
    for (char16_t& unit : buffer) unit = u'X';
    va_list args;
    va_start(args, pattern);
    int written = wvsprintfW(buffer, pattern, args);
    va_end(args);
    std::u16string out(buffer);
    EXPECT_EQ(written, static_cast<int>(out.size()));
    return out;
}

// The UTF-16 formatter: the same conversions, with %s and %c of its own units and %S %C bytes.
TEST_F(StandinTest, WvsprintfW) {
    EXPECT_EQ(formatWide(u"%d|%i|%u|%ld|%lu", -5, 7, 4000000000u, -1, 3000000000u),
              u"-5|7|4000000000|-1|3000000000");
    EXPECT_EQ(formatWide(u"%x|%X|%#x|%04d|%-4d|%4s|%.2s|%c|%%", 255, 255, 255, 7, 7, u"ab", u"abc",
                         u'q'),
              u"ff|FF|0xff|0007|7   |  ab|ab|q|%");
    EXPECT_EQ(formatWide(u"%s|%S|%hs|%C", nullptr, "\xC4" "a", "b", 'c'), u"(null)|\u0414a|b|c");
    EXPECT_EQ(formatWide(u"%s", std::u16string(2000, u'w').c_str()).size(), 1023u);
}

}  // namespace
