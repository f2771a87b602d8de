// The help files of the package (lang/*.hlf), read by the console host's reader: every topic the
// plug-in names is there in both languages, the files keep the host's format and code pages,
// and they hold the same topics with the same links. Then the reader's own rules.
#include "help_file.h"
#include "plugin/help_topics.h"

#include <gtest/gtest.h>
#include <standin/control.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The trailing slash is part of the value, because the tests append file names to it with a plain
// +. Without it "lang" and "RavelinEng.hlf" would run together into one name.
const std::string kLang = std::string(RAVELIN_SOURCE_DIR) + "/lang/";
const int kHelpWidth = 68;  // the text columns of the host's help window at 80x25, its usual console

// Binary mode keeps the carriage returns and the bytes above ASCII as they lie on disk, which the
// line-end and code-page checks depend on. A file that cannot be opened gives an empty string and
// no failure here, so the caller's own checks have to notice it.
std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Text without a CRLF comes back whole: find() then returns npos, and substr() takes that as "to
// the end".
std::string firstLine(const std::string& bytes) { return bytes.substr(0, bytes.find("\r\n")); }

// One row ties a help file to the message file of the same language. The name is what the reader
// must find in the help file's .Language line.
struct Language {
    const char* name;
    const char* help;
    const char* messages;
};
// The order counts: the test that compares the two help files takes entry 0 as the English one and
// entry 1 as the Russian one.
const Language kLanguages[] = {
    {"English", "RavelinEng.hlf", "RavelinEng.lng"},
    {"Russian", "RavelinRus.hlf", "RavelinRus.lng"},
};

// Reads one of the package's files anew for each call. The check is an EXPECT because an ASSERT
// cannot be used in a function that returns a value; after a failed read the caller therefore
// still goes on with whatever the reader left in the file.
HelpFile helpFile(const Language& language) {
    HelpFile file;
    EXPECT_TRUE(readHelpFile(kLang + language.help, &file)) << language.help;
    return file;
}

// Parses text from memory and keeps only the complaints, for cases where the topics themselves do
// not matter.
std::vector<std::string> problemsOf(const std::string& text) {
    HelpFile file;
    parseHelpFile(text, &file);
    return file.problems;
}

// Puts a newline after each line, so an empty list gives "" and a longer one fails with every line
// in the message. The rule tests also search this one string for the problem they expect.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

// ---- the package's help files ------------------------------------------------------------

TEST(HelpFiles, EveryTopicThePlugInNamesIsInBothFiles) {
    // The names the host itself opens: Contents from its list of plug-in help, Config from
    // its plug-ins configuration menu.
    const struct {
        const char* constant;
        const char* name;
    } topics[] = {
        {kHelpContents, "Contents"},         {kHelpProfileMenu, "ProfileMenu"},
        {kHelpOptions, "Config"},            {kHelpShareSources, "ShareSources"},
        {kHelpNetworkPaths, "NetworkPaths"}, {kHelpConfigXml, "ConfigXml"},
        {kHelpMessages, "Messages"},         {kHelpItemFailed, "ItemFailed"},
        {kHelpNotConverted, "NotConverted"}, {kHelpShareListFailed, "ShareListFailed"},
        {kHelpNotLocalDrive, "NotLocalDrive"}, {kHelpClipboardBusy, "ClipboardBusy"},
        {kHelpPreview, "Preview"},           {kHelpUnnamedFile, "UnnamedFile"},
        {kHelpEditorViewer, "EditorViewer"}, {kHelpCommandLine, "CommandLine"},
        {kHelpPluginItems, "PluginItems"},
        {kHelpCommandLineRefused, "CommandLineRefused"},
    };
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.help);
        HelpFile file = helpFile(language);
        for (const auto& topic : topics) {
            EXPECT_STREQ(topic.constant, topic.name);
            EXPECT_NE(file.find(topic.constant), nullptr) << topic.constant;
        }
        // And no topic the plug-in does not know of.
        EXPECT_EQ(file.topics.size(), sizeof topics / sizeof topics[0]);
    }
}

