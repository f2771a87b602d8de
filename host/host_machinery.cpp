#include "host_machinery.h"

#include "core/owners.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <type_traits>

namespace {

const DWORD kDirectoryAttribute = 0x10;
const char* const kOptionNames[8] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                                     "enumNet",  "enumReg",  "useAdminShare", "useDnsName"};

std::string settingsKey(const std::string& rootKey) { return rootKey + "\\Ravelin"; }

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

template <class Text>
Text trim(const Text& line) {
    size_t begin = 0, end = line.size();
    while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
    while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t' ||
                           line[end - 1] == '\r' || line[end - 1] == '\n')) {
        --end;
    }
    return line.substr(begin, end - begin);
}

// A quoted line of a language file: the text between the first and the last quote.
template <class Text>
Text unquote(const Text& line) {
    size_t last = line.rfind('"');
    Text body = last > 0 ? line.substr(1, last - 1) : line.substr(1);
    Text out;
    for (size_t i = 0; i < body.size(); ++i) {
        auto c = body[i];
        auto next = i + 1 < body.size() ? body[i + 1] : '\0';
        if (c == '"' && next == '"') {
            out += '"';
            ++i;
        } else if (c == '\\') {
            switch (next) {
            case '\\': out += '\\'; ++i; break;
            case '"': out += '"'; ++i; break;
            case 'n': out += '\n'; ++i; break;
            case 'r': out += '\r'; ++i; break;
            case 't': out += '\t'; ++i; break;
            case 'b': out += '\b'; ++i; break;
            default: out += '\\';  // any other backslash stays
            }
        } else {
            out += c;
        }
    }
    return out;
}

// A C-like literal: printable ASCII as it is, \\ \" \r \n \t, other units in the given form.
template <class Unit>
std::string literal(const std::basic_string<Unit>& text, const char* opening,
                    const char* otherUnit) {
    std::string out = opening;
    for (Unit unit : text) {
        unsigned c = static_cast<typename std::make_unsigned<Unit>::type>(unit);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char code[16];
            snprintf(code, sizeof(code), otherUnit, c);
            out += code;
        }
    }
    return out + "\"";
}

}  // namespace

// ---- small records ----------------------------------------------------------------------------

HostText HostText::of(const char* value) {
    HostText text;
    text.null = value == nullptr;
    if (value) text.text = value;
    return text;
}

DWORD StoredOption::number() const {
    if (data.size() < 4) return 0;
    DWORD value = 0;
    memcpy(&value, data.data(), 4);
    return value;
}

std::vector<StoredOption> readStoredOptions(const std::string& rootKey) {
    std::vector<StoredOption> options;
    UniqueRegKey key;
    std::string path = settingsKey(rootKey);
    bool open =
        RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
    if (!open) key.release();
    for (const char* name : kOptionNames) {
        StoredOption option{name, false, REG_NONE, std::string()};
        DWORD size = 0, type = 0;
        if (open &&
            RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::string data(size, '\0');
            if (RegQueryValueExA(key.get(), name, nullptr, &type,
                                 reinterpret_cast<BYTE*>(size ? &data[0] : nullptr),
                                 &size) == ERROR_SUCCESS) {
                data.resize(size);
                option.present = true;
                option.type = type;
                option.data = data;
            }
        }
        options.push_back(option);
    }
    return options;
}

bool writeStoredOption(const std::string& rootKey, const char* name, DWORD value) {
    UniqueRegKey key;
    std::string path = settingsKey(rootKey);
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
        key.release();
        return false;
    }
    return RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

// ---- language files ---------------------------------------------------------------------------

namespace {

bool readFileBytes(const std::string& path, std::string* bytes) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    if (!file) return false;
    bytes->assign((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return true;
}

// The messages and the .Language name of a file's text, in units of any width.
template <class Text>
void parseLanguageText(const Text& text, std::vector<Text>* messages,
                       std::string* languageName) {
    messages->clear();
    languageName->clear();
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == Text::npos) end = text.size();
        Text line = trim(text.substr(begin, end - begin));
        begin = end + 1;
        if (line.empty()) continue;
        if (line[0] == '"') {
            messages->push_back(unquote(line));
        } else if (line.size() >= 10 &&
                   std::equal(line.begin(), line.begin() + 10, ".Language=")) {
            Text value = line.substr(10);
            value = trim(value.substr(0, value.find(',')));
            languageName->clear();
            for (auto unit : value) *languageName += static_cast<char>(unit);  // ASCII names
        }
    }
}

}  // namespace

bool readLanguageFile(const std::string& path, std::vector<std::string>* messages,
                      std::string* languageName) {
    std::string bytes;
    if (!readFileBytes(path, &bytes)) return false;
    parseLanguageText(hostFileText(bytes, nullptr), messages, languageName);
    return true;
}

