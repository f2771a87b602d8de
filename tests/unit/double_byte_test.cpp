// Paths in a double-byte code page (932), where a trail byte can be 0x5C: the stand-in's page
// and lead-byte calls, the character helpers, the path parts and whole conversions.
#include "core/code_page_text.h"
#include "core/shared_string.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::expectAppends;
using testsupport::ListedShares;
using testsupport::Share;

// The characters in code page 932, as Python's cp932 codec encodes them.
#define HYO "\x95\x5C"                                 // 表, its trail byte a backslash
// These are macros so that they join with neighbouring literals at compile time. The border
// between two literals also ends a hex escape, which would otherwise take in a hex digit that
// follows it.
#define JI "\x8E\xA6"                                  // 示
#define SO "\x83\x5C"                                  // ソ, its trail byte a backslash
#define FAIRU "\x83\x74\x83\x40\x83\x43\x83\x8B.txt"  // ファイル.txt, a trail byte 't'
#define KYOYU "\x8B\xA4\x97\x4C"                       // 共有

// Both the OEM and the ANSI page are 932 when a test starts. A test that calls standin::reset()
// has to set the pages again, as ConvertTable does.
class DoubleByte : public testsupport::Balanced<> {
protected:
    void SetUp() override {
        Balanced::SetUp();
        standin::setCodePages(932, 932);
    }
};

TEST_F(DoubleByte, StandInPage932) {
    // Lead bytes: 0x81-0x9F and 0xE0-0xFC, in both names of the page.
    const std::vector<std::pair<int, bool>> leads = {
        {0x5C, false}, {0x80, false}, {0x81, true},  {0x9F, true}, {0xA0, false},
        {0xA1, false}, {0xDF, false}, {0xE0, true},  {0xFC, true}, {0xFD, false}};
    // The bytes lie on both sides of each range's edges: 0x80 and 0x81, 0x9F and 0xA0, 0xDF and
    // 0xE0, 0xFC and 0xFD.
    for (const auto& lead : leads) {
        SCOPED_TRACE(lead.first);
        EXPECT_EQ(IsDBCSLeadByteEx(932, static_cast<BYTE>(lead.first)) != 0, lead.second);
        EXPECT_EQ(IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(lead.first)) != 0, lead.second);
        EXPECT_EQ(IsDBCSLeadByteEx(CP_OEMCP, static_cast<BYTE>(lead.first)) != 0, lead.second);
    }
    // The page passed in decides, not the one that is set: 0x95 leads a pair in 932 but is a whole
    // character in 1251.
    EXPECT_FALSE(IsDBCSLeadByteEx(1251, 0x95));

    // Eighteen bytes stand for twelve UTF-16 units: six pairs, five ASCII characters and one
    // single-byte katakana. Both conversions get explicit lengths, so no terminator is converted
    // and n is the exact length of the result.
    const std::string bytes = HYO JI "\\" FAIRU "\xB1";  // and a half-width katakana ｱ
    const std::u16string wide = u"表示\\ファイル.txtｱ";
    WCHAR out[64] = {};
    int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), out, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out), n), wide);
    char back[64] = {};
    n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const WCHAR*>(wide.data()),
                            static_cast<int>(wide.size()), back, 64, nullptr, nullptr);
    EXPECT_EQ(std::string(back, n), bytes);

    // Upper case leaves a trail byte alone and takes pairs whole (full-width a to A).
    char upper[] = FAIRU "\x82\x81";
    // The second byte of the first pair is 0x74, the code of 't'. Upper-casing byte by byte would
    // make it 0x54 and so another character, while the two real letters t in ".txt" must change.
    // The size leaves out the terminator.
    CharUpperBuffA(upper, sizeof upper - 1);
    EXPECT_EQ(std::string(upper), "\x83\x74\x83\x40\x83\x43\x83\x8B.TXT\x82\x60");
    char same[] = HYO JI "\\" FAIRU;
    char converted[sizeof same] = {};
    // The size includes the terminator, so the copy is terminated too. With 932 as both pages the
    // conversion must change nothing.
    CharToOemBuffA(same, converted, sizeof same);
    EXPECT_EQ(std::string(converted), same);

    // The offsets are: A at 0, the pair at 1 and 2, the backslash at 3, the terminator at 4.
    // Stepping back from 3 must therefore land on 1 and not on the trail byte at 2; in page 1251 a
    // step from 1 goes to 2.
    const char* text = "A" HYO "\\";
    EXPECT_EQ(CharNextExA(932, text, 0), text + 1);
    EXPECT_EQ(CharNextExA(932, text + 1, 0), text + 3);
    EXPECT_EQ(CharPrevExA(932, text, text + 3, 0), text + 1);
    EXPECT_EQ(CharPrevExA(932, text, text + 4, 0), text + 3);
    EXPECT_EQ(CharNextExA(1251, text + 1, 0), text + 2);
}

