/*
 * Reads help files made of topics, aliases and links, notes where they break the format's rules,
 * and lays a topic out as plain lines of a given width. chooseHelpFile picks a file from a folder
 * by way of readHelpFile, which hands the bytes to parseHelpFile; layOutTopic works on a parsed
 * topic. Topics keep their lines raw, so scanLine reads the markup twice: in parsing for links and
 * problems, in layout for the shown text and the links again. Broken rules are collected as
 * messages and do not stop the parse.
 */
#include "help_file.h"

#include "host_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Longer lines are reported but kept whole.
const size_t kLongestLine = 300;  // the host's limit for a line of a help file
const int kTabSize = 8;

// Changes A to Z alone, so the result does not depend on the locale and bytes outside ASCII pass
// through.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string trimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

std::string trimLeft(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    return begin == std::string::npos ? std::string() : text.substr(begin);
}

std::string expandTabs(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\t') {
            out += c;
            continue;
        }
        // Adds at least one space, then goes on to the next multiple of 8: after "ab" a tab adds
        // 6, after 8 characters it adds 8.
        do out += ' ';
        while (out.size() % kTabSize != 0);
    }
    return out;
}

// The next mark at or after from that is not one of a doubled pair (a literal), or npos.
size_t findMark(const std::string& line, size_t from, char mark) {
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] != mark) continue;
        if (i + 1 < line.size() && line[i + 1] == mark) {
            ++i;
            continue;
        }
        return i;
    }
    return std::string::npos;
}

// Doubled marks as single characters; single "#" (emphasis) left out.
std::string resolvePairs(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool mark = c == '#' || c == '~' || c == '@';
        if (mark && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
        } else if (c != '#') {
            out += c;
        }
    }
    return out;
}

// Collects messages with their line numbers. With a null list they are dropped, which lets the
// layout reuse scanLine silently.
class Problems {
public:
    explicit Problems(std::vector<std::string>* list) : list_(list) {}
    void add(int line, const std::string& what) const {
        if (list_) list_->push_back("line " + std::to_string(line) + ": " + what);
    }

private:
    // Not owned; the list has to outlive this object.
    std::vector<std::string>* list_;
};

// One line's markup: its text as shown, its links, and what breaks the rules.
std::string scanLine(const std::string& line, int lineNumber, std::vector<HelpLink>* links,
                     const Problems& problems) {
    std::string out;
    bool emphasis = false;
    for (size_t i = 0; i < line.size();) {
        char c = line[i];
        char next = i + 1 < line.size() ? line[i + 1] : '\0';
        // Tested before the single marks, so a doubled one is never taken for emphasis or for the
        // start of a link.
        if ((c == '#' || c == '~' || c == '@') && next == c) {
            out += c;
            i += 2;
        } else if (c == '#') {
            emphasis = !emphasis;
            ++i;
        } else if (c == '@') {
            problems.add(lineNumber, "a lone @ (a literal @ is written @@)");
            out += c;
            ++i;
        } else if (c == '~') {
            // A link is ~text~@Topic@. In "~Index~@Contents@" close is 6 and end is 16, which
            // gives the text "Index", the target "Contents" and the output "[Index]".
            size_t close = findMark(line, i + 1, '~');
            if (close == std::string::npos || close + 1 >= line.size() || line[close + 1] != '@') {
                problems.add(lineNumber, "a ~ that starts no ~text~@Topic@ link "
                                         "(a literal ~ is written ~~)");
                // Just the ~ is taken as text; scanning resumes right behind it, so a proper link
                // later in the line is still found.
                out += c;
                ++i;
                continue;
            }
            size_t end = findMark(line, close + 2, '@');
            if (end == std::string::npos) {
                problems.add(lineNumber, "a link whose topic has no closing @");
                // No end to the topic can be found, so the rest of the line is shown as written
                // and not scanned.
                out += line.substr(i);
                break;
            }
            std::string rawText = line.substr(i + 1, close - i - 1);
            std::string rawTarget = line.substr(close + 2, end - close - 2);
            HelpLink link;
            link.text = resolvePairs(rawText);
            link.target = resolvePairs(rawTarget);
            link.line = lineNumber;
            if (link.target.empty()) problems.add(lineNumber, "a link without a topic");
            // Looks at the raw pieces, so doubled marks count too. Targets that are not local are
            // exempt, since a web address may well hold # or ~.
            if (link.local() && (rawText.find_first_of("#@") != std::string::npos ||
                                 rawTarget.find_first_of("#~") != std::string::npos)) {
                problems.add(lineNumber, "a # ~ or @ inside a link to a topic");
            }
            if (link.text.empty()) problems.add(lineNumber, "a link without a text");
            out += "[" + link.text + "]";
            if (links) links->push_back(link);
            // Continues behind the closing @, so the characters of the link are not read again as
            // marks.
            i = end + 1;
        } else {
            out += c;
            ++i;
        }
    }
    // emphasis starts as false on every line, so an opening # cannot reach into the next one.
    if (emphasis) problems.add(lineNumber, "a # emphasis not closed on its line");
    return out;
}