TEST(HelpFiles, BothParseByTheFormatsRules) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.help);
        HelpFile file = helpFile(language);
        // Comparing the joined text rather than testing for an empty list makes a failure print
        // each problem the reader found.
        EXPECT_EQ(joined(file.problems), "");
        EXPECT_EQ(file.bom, "");
        EXPECT_TRUE(file.crlf);  // Windows line ends, as the language files have
        EXPECT_TRUE(file.options.empty());  // no colour or alignment marks in the text
        for (const HelpTopic& topic : file.topics) {
            SCOPED_TRACE(topic.name);
            ASSERT_FALSE(topic.title.empty());  // a title above every page
            for (const HelpLink& link : topic.links) {
                EXPECT_TRUE(link.local()) << link.target;  // nothing outside the file
                EXPECT_NE(file.find(link.target), nullptr) << link.target;
            }
        }
    }
}

TEST(HelpFiles, ContentsComesFirstAndLeadsToEveryTopic) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.help);
        HelpFile file = helpFile(language);
        EXPECT_FALSE(file.pluginContents.empty());
        ASSERT_FALSE(file.topics.empty());
        EXPECT_EQ(file.topics[0].name, "Contents");
        std::set<std::string> reached{"Contents"};
        std::vector<std::string> todo{"Contents"};
        while (!todo.empty()) {
            const HelpTopic* topic = file.find(todo.back());
            todo.pop_back();
            // A link may name a topic that is not in the file, and find() then gives null. The
            // ASSERT ends the test before the pointer is used in the loop below.
            ASSERT_NE(topic, nullptr);
            for (const HelpLink& link : topic->links) {
                if (reached.insert(link.target).second) todo.push_back(link.target);
            }
        }
        for (const HelpTopic& topic : file.topics) {
            EXPECT_EQ(reached.count(topic.name), 1u) << topic.name << " cannot be reached";
        }
    }
}

TEST(HelpFiles, BothHoldTheSameTopicsWithTheSameLinks) {
    HelpFile english = helpFile(kLanguages[0]);
    HelpFile russian = helpFile(kLanguages[1]);
    // The loop below uses one index for both files, so unequal counts have to end the test before
    // it reads past the shorter list.
    ASSERT_EQ(english.topics.size(), russian.topics.size());
    for (size_t i = 0; i < english.topics.size(); ++i) {
        SCOPED_TRACE(english.topics[i].name);
        EXPECT_EQ(english.topics[i].name, russian.topics[i].name);
        // Only the targets are compared, since the visible words of a link differ between the
        // languages. Their order counts too: links to A then B in one file and B then A in the
        // other are a failure.
        std::vector<std::string> englishLinks, russianLinks;
        for (const HelpLink& link : english.topics[i].links) englishLinks.push_back(link.target);
        for (const HelpLink& link : russian.topics[i].links) russianLinks.push_back(link.target);
        EXPECT_EQ(englishLinks, russianLinks);
    }
}