// The expected positions are byte offsets, with -1 where no real backslash exists. The file name
// starts one past the last backslash, which gives 0 when there is none.
struct HelperCase {
    const char* label;
    UINT oem;  // both code pages
    std::string text;
    int lastBackslash;
    int fileNameStart;
    bool endsWithBackslash;
    int firstBackslashFrom2;
};

// A byte 0x5C is a backslash only if it does not complete a pair, and that depends on the run of
// lead bytes before it. After two bytes 0x81 the pair is complete and the 0x5C at offset 2 is
// real; after three, the third takes the 0x5C as its trail byte and the result is -1.
TEST_F(DoubleByte, CharacterHelpers) {
    const std::vector<HelperCase> cases = {
        {"trail byte at the end", 932, "C:\\" HYO, 2, 3, false, 2},
        {"trail byte, then a backslash", 932, "C:\\" HYO "\\", 5, 6, true, 2},
        {"two trail bytes in a row", 932, "C:\\" HYO SO, 2, 3, false, 2},
        {"a folder and a file", 932, "C:\\" HYO JI "\\" FAIRU, 7, 8, false, 2},
        {"server name with a trail byte", 932, "\\\\" SO "\\X", 4, 5, false, 4},
        {"lead bytes before a real backslash", 932, "\x81\x81\\", 2, 3, true, 2},
        {"odd run of lead bytes", 932, "\x81\x81\x81\\", -1, 0, false, -1},
        {"a lead byte at the end", 932, "C:\\\x95", 2, 3, false, 2},
        {"single-byte page: 0x5C is a backslash", 866, "C:\\" HYO, 4, 5, true, 2},
        {"empty", 932, "", -1, 0, false, -1},
    };
    for (const HelperCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Page 866 is paired with 1251, so both text kinds are single-byte in that row and one
        // expected value serves for the two.
        standin::setCodePages(c.oem, c.oem == 866 ? 1251 : c.oem);
        const char* t = c.text.data();
        const int n = static_cast<int>(c.text.size());
        for (unsigned page : {kOemText, kAnsiText}) {
            EXPECT_EQ(lastBackslashIn(t, n, page), c.lastBackslash);
            EXPECT_EQ(fileNameStartIn(t, n, page), c.fileNameStart);
            EXPECT_EQ(endsWithBackslashIn(t, n, page), c.endsWithBackslash);
            // The search starts at byte 2. For the empty text that is already past the end and
            // must give -1.
            EXPECT_EQ(findBackslashIn(t, n, 2, page), c.firstBackslashFrom2);
        }
    }
}

TEST_F(DoubleByte, PathParts) {
    // The folder's last byte is 0x5C but belongs to a character, so joinPath still has to add a
    // separator, and fileNamePart must return both bytes of the name.
    SharedString folder("C:\\" HYO);
    EXPECT_EQ(text(SharedString::joinPath(folder, FAIRU)), "C:\\" HYO "\\" FAIRU);
    EXPECT_EQ(text(folder.fileNamePart()), HYO);
    EXPECT_EQ(text(folder.folderPart()), "C:\\");
    SharedString path("C:\\" HYO "\\" SO);
    EXPECT_EQ(text(path.fileNamePart(kAnsiText)), SO);
    EXPECT_EQ(text(path.folderPart(kAnsiText)), "C:\\" HYO "\\");
    path.replaceFileName("config.xml");
    EXPECT_EQ(text(path), "C:\\" HYO "\\config.xml");
    folder.appendBackslash();
    EXPECT_EQ(text(folder), "C:\\" HYO "\\");
    // The first call added a real backslash after the trail byte; now that one is there, a second
    // call adds nothing.
    folder.appendBackslash();
    EXPECT_EQ(text(folder), "C:\\" HYO "\\");
}

// The devices are drive letters with their NT targets, the connections drive letters with their
// network folders. The expected text is empty when the conversion is refused.
struct DoubleByteConvertCase {
    const char* label;
    std::vector<Share> shares;
    std::vector<std::pair<const char*, std::string>> devices;
    std::vector<std::pair<const char*, const char*>> connections;
    const char* folder;
    const char* item;
    bool converted;
    const char* expected;
};

