// The host's help files (*.hlf) as the console host double reads them: the statements at the top
// (.Language, .PluginContents, .Options), the topics ("@Name" lines) with their non-scrolling
// title lines ("$"), their text and their links ("~text~@Topic@"), and what in a file breaks the
// format's rules. Texts stay in the file's bytes: OEM, as the host reads a file without a
// byte-order mark; a file with one (UTF-8 or UTF-16LE) is converted to OEM as the host does.
#pragma once

#include <string>
#include <vector>

struct HelpLink {
    std::string text;    // as shown, markup resolved
    std::string target;  // between the two @: a topic of this file, ":Topic" of the host's
                         // own help, "<folder\>Topic" or "<module>Topic", or a URL
    int line = 0;        // 1-based line of the file
    // A topic of the same file.
    bool local() const;
};

struct HelpTopic {
    std::string name;
    int line = 0;                    // of its "@Name" line
    std::vector<std::string> title;  // the "$" lines as written, without the "$"
    std::vector<std::string> text;   // every later line as written ("@-" and "@+" included)
    std::vector<HelpLink> links;     // of the title and the text, in order
};

struct HelpFile {
    std::string path;
    std::string bom;                 // "", "UTF-8" or "UTF-16LE"
    bool crlf = false;               // every line ends with CR LF
    std::string languageLine;        // ".Language=Name,Description" as written
    std::string language;            // its Name
    std::string pluginContents;      // the value of .PluginContents ("" without one)
    std::vector<std::string> options;                           // ".Options" lines
    std::vector<std::pair<std::string, std::string>> aliases;  // "@Alias=Topic" lines
    std::vector<HelpTopic> topics;   // in file order
    std::vector<std::string> problems;  // "line N: what", each break of the format's rules

    const HelpTopic* find(const std::string& name) const;  // topic or alias; null if none
};

// Reads and checks a help file; false (with the reason in problems) when it cannot be read.
bool readHelpFile(const std::string& path, HelpFile* file);
// The same for the file's bytes.
void parseHelpFile(const std::string& bytes, HelpFile* file);

// The help file the host shows for its language among the *.hlf of a folder: the one whose
// .Language name is the host's, else the English one, else the last one read. False if none.
bool chooseHelpFile(const std::string& folder, const std::string& language, HelpFile* file);

// One line of help text with the markup resolved: "##", "~~", "@@" as single characters,
// "#" emphasis marks left out, each link as "[text]"; its links are appended to links.
std::string plainHelpLine(const std::string& line, std::vector<HelpLink>* links = nullptr);

// A topic as the console prints it, in lines of at most width columns (OEM bytes): the title
// lines, then the text laid out as the host does it (a line that starts in the first column
// continues the paragraph before it, an indented or empty line starts a new one, nothing is
// joined between "@-" and "@+"), and its links in order.
struct HelpPage {
    std::vector<std::string> title;
    std::vector<std::string> text;
    std::vector<HelpLink> links;
};
HelpPage layOutTopic(const HelpTopic& topic, int width);