TEST(HelpFiles, LanguageLinesAndCodePagesAreThoseOfTheLanguageFiles) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.help);
        std::string help = fileBytes(kLang + language.help);
        std::string messages = fileBytes(kLang + language.messages);
        // The host pairs files by this line: the same bytes as the language file's.
        EXPECT_EQ(firstLine(help), firstLine(messages));
        EXPECT_EQ(helpFile(language).language, language.name);
        // No byte-order mark: the host reads the file in the OEM code page.
        EXPECT_EQ(help.compare(0, 10, ".Language="), 0);
    }
    std::string english = fileBytes(kLang + "RavelinEng.hlf");
    // The loop variable is unsigned on purpose. Where plain char is signed, a byte such as 0x8F
    // would be negative, and so would pass as less than 0x80.
    for (unsigned char c : english) ASSERT_LT(c, 0x80) << "the English help is plain ASCII";

    // The Russian help in code page 866: every byte above ASCII is a Cyrillic letter there
    // (a file in 1251 or UTF-8 would show box-drawing characters instead).
    std::string russian = fileBytes(kLang + "RavelinRus.hlf");
    // With no output buffer the call only returns the number of UTF-16 units needed. Code page 866
    // has one byte per character, so the count must equal the file's size; the loop below relies
    // on that when it uses the same index for the byte and its converted unit.
    int n = MultiByteToWideChar(866, 0, russian.data(), static_cast<int>(russian.size()), nullptr,
                                0);
    ASSERT_EQ(n, static_cast<int>(russian.size()));
    std::u16string wide(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(866, 0, russian.data(), static_cast<int>(russian.size()),
                        reinterpret_cast<WCHAR*>(&wide[0]), n);
    int cyrillic = 0;
    for (size_t i = 0; i < wide.size(); ++i) {
        if (static_cast<unsigned char>(russian[i]) < 0x80) continue;
        // U+0410 to U+044F holds the 64 letters from capital A to small ya. The letter yo lies
        // outside that run in both cases, at U+0401 and U+0451, and has to be named separately.
        bool letter = (wide[i] >= 0x0410 && wide[i] <= 0x044F) || wide[i] == 0x0401 ||
                      wide[i] == 0x0451;
        ASSERT_TRUE(letter) << "byte " << i << " is U+" << std::hex << static_cast<int>(wide[i]);
        ++cyrillic;
    }
    // The loop tests only the bytes above ASCII, so a file without any would pass it unnoticed.
    // This lower bound makes sure that there was Russian text to look at.
    EXPECT_GT(cyrillic, 1000);
}

TEST(HelpFiles, EveryLineFitsTheHelpWindow) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.help);
        HelpFile file = helpFile(language);
        for (const HelpTopic& topic : file.topics) {
            SCOPED_TRACE(topic.name);
            // An indented line that no line continues stands as written: the tables of the
            // pages would break if the host had to wrap one. Paragraphs are the host's to wrap.
            auto width = [](const std::string& line) {
                std::vector<HelpLink> links;
                size_t shown = plainHelpLine(line, &links).size();
                // plainHelpLine puts each link in square brackets, two columns that the window
                // does not use. "see ~Options~@Config@." becomes "see [Options].", 14 characters
                // with one link, so its width counts as 12.
                return shown - 2 * links.size();  // the host shows a link without brackets
            };
            for (const std::string& line : topic.title)
                EXPECT_LE(width(line), static_cast<size_t>(kHelpWidth)) << line;
            for (size_t i = 0; i < topic.text.size(); ++i) {
                const std::string& line = topic.text[i];
                // The last line of a topic has no successor. The empty string stands in for it and
                // makes the line count as not continued, so it is measured too.
                const std::string next = i + 1 < topic.text.size() ? topic.text[i + 1] : "";
                // A following line that starts with neither a space nor an @ belongs to the same
                // paragraph. " A paragraph that" followed by "goes on here" is therefore left to
                // the host's wrapping, while an indented line followed by another indented one is
                // measured.
                bool continued = !next.empty() && next[0] != ' ' && next[0] != '@';
                if (line.empty() || line[0] != ' ' || continued) continue;
                EXPECT_LE(width(line), static_cast<size_t>(kHelpWidth)) << line;
            }
        }
    }
}

TEST(HelpFiles, TheHostOfEachLanguageFindsItsOwn) {
    const struct {
        const char* hostLanguage;
        const char* file;
    } cases[] = {
        {"English", "RavelinEng.hlf"},
        {"Russian", "RavelinRus.hlf"},
        {"russian", "RavelinRus.hlf"},
        {"German", "RavelinEng.hlf"},  // no German help: the English one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostLanguage);
        // A new record for each case, so that a path left by the case before cannot pass for this
        // one's answer.
        HelpFile file;
        ASSERT_TRUE(chooseHelpFile(kLang, c.hostLanguage, &file));
        // Only the file name is compared. The search accepts both kinds of slash, because the path
        // may be joined with either.
        EXPECT_EQ(file.path.substr(file.path.find_last_of("/\\") + 1), c.file);
    }
    HelpFile none;
    // A folder that does not exist is reported by the return value, and the English fallback does
    // not hide it.
    EXPECT_FALSE(chooseHelpFile(kLang + "no such folder", "English", &none));
}

