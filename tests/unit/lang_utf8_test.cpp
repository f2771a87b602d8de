// The Unicode plug-in's language and help files (made at build time by scripts/lang_utf8.py
// into the build tree) hold the OEM files' texts: the same characters line by line, the same
// messages and topics as the host's readers see them, a byte-order mark first.
#include "help_file.h"
#include "host_double.h"

#include <gtest/gtest.h>
#include <standin/control.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kOem = std::string(RAVELIN_SOURCE_DIR) + "/lang/";
const std::string kUtf8 = std::string(RAVELIN_LANG_UTF8_DIR) + "/";
const char* const kBom = "\xEF\xBB\xBF";

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The stand-in's own conversion, not the generator's codec.
std::u16string decode(UINT codePage, const std::string& bytes) {
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                nullptr, 0);
    std::u16string text(static_cast<size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0) {
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0],
                            n);
    }
    return text;
}

struct LanguageFiles {
    const char* language;
    const char* messages;
    const char* help;
};
const LanguageFiles kFiles[] = {
    {"English", "RavelinEng.lng", "RavelinEng.hlf"},
    {"Russian", "RavelinRus.lng", "RavelinRus.hlf"},
};

class LangUtf8 : public ::testing::Test {
protected:
    void SetUp() override { standin::setCodePages(866, 1251); }
    void TearDown() override { standin::reset(); }
};

TEST_F(LangUtf8, EachFileIsTheOemTextInUtf8WithAByteOrderMark) {
    for (const LanguageFiles& files : kFiles) {
        for (const char* name : {files.messages, files.help}) {
            SCOPED_TRACE(name);
            std::string oem = fileBytes(kOem + name);
            std::string utf8 = fileBytes(kUtf8 + name);
            ASSERT_FALSE(oem.empty());
            ASSERT_EQ(utf8.compare(0, 3, kBom), 0);
            std::u16string text = decode(CP_UTF8, utf8.substr(3));
            EXPECT_EQ(text, decode(866, oem));
            EXPECT_EQ(text.compare(0, 10, u".Language="), 0);
            // Lines end as in the OEM file: CR LF, as many of them.
            size_t crlf = 0;
            for (size_t at = utf8.find("\r\n"); at != std::string::npos;
                 at = utf8.find("\r\n", at + 2)) {
                ++crlf;
            }
            size_t oemCrlf = 0;
            for (size_t at = oem.find("\r\n"); at != std::string::npos;
                 at = oem.find("\r\n", at + 2)) {
                ++oemCrlf;
            }
            EXPECT_EQ(crlf, oemCrlf);
        }
    }
}

TEST_F(LangUtf8, MessagesAreTheOemMessagesOneByOne) {
    for (const LanguageFiles& files : kFiles) {
        SCOPED_TRACE(files.messages);
        std::vector<std::string> oem, utf8;
        std::string oemLanguage, utf8Language;
        ASSERT_TRUE(readLanguageFile(kOem + files.messages, &oem, &oemLanguage));
        ASSERT_TRUE(readLanguageFile(kUtf8 + files.messages, &utf8, &utf8Language));
        EXPECT_EQ(oemLanguage, files.language);
        EXPECT_EQ(utf8Language, files.language);
        ASSERT_FALSE(oem.empty());
        ASSERT_EQ(utf8.size(), oem.size());
        for (size_t i = 0; i < oem.size(); ++i) EXPECT_EQ(utf8[i], oem[i]) << "message " << i;
    }
}

TEST_F(LangUtf8, HelpTopicsAreTheOemTopicsOneByOne) {
    for (const LanguageFiles& files : kFiles) {
        SCOPED_TRACE(files.help);
        HelpFile oem, utf8;
        ASSERT_TRUE(readHelpFile(kOem + files.help, &oem));
        ASSERT_TRUE(readHelpFile(kUtf8 + files.help, &utf8));
        EXPECT_EQ(oem.bom, "");
        EXPECT_EQ(utf8.bom, "UTF-8");
        EXPECT_EQ(utf8.crlf, oem.crlf);
        EXPECT_EQ(utf8.languageLine, oem.languageLine);
        EXPECT_EQ(utf8.language, files.language);
        EXPECT_EQ(utf8.pluginContents, oem.pluginContents);
        EXPECT_EQ(utf8.options, oem.options);
        EXPECT_EQ(utf8.aliases, oem.aliases);
        EXPECT_EQ(utf8.problems, oem.problems);
        ASSERT_FALSE(oem.topics.empty());
        ASSERT_EQ(utf8.topics.size(), oem.topics.size());
        for (size_t i = 0; i < oem.topics.size(); ++i) {
            const HelpTopic& a = utf8.topics[i];
            const HelpTopic& b = oem.topics[i];
            SCOPED_TRACE(b.name);
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.line, b.line);
            EXPECT_EQ(a.title, b.title);
            EXPECT_EQ(a.text, b.text);
            ASSERT_EQ(a.links.size(), b.links.size());
            for (size_t k = 0; k < b.links.size(); ++k) {
                EXPECT_EQ(a.links[k].text, b.links[k].text);
                EXPECT_EQ(a.links[k].target, b.links[k].target);
            }
        }
    }
}

}  // namespace
