// The boxes, menus and the dialog in the words of the shipped language files: no box line is
// wider than an 80-column console shows, whatever the folders and share names, and no two
// items of one dialog, menu or box share a hot key.
#include "test_support.h"

#include <string>
#include <vector>

namespace {

// An 80-column console shows 69 characters of a box line.
constexpr size_t kBoxWidth = 69;

const char* const kLanguages[] = {"RavelinEng.lng", "RavelinRus.lng"};

std::vector<std::string> languageFile(const std::string& file) {
    std::vector<std::string> messages;
    std::string name;
    EXPECT_TRUE(readLanguageFile(std::string(RAVELIN_SOURCE_DIR "/lang/") + file, &messages, &name));
    return messages;
}

class ShippedTexts : public testsupport::HostedPlugin {
protected:
    void useLanguage(const char* file) {
        texts = languageFile(file);
        host.setMessages(texts);
    }
    void setPanel(const std::string& folder, const std::vector<std::string>& names) {
        PanelSetup panel;
        panel.curDir = folder;
        panel.parentEntry = true;
        for (const std::string& name : names) panel.items.push_back({name, true, 0});
        panel.cursor = names.empty() ? ".." : names[0];
        host.setPanel(panel);
    }
};

// The text before a message's first %1: what the line of that message begins with.
std::string opening(const std::string& message) { return message.substr(0, message.find('%')); }

TEST_F(ShippedTexts, NoBoxLineIsWiderThanAnEightyColumnConsole) {
    const std::string longFolder =
        "C:\\Work\\Quarterly reports for the board 2026 and the committee of auditors";
    const std::string longName(70, 'N');
    struct Case {
        const char* label;
        std::vector<standin::NetShare> shares;
        DWORD refusal;        // the listing's answer
        const char* options;  // isHidden isSystem isFirstMatch enumXML enumNet enumReg
        std::string folder;
        int opens;  // the message the reason begins with
        bool nearest;
    };
    const std::vector<Case> cases = {
        {"two shares, the drive alone in common", {{u"DATA", 0, u"C:\\data"}, {u"ARCHIVE", 0, u"C:\\data\\archive"}},
         0, "000010", "C:\\private", 24, false},
        {"a long folder", {{u"DATA", 0, u"C:\\data"}}, 0, "000010",
         "C:\\private\\Quarterly reports for the board 2026", 24, false},
        {"a long folder, a long share name and folder nearest",
         {{std::u16string(longName.begin(), longName.end()), 0,
           u"C:\\Work\\Archive of the quarterly reports for the board 2025 and before"}},
         0, "000010", longFolder, 24, true},
        {"hidden shares only", {{u"D$", 0, u"C:\\Work"}}, 0, "000010", longFolder, 26, false},
        {"special shares only", {{u"ADMIN", 0x80000000u, u"C:\\Work"}}, 0, "000010", longFolder, 27,
         false},
        {"a refused listing", {}, ERROR_ACCESS_DENIED, "000010", longFolder, 28, false},
        {"a network drive that cannot be reached", {}, 0, "000010",
         "Z:\\Quarterly reports for the board 2026 and the committee of auditors", 29, false},
    };
    for (const char* language : kLanguages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.label);
            standin::reset();
            standin::setMprConnection("Z:", "\\\\FILESERVER\\TEAM");
            standin::failMprDrive("Z:", ERROR_CONNECTION_UNAVAIL);
            standin::setNetShares(c.shares);
            standin::setNetResult(c.refusal);
            useLanguage(language);
            start();
            setOptions(c.options);
            setPanel(c.folder, {"a.txt", "b.txt"});
            host.clearRecords();
            host.queueAnswer(0);  // the first profile
            host.queueAnswer(0);  // go on at the question
            host.openPlugin(1, 0);
            ASSERT_EQ(host.messageBoxes.size(), 2u);
            for (const MessageCall& box : host.messageBoxes) {
                bool opened = false, near = false;
                for (const HostText& line : box.lines) {
                    EXPECT_LE(line.text.size(), kBoxWidth) << line.text;
                    if (line.text.compare(0, opening(texts[c.opens]).size(), opening(texts[c.opens])) == 0)
                        opened = true;
                    if (line.text.compare(0, opening(texts[25]).size(), opening(texts[25])) == 0)
                        near = true;
                }
                EXPECT_TRUE(opened);
                EXPECT_EQ(near, c.nearest);
            }
            stop();
        }
    }
}

// The letter a hot-key mark picks, folded to one case (ASCII and code page 866's Cyrillic).
int hotKey(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        unsigned char key = static_cast<unsigned char>(text[i + 1]);
        if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
        if (key >= 0xA0 && key <= 0xAF) return key - 0x20;  // а-п
        if (key >= 0xE0 && key <= 0xEF) return key - 0x50;  // р-я
        if (key == 0xF1) return 0xF0;                      // ё
        return key;
    }
    return -1;
}

void expectDistinct(const std::vector<std::string>& texts, const std::string& where) {
    std::vector<int> seen;
    for (const std::string& text : texts) {
        const int key = hotKey(text);
        if (key < 0) continue;
        for (int other : seen) EXPECT_NE(key, other) << where << ": " << text;
        seen.push_back(key);
    }
}

TEST_F(ShippedTexts, EveryDialogMenuAndBoxHasDistinctHotKeys) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        standin::reset();
        useLanguage(language);
        start();
        // The options dialog.
        host.clearRecords();
        host.queueAnswer(-1);
        host.configure(0);
        ASSERT_EQ(host.dialogs.size(), 1u);
        std::vector<std::string> dialog;
        for (const FarDialogItem& item : host.dialogs[0].items) dialog.push_back(item.Data);
        expectDistinct(dialog, "the options dialog");
        // The profile menu, and the question after a failed item.
        setPanel("C:\\private", {"a.txt", "b.txt"});
        host.clearRecords();
        host.queueAnswer(0);
        host.queueAnswer(1);
        host.openPlugin(1, 0);
        ASSERT_EQ(host.menus.size(), 1u);
        std::vector<std::string> menu;
        for (const FarMenuItem& item : host.menus[0].items) menu.push_back(item.Text);
        expectDistinct(menu, "the profile menu");
        ASSERT_GE(host.messageBoxes.size(), 1u);
        for (const MessageCall& box : host.messageBoxes) {
            std::vector<std::string> buttons;
            for (size_t i = box.lines.size() - box.buttonsNumber; i < box.lines.size(); ++i)
                buttons.push_back(box.lines[i].text);
            expectDistinct(buttons, "a box");
        }
        stop();
    }
}

}  // namespace