// ---- the reader's rules --------------------------------------------------------------------

TEST(HelpFileReader, FindsWhatBreaksTheFormatsRules) {
    const std::string head = ".Language=English,English\n";
    // The expected problem is a fragment of the message, so the rest of its wording may change
    // freely. Most rows break one rule; the rows with an empty problem mark the limits, such as
    // 300 columns being accepted where 301 are not.
    const struct {
        const char* label;
        std::string text;
        const char* problem;  // "" when the text keeps the rules
    } cases[] = {
        {"a sound file", head + ".PluginContents=X\n@Contents\n$ #T#\n ~a~@B@ ## ~~ @@\n@B\n$T\n",
         ""},
        {"no .Language first", ".PluginContents=X\n@Contents\n", "line 1: the file does not begin"},
        {".Language without description", ".Language=English\n@Contents\n", "Name,Description"},
        {"text before the topics", head + "hello\n@Contents\n", "line 2: text before"},
        {"a lone @", head + "@Contents\n mail me@home\n", "line 3: a lone @"},
        {"a lone ~", head + "@Contents\n a ~ b\n", "line 3: a ~ that starts no"},
        {"a link without @", head + "@Contents\n ~a~ b\n", "a ~ that starts no"},
        {"a link without its end", head + "@Contents\n ~a~@Contents\n", "no closing @"},
        {"a link to no topic", head + "@Contents\n ~a~@Nowhere@\n", "the topic Nowhere"},
        {"an open emphasis", head + "@Contents\n #bold\n", "line 3: a # emphasis not closed"},
        {"a title after the text", head + "@Contents\n text\n$ title\n", "line 4: a $ title"},
        {"a blank line before the title", head + "@Contents\n\n$ title\n", "a $ title"},
        {"two topics of one name", head + "@A\n@A\n", "line 3: a second topic A"},
        {"a name with a space", head + "@A B\n", "a topic name with a space"},
        {"a long line", head + "@A\n" + std::string(301, 'x') + "\n", "line 3: longer than 300"},
        {"a 300-column line", head + "@A\n" + std::string(300, 'x') + "\n", ""},
        {"an empty .PluginContents", head + ".PluginContents=\n@A\n", "an empty .PluginContents"},
        {"an alias to no topic", head + "@X=Nowhere\n@A\n", "the alias X names no topic"},
        {"an alias and a link to it", head + "@X=A\n@A\n ~a~@X@\n", ""},
        {"a host topic and a URL", head + "@A\n ~a~@:Help@ ~b~@http://x/@@y@\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string problems = joined(problemsOf(c.text));
        // A faulty text needs only to have the expected fragment among its problems and may bring
        // others along. A sound one must bring none at all.
        if (*c.problem) {
            EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        } else {
            EXPECT_EQ(problems, "");
        }
    }
}

TEST(HelpFileReader, ReadsTheStatementsTopicsAndLinks) {
    HelpFile file;
    parseHelpFile(
        "\xEF\xBB\xBF.Language=Russian,Russian (x)\r\n.PluginContents=Name: x\r\n"
        ".Options TabSize=4\r\n\r\n@Contents\r\n$ #Title# one\r\n$ two\r\n"
        " Go to ~the next page~@Next@, or ~~ not.\r\n@-\r\n@Next\r\n$ Next\r\n",
        &file);
    EXPECT_EQ(joined(file.problems), "");
    EXPECT_EQ(file.bom, "UTF-8");
    EXPECT_TRUE(file.crlf);
    EXPECT_EQ(file.languageLine, ".Language=Russian,Russian (x)");
    EXPECT_EQ(file.language, "Russian");
    EXPECT_EQ(file.pluginContents, "Name: x");
    EXPECT_EQ(file.options, std::vector<std::string>{".Options TabSize=4"});
    ASSERT_EQ(file.topics.size(), 2u);
    const HelpTopic& contents = file.topics[0];
    EXPECT_EQ(contents.name, "Contents");
    EXPECT_EQ(contents.line, 5);
    // Only the $ is taken off a title line. The space after it stays and so do the # marks, which
    // are resolved later, when the line is laid out.
    EXPECT_EQ(contents.title, (std::vector<std::string>{" #Title# one", " two"}));
    // "@-" switches wrapping off and does not open a topic, so it stays in the text for the layout
    // step to act on.
    EXPECT_EQ(contents.text, (std::vector<std::string>{" Go to ~the next page~@Next@, or ~~ not.",
                                                       "@-"}));
    // The doubled ~~ on the same line stands for a single tilde and must not be counted as the
    // start of a second link.
    ASSERT_EQ(contents.links.size(), 1u);
    EXPECT_EQ(contents.links[0].text, "the next page");
    EXPECT_EQ(contents.links[0].target, "Next");
    EXPECT_EQ(contents.links[0].line, 8);
    // find() returns a pointer into the file's own topic list, not a copy, so it is good only
    // while that list stays unchanged.
    EXPECT_EQ(file.find("Next"), &file.topics[1]);
    EXPECT_EQ(file.find("next"), nullptr);  // topic names keep their case
}

// A doubled mark stands for the mark itself, also inside a link: in "~x@@y~@mailto:x@@y@" the
// pairs give x@y both in the label and in the target, and only the single @ at the end closes the
// target.
TEST(HelpFileReader, ResolvesTheMarksOfALine) {
    const struct {
        const char* line;
        const char* shown;
        const char* targets;  // the links' targets, joined by spaces
    } cases[] = {
        {"plain text", "plain text", ""},
        {"#bold# and ##1", "bold and #1", ""},
        {"a ~~ b @@ c", "a ~ b @ c", ""},
        {"see ~Options~@Config@.", "see [Options].", "Config"},
        {"~one~@A@ ~two~@:B@", "[one] [two]", "A :B"},
        {"mail ~x@@y~@mailto:x@@y@", "mail [x@y]", "mailto:x@y"},
        {"C:\\Data\\name$ $1 <a>", "C:\\Data\\name$ $1 <a>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<HelpLink> links;
        EXPECT_EQ(plainHelpLine(c.line, &links), c.shown);
        std::string targets;
        // The space goes in front of every target but the first, so two links give "A :B" and a
        // line without links gives "".
        for (const HelpLink& link : links) targets += (targets.empty() ? "" : " ") + link.target;
        EXPECT_EQ(targets, c.targets);
    }
}

TEST(HelpFileReader, LaysOutTheTextAsTheHostDoes) {
    HelpFile file;
    parseHelpFile(
        ".Language=English,English\n@A\n$ #Title#\n"
        " A paragraph that\n"
        "goes on here and is long enough to wrap.\n"
        "\n"
        "   An indented line stays.\n"
        "   Another one.\n"
        "   A third one that is quite long and wraps\n"
        "@-\n"
        "kept  as\n"
        "   it is\n"
        "@+\n"
        "no paragraph before: one of its own\n"
        "\n\n",
        &file);
    ASSERT_EQ(joined(file.problems), "");
    // At 30 columns the first two source lines join and break after "here", where the row is
    // exactly 30 wide. Wrapped rows repeat the indent of their paragraph, one space in the first
    // and three in the third indented line. Between "@-" and "@+" nothing is joined or squeezed,
    // and the blank lines at the end of the topic are dropped.
    HelpPage page = layOutTopic(file.topics[0], 30);
    EXPECT_EQ(page.title, std::vector<std::string>{" Title"});
    EXPECT_EQ(page.text, (std::vector<std::string>{
                             " A paragraph that goes on here",
                             " and is long enough to wrap.",
                             "",
                             "   An indented line stays.",
                             "   Another one.",
                             "   A third one that is quite",
                             "   long and wraps",
                             "kept  as",
                             "   it is",
                             "no paragraph before: one of",
                             "its own",
                         }));
}