bool readLanguageFileWide(const std::string& path, std::vector<std::u16string>* messages,
                          std::string* languageName) {
    std::string bytes;
    if (!readFileBytes(path, &bytes)) return false;
    std::u16string text;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = decodeUtf8(bytes.substr(3));
    } else if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
    } else {
        text = toUtf16(CP_OEMCP, bytes);
    }
    parseLanguageText(text, messages, languageName);
    return true;
}

void HostMachinery::loadLanguage() {
    if (ownMessages_) {
        languageLoaded();
        return;
    }
    messages_.clear();
    languageFile_.clear();
    std::vector<std::string> files;
    std::error_code error;
    std::string folder = moduleFolder();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && lowerAscii(name.substr(name.size() - 4)) == ".lng") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    // The host's language wins, then English, then the last file read.
    int chosen = -1, english = -1;
    std::vector<std::vector<std::string>> contents(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        std::string language;
        if (!readLanguageFile(files[i], &contents[i], &language)) continue;
        bool ours = lowerAscii(language) == lowerAscii(language_);
        if (chosen < 0 && ours) chosen = static_cast<int>(i);
        if (english < 0 && lowerAscii(language) == "english") english = static_cast<int>(i);
    }
    if (chosen < 0) chosen = english;
    if (chosen < 0) chosen = static_cast<int>(files.size()) - 1;
    if (chosen >= 0) {
        languageFile_ = files[chosen];
        messages_ = contents[chosen];
    }
    languageLoaded();
}

void HostMachinery::loadHelp() {
    help_ = HelpFile();
    chooseHelpFile(moduleFolder(), language_, &help_);
}

void HostMachinery::switchLanguage(const std::string& language) {
    earlierMessages_.push_back(std::move(messages_));
    language_ = language;
    ownMessages_ = false;
    loadLanguage();
}

void HostMachinery::setMessages(std::vector<std::string> messages) {
    earlierMessages_.push_back(std::move(messages_));
    messages_ = std::move(messages);
    languageFile_.clear();
    ownMessages_ = true;
    languageLoaded();
}

// ---- answers, records, the panel --------------------------------------------------------------

void HostMachinery::queueAnswer(int index, std::vector<int> toggles) {
    answers_.push_back(HostAnswer{index, std::move(toggles)});
}

HostAnswer HostMachinery::nextAnswer() {
    if (answers_.empty()) {
        ++unansweredCalls;
        return HostAnswer();
    }
    HostAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::string HostMachinery::describeWindowCall(const WindowCall& call) {
    return format("%s(command=%d param1=%ld) -> %ld name=%s",
                  call.editor ? "EditorControl" : "ViewerControl", call.command,
                  static_cast<long>(call.param1), static_cast<long>(call.result),
                  quote(call.name).c_str());
}

void HostMachinery::clearRecords() {
    sequence.clear();
    windowCalls.clear();
    unansweredCalls = 0;
    commandLineSet = false;  // the line itself stays, as the host's would
}

PanelLayout HostMachinery::layOutPanel() const {
    PanelLayout layout;
    if (panel_.parentEntry) layout.items.push_back(PanelEntry{"..", false, kDirectoryAttribute});
    size_t current = 0;
    for (const PanelEntry& entry : panel_.items) {
        if (!panel_.cursor.empty() && entry.name == panel_.cursor) current = layout.items.size();
        layout.items.push_back(entry);
        if (entry.selected) layout.selected.push_back(layout.items.size() - 1);
    }
    // With nothing selected the host hands over the item under the cursor, unless that is "..".
    bool onParent = panel_.parentEntry && current == 0;
    if (layout.selected.empty() && !layout.items.empty() && !onParent) {
        layout.selected.push_back(current);
    }
    layout.current = current;
    return layout;
}

// ---- panels of other kinds and the command line -----------------------------------------

PanelSetup temporaryPanel(const std::vector<PanelEntry>& fullPaths) {
    PanelSetup panel;
    panel.curDir = "";
    panel.plugin = true;
    panel.items = fullPaths;
    for (const PanelEntry& entry : fullPaths)
        if (entry.selected && panel.cursor.empty()) panel.cursor = entry.name;
    return panel;
}

DWORD HostMachinery::oldPanelFlags() const {
    // SHOWHIDDEN | HIGHLIGHT | REALNAMES, as seen on a right file panel and on the temporary
    // panel; REALNAMES only where the owner declares it.
    const DWORD kRealNames = 0x20;
    DWORD flags = 0x23;
    if (panel_.plugin && !panel_.realNames) flags &= ~kRealNames;
    return flags;
}

void HostMachinery::typeCommandLine(const std::string& text, size_t cursor) {
    commandLine = text;
    commandLineCursor = std::min(cursor, text.size());
}

// ---- texts ----------------------------------------------------------------------------------

std::string HostMachinery::quote(const std::string& bytes) {
    return literal(bytes, "\"", "\\x%02X");
}

std::string HostMachinery::quote(const std::u16string& text) {
    return literal(text, "L\"", "\\u%04X");
}