const std::vector<Share> kKyoyu = {{0, KYOYU, "C:\\" KYOYU}};
const std::vector<Share> kHyo = {{0, "HYO", "C:\\" HYO}};

// A share matches only up to a real separator or the end of the path. The bytes of the folder
// behind HYO are a prefix of those of HYO JI, yet that is another folder and must not be
// converted. A drive made by SUBST is first resolved to its target, which is then looked up among
// the shares or taken as a network path.
TEST_F(DoubleByte, ConvertTable) {
    const std::vector<DoubleByteConvertCase> cases = {
        {"a folder in a share", kKyoyu, {}, {}, "C:\\" KYOYU "\\" HYO JI, FAIRU, true,
         "\\\\HOST\\" KYOYU "\\" HYO JI "\\" FAIRU},
        {"the share's folder ends in a trail byte", kHyo, {}, {}, "C:\\" HYO, FAIRU, true,
         "\\\\HOST\\HYO\\" FAIRU},
        {"a folder that only begins like the share", kHyo, {}, {}, "C:\\" HYO JI, FAIRU, false,
         ""},
        {"an item that only begins like the share", kHyo, {}, {}, "C:\\", HYO JI, false, ""},
        {"the share's folder as the item", kHyo, {}, {}, "C:\\", HYO, true, "\\\\HOST\\HYO"},
        {"a network folder", {}, {}, {}, "\\\\SRV\\" HYO, FAIRU, true,
         "\\\\SRV\\" HYO "\\" FAIRU},
        {"SUBST onto a folder ending in a trail byte", kHyo, {{"S:", "\\??\\C:\\" HYO}}, {},
         "S:\\", FAIRU, true, "\\\\HOST\\HYO\\" FAIRU},
        {"SUBST onto a network folder", {}, {{"T:", "\\??\\UNC\\SRV\\" HYO}}, {}, "T:\\", FAIRU,
         true, "\\\\SRV\\" HYO "\\" FAIRU},
        {"a mapped drive", {}, {}, {{"Z:", "\\\\SRV\\" HYO}}, "Z:\\" JI, FAIRU, true,
         "\\\\SRV\\" HYO "\\" JI "\\" FAIRU},
    };
    for (const DoubleByteConvertCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        standin::setCodePages(932, 932);
        for (const auto& device : c.devices) standin::setDosDevice(device.first, device.second);
        for (const auto& drive : c.connections)
            standin::setMprConnection(drive.first, drive.second);
        PathConverter converter;
        converter.setEnumerator(Owned<ShareEnumerator>(new ListedShares(c.shares)));
        Profile profile("Test", -1);
        profile.computerName = "HOST";
        profile.pattern = "\\\\$1";
        SharedString result;
        EXPECT_EQ(converter.convert(c.folder, c.item, profile, "\r\n", result), c.converted);
        EXPECT_EQ(text(result), c.expected);
        expectAppends(converter, c.folder, c.item, profile, "\r\n", c.converted, c.expected);
    }
}

// The share-relative path ("$1" with no computer name), its folder and name split by character.
TEST_F(DoubleByte, TheShareRelativePathKeepsEveryCharacter) {
    struct Case {
        const char* folder;
        const char* item;
        const char* expected;  // "" when not converted
    };
    // The share HYO has an ASCII name and a folder with a Japanese one, so the last row shows that
    // the folder was replaced by the share's name. The fourth row matches neither share, though
    // its folder begins with the bytes of the second one's.
    const Case cases[] = {
        {"C:\\" KYOYU "\\" HYO JI, FAIRU, KYOYU "\\" HYO JI "\\" FAIRU},
        {"C:\\" KYOYU, HYO, KYOYU "\\" HYO},
        {"C:\\" KYOYU "\\" HYO, SO, KYOYU "\\" HYO "\\" SO},
        {"C:\\" HYO JI, FAIRU, ""},
        {"C:\\" HYO, FAIRU, "HYO\\" FAIRU},
    };
    Profile profile("Test", -1);
    profile.computerName = "";
    profile.pattern = "$1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        PathConverter converter;
        converter.setEnumerator(Owned<ShareEnumerator>(
            new ListedShares({{0, KYOYU, "C:\\" KYOYU}, {0, "HYO", "C:\\" HYO}})));
        SharedString result;
        // The expected flag is read from the text: an empty string, whose first byte is 0, means
        // that the conversion must return false.
        EXPECT_EQ(converter.convert(c.folder, c.item, profile, "\r\n", result), *c.expected != 0);
        EXPECT_EQ(text(result), c.expected);
    }
}

}  // namespace