// Breaks a laid-out paragraph into lines of at most width columns; later lines keep the
// first one's indentation.
void wrapParagraph(const std::string& paragraph, int width, std::vector<std::string>* out) {
    size_t indent = paragraph.find_first_not_of(' ');
    if (indent == std::string::npos) indent = 0;
    std::string rest = trimRight(paragraph);
    // A width of zero or less counts as 1; converted to size_t unchanged, a negative one would
    // become huge.
    size_t limit = static_cast<size_t>(std::max(width, 1));
    // The indentation has to be smaller than the limit. Otherwise each pass would put back at
    // least as much as it cut off, and the loop would not end.
    if (indent >= limit) indent = 0;
    while (rest.size() > limit) {
        // The search includes the index limit itself, so a word that ends exactly at the limit
        // stays on the line.
        size_t cut = rest.rfind(' ', limit);
        while (cut != std::string::npos && cut > indent && rest[cut - 1] == ' ') --cut;
        // No space behind the indentation means one word fills the line, and it is split at the
        // limit.
        if (cut == std::string::npos || cut <= indent) cut = limit;
        out->push_back(trimRight(rest.substr(0, cut)));
        rest = std::string(indent, ' ') + trimLeft(rest.substr(cut));
    }
    out->push_back(rest);
}

// "@@" opens a line of text with a literal @, and "@-" and "@+" are formatting switches just when
// they are the whole line; "@-x" would be a topic.
bool isTopicHeader(const std::string& line) {
    return line.size() >= 2 && line[0] == '@' && line[1] != '@' && line != "@-" && line != "@+";
}

}  // namespace

// True when the target should name a topic in the same file. An empty target is not local, so it
// is reported once as missing and not again as unknown.
bool HelpLink::local() const {
    return !target.empty() && target[0] != '<' && target.find(':') == std::string::npos;
}

// An alias is followed one step, and of several with the same name the last counts; of topics with
// the same name it is the first. Case matters. The pointer goes into topics and is valid until
// that vector changes.
const HelpTopic* HelpFile::find(const std::string& name) const {
    std::string wanted = name;
    for (const auto& alias : aliases) {
        if (alias.first == name) wanted = alias.second;
    }
    for (const HelpTopic& topic : topics) {
        if (topic.name == wanted) return &topic;
    }
    return nullptr;
}

void parseHelpFile(const std::string& raw, HelpFile* file) {
    // Saved because the reset on the next line clears everything, and the caller has set path
    // beforehand.
    std::string path = file->path;
    *file = HelpFile();
    file->path = path;
    Problems problems(&file->problems);

    std::string bytes = hostFileText(raw, &file->bom);

    std::vector<std::string> lines;
    // Stays true only if every line ends in \r; a last line without any line end clears it as
    // well. An empty file counts as false.
    file->crlf = !bytes.empty();
    // A newline at the very end adds no empty line, because the loop stops once start reaches the
    // size.
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        std::string line = bytes.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        } else if (end != std::string::npos || !line.empty()) {
            file->crlf = false;
        }
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }

    // Points at the last element of file->topics. Adding a topic may move the vector's storage, so
    // it is set again right after each addition.
    HelpTopic* topic = nullptr;
    bool inTitle = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int number = static_cast<int>(i) + 1;
        if (line.size() > kLongestLine) {
            problems.add(number, "longer than " + std::to_string(kLongestLine) + " characters");
        }
        if (i == 0 && line.compare(0, 10, ".Language=") != 0) {
            problems.add(number, "the file does not begin with .Language=");
        }
        if (isTopicHeader(line)) {
            std::string name = line.substr(1);
            size_t equals = name.find('=');
            if (equals != std::string::npos) {
                file->aliases.emplace_back(name.substr(0, equals), name.substr(equals + 1));
                // An alias does not close the current topic: lines that follow still belong to the
                // one before it.
                continue;
            }
            if (name.find_first_of(" \t") != std::string::npos) {
                problems.add(number, "a topic name with a space: \"" + name + "\"");
            }
            // A duplicate is reported but still added; find goes on giving the first.
            for (const HelpTopic& other : file->topics) {
                if (other.name == name) problems.add(number, "a second topic " + name);
            }
            file->topics.emplace_back();
            topic = &file->topics.back();
            topic->name = name;
            topic->line = number;
            inTitle = true;
            continue;
        }
        // Statements count only before the first topic; later, a line such as ".Options " is
        // ordinary topic text.
        if (!topic) {
            // The numbers in these tests are the lengths of the prefixes. compare copes with
            // shorter lines, which simply do not match.
            if (line.compare(0, 10, ".Language=") == 0) {
                if (!file->languageLine.empty()) problems.add(number, "a second .Language");
                file->languageLine = line;
                std::string value = line.substr(10);
                // Takes what stands before the first comma, or the whole value if there is none,
                // which is reported just below.
                file->language = value.substr(0, value.find(','));
                if (value.find(',') == std::string::npos || file->language.empty()) {
                    problems.add(number, ".Language wants Name,Description");
                }
            } else if (line.compare(0, 16, ".PluginContents=") == 0) {
                file->pluginContents = line.substr(16);
                if (file->pluginContents.empty()) problems.add(number, "an empty .PluginContents");
            } else if (line.compare(0, 9, ".Options ") == 0) {
                file->options.push_back(line);
            } else if (!trimLeft(line).empty()) {
                problems.add(number, "text before the first topic");
            }
            continue;
        }
        if (!line.empty() && line[0] == '$') {
            // The line still joins the title, even when it comes late.
            if (!inTitle) problems.add(number, "a $ title line after the topic's text");
            topic->title.push_back(line.substr(1));
            // The returned text is not needed here; the call is made for the links and problems.
            scanLine(line.substr(1), number, &topic->links, problems);
            continue;
        }
        inTitle = false;
        topic->text.push_back(line);
        // The switches stay in the text for layOutTopic but are not scanned, or their @ would be
        // reported as a lone one.
        if (line != "@-" && line != "@+") scanLine(line, number, &topic->links, problems);
    }

    if (file->languageLine.empty()) problems.add(1, "no .Language statement");
    // Checked after the whole file is read, since a link may point to a topic or alias further
    // down.
    for (const HelpTopic& each : file->topics) {
        for (const HelpLink& link : each.links) {
            if (link.local() && !file->find(link.target)) {
                problems.add(link.line, "a link to the topic " + link.target +
                                            ", which the file lacks");
            }
        }
    }
    for (const auto& alias : file->aliases) {
        if (!file->find(alias.second)) {
            file->problems.push_back("the alias " + alias.first + " names no topic");
        }
    }
}

bool readHelpFile(const std::string& path, HelpFile* file) {
    // Binary mode keeps the \r characters, which parseHelpFile needs to tell the kind of line
    // ends.
    std::ifstream stream(std::filesystem::u8path(path), std::ios::binary);
    if (!stream) {
        *file = HelpFile();
        file->path = path;
        file->problems.push_back("cannot be read");
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    file->path = path;
    parseHelpFile(bytes, file);
    return true;
}

// Prefers the wanted language, then English, then the last readable file in sorted order. Returns
// false, with *file untouched, when no file could be read.
bool chooseHelpFile(const std::string& folder, const std::string& language, HelpFile* file) {
    std::vector<std::string> paths;
    std::error_code error;
    // With the error code a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && lowerAscii(name.substr(name.size() - 4)) == ".hlf") {
            paths.push_back(entry.path().string());
        }
    }
    // The order of a directory listing is not defined; sorting makes the choice the same on every
    // run.
    std::sort(paths.begin(), paths.end());
    std::vector<HelpFile> files(paths.size());
    int chosen = -1, english = -1, last = -1;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!readHelpFile(paths[i], &files[i])) continue;
        int index = static_cast<int>(i);
        last = index;
        std::string name = lowerAscii(files[i].language);
        // Keeps the first match, so with two files of one language the earlier name wins.
        if (chosen < 0 && name == lowerAscii(language)) chosen = index;
        if (english < 0 && name == "english") english = index;
    }
    if (chosen < 0) chosen = english;
    if (chosen < 0) chosen = last;
    if (chosen < 0) return false;
    *file = files[chosen];
    return true;
}

std::string plainHelpLine(const std::string& line, std::vector<HelpLink>* links) {
    return scanLine(line, 0, links, Problems(nullptr));
}

// Title lines are not wrapped. Links are gathered in reading order, those of the title first.
HelpPage layOutTopic(const HelpTopic& topic, int width) {
    HelpPage page;
    for (const std::string& line : topic.title) {
        page.title.push_back(trimRight(expandTabs(plainHelpLine(line, &page.links))));
    }
    bool formatting = true;
    bool open = false;
    std::string paragraph;
    // Writes out the paragraph gathered so far. It does nothing when none is open, so it can be
    // called before every break.
    auto flush = [&]() {
        if (open) wrapParagraph(paragraph, width, &page.text);
        open = false;
        paragraph.clear();
    };
    for (const std::string& line : topic.text) {
        if (line == "@-" || line == "@+") {
            // The open paragraph is finished under the old mode before the switch takes effect.
            flush();
            formatting = line == "@+";
            continue;
        }
        // Tabs are expanded after the markup is gone, so that columns are counted on the text as
        // shown.
        std::string shown = expandTabs(plainHelpLine(line, &page.links));
        if (!formatting) {
            page.text.push_back(trimRight(shown));
        } else if (trimLeft(shown).empty()) {
            flush();
            // A blank line ends the paragraph and is itself kept as an empty line.
            page.text.push_back(std::string());
        } else if (open && line[0] != ' ' && line[0] != '\t') {
            paragraph = trimRight(paragraph) + " " + trimLeft(shown);
        } else {
            flush();
            paragraph = shown;
            open = true;
        }
    }
    // The last paragraph has no line after it to set off the flush.
    flush();
    while (!page.text.empty() && page.text.back().empty()) page.text.pop_back();
    return page;
}
