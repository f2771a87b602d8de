// The part of the console host double that every face of the plug-in interface shares: the
// scripted answers, the described panel, the language and help files of the plug-in's folder,
// the record of calls in order, the command line, the stored options, the clipboard. A face
// (host_double.h: the ANSI services of the 1.x interface) derives from HostMachinery and
// lends the plug-in its own records and services on top of it.
#pragma once

#include "help_file.h"
#include "host_text.h"

#include <windows.h>

#include <stdint.h>

#include <deque>
#include <string>
#include <vector>

// ---- what the host is told to show -------------------------------------------------------

struct PanelEntry {
    std::string name;
    bool selected = false;
    DWORD attributes = 0;  // FILE_ATTRIBUTE_DIRECTORY (0x10) for a folder
};

struct PanelSetup {
    int panelType = 0;                 // PTYPE_FILEPANEL, 0 in every interface
    std::string curDir = "C:\\";
    bool parentEntry = true;           // ".." as the first item, as the host shows it
    std::vector<PanelEntry> items;  // in panel order, ".." not included
    std::string cursor;                // name of the item under the cursor; "" or unknown: first
    // A plug-in's panel (PanelInfo.Plugin in 1.x, PFLAGS_PLUGIN in FAR 3), and whether its
    // owner declares real names (PFLAGS_REALNAMES, which every other panel has).
    bool plugin = false;
    bool realNames = true;
};

// The temporary panel as the find results' "Panel" button leaves it: a plug-in's panel with
// real names, its folder "", ".." first, and items named by their full paths.
PanelSetup temporaryPanel(const std::vector<PanelEntry>& fullPaths);

// The editor's or the viewer's window as the host's services find it (the current one: the
// host names it from every window, the panels included).
struct WindowSetup {
    bool open = false;     // false: the services answer that there is no such window
    std::string fileName;  // its full path; "" for a file without a name (OEM, or UTF-8 for
                           // the Unicode face)
};

// The panel as the host lays it out: its items (".." first where there is one), those it
// hands over as selected (with nothing selected the item under the cursor, unless that is
// ".."), and the cursor's index.
struct PanelLayout {
    std::vector<PanelEntry> items;
    std::vector<size_t> selected;  // indexes into items
    size_t current = 0;
};

// An answer to the next Menu, Message or Dialog call: the index returned (-1: Esc); for a
// Dialog the check boxes (item indexes) whose state is flipped before it closes.
struct HostAnswer {
    int index = -1;
    std::vector<int> toggles;
};

// ---- what the host saw ---------------------------------------------------------------------

// A text argument; null pointers are kept apart from empty texts.
struct HostText {
    bool null = true;
    std::string text;
    static HostText of(const char* value);
};

enum class HostCallKind { GetMsg, Menu, Message, Dialog, Control, Settings, Standard, Window };

// An ask of the editor's or the viewer's service for its file.
struct WindowCall {
    bool editor;         // else the viewer
    int command;
    intptr_t param1;     // the Unicode face's size in units
    std::string name;    // the name handed over (OEM or UTF-8), "" when none
    intptr_t result;
};

struct HostCallRef {
    HostCallKind kind;
    size_t index;  // into the list of that kind
};

// ---- the machinery -------------------------------------------------------------------------

class HostMachinery {
public:
    virtual ~HostMachinery() = default;

    // Set up before load().
    void setLanguage(const std::string& language) { language_ = language; }
    // The user switching the host's language while the plug-in is loaded: the host reads the
    // language files again but calls no SetStartupInfo.
    void switchLanguage(const std::string& language);
    // A language of the test's own in place of the files beside the module, kept across
    // loads; given while loaded it is a language switch (texts handed out stay readable).
    void setMessages(std::vector<std::string> messages);

    // Scripted answers and the panel, any time.
    void setPanel(const PanelSetup& panel) {
        panel_ = panel;
        panelBuilt_ = false;
    }
    // Cheap panels, for benchmarks: a panel handed over is recorded by its counts alone, and
    // its item arrays are built once per setPanel instead of at every request.
    void setCheapPanels(bool cheap) { cheapPanels_ = cheap; }
    void queueAnswer(int index, std::vector<int> toggles = {});
    // The windows the editor's and the viewer's services report, any time.
    void setEditor(const WindowSetup& editor) { editor_ = editor; }
    void setViewer(const WindowSetup& viewer) { viewer_ = viewer; }
    size_t pendingAnswers() const { return answers_.size(); }
    void dropAnswers() { answers_.clear(); }  // those a command left unasked

    // The language file in use: its path ("" when none) and the messages it gave.
    const std::string& languageFile() const { return languageFile_; }
    const std::vector<std::string>& messages() const { return messages_; }
    // The help file of the host's language beside the module, read at load() (its path is ""
    // when the folder holds none), as F1 would show it.
    const HelpFile& helpFile() const { return help_; }

    std::vector<HostCallRef> sequence;   // every call of a face, in call order
    int unansweredCalls = 0;             // Menu/Message/Dialog calls that found the queue empty
    bool commandLineSet = false;         // the command line was set since load() or clearRecords()
    std::string commandLine;             // the host's command line (kept by clearRecords)
    size_t commandLineCursor = 0;        // where its cursor stands, in the face's units
    bool refuseCommandLine = false;      // setting or inserting into it answers 0, line unchanged
    std::vector<WindowCall> windowCalls;  // asks of the editor's and the viewer's services
    void clearRecords();
    // What the user typed before the command: the command line and its cursor (npos: at the
    // end), in UTF-8 on the Unicode face; nothing is recorded as set.
    virtual void typeCommandLine(const std::string& text, size_t cursor = std::string::npos);

    static std::string quote(const std::string& bytes);  // "..." with non-ASCII as \xHH
    static std::string quote(const std::u16string& text);  // L"..." with non-ASCII as \uHHHH
    static std::string describeWindowCall(const WindowCall& call);

protected:
    // The folder of the module, where its language and help files are.
    virtual std::string moduleFolder() const = 0;

    // The next queued answer; none: Esc, and the call is counted as unanswered.
    HostAnswer nextAnswer();
    bool answerQueued() const { return !answers_.empty(); }
    template <class Call>
    void record(std::vector<Call>& calls, HostCallKind kind, const Call& call) {
        calls.push_back(call);
        sequence.push_back({kind, calls.size() - 1});
    }
    // Reads the .lng files of the module's folder (unless the test gave its own messages),
    // and the help file of the host's language.
    void loadLanguage();
    void loadHelp();
    // After the messages changed (read at load, a language switch, a test's own): a face that
    // hands out texts of its own kind makes them here.
    virtual void languageLoaded() {}
    PanelLayout layOutPanel() const;
    // PanelInfo.Flags as the 1.x interface reports them for the panel described.
    DWORD oldPanelFlags() const;

    std::string language_ = "English";
    std::string languageFile_;
    std::vector<std::string> messages_;
    std::vector<std::vector<std::string>> earlierMessages_;  // texts already handed out
    HelpFile help_;
    bool ownMessages_ = false;                                // set by setMessages
    PanelSetup panel_;
    WindowSetup editor_, viewer_;
    bool cheapPanels_ = false;
    bool panelBuilt_ = false;  // a face's item arrays hold panel_ (cheap panels only)

private:
    std::deque<HostAnswer> answers_;
};

// Reads a language file's messages the way the host does: the code page from a BOM (UTF-8 or
// UTF-16LE, converted to OEM) or else OEM bytes as they are; lines trimmed; each quoted line is
// the next message, with \\ \" \n \r \t \b and "" understood. languageName: its ".Language=".
bool readLanguageFile(const std::string& path, std::vector<std::string>* messages,
                      std::string* languageName);

// The same rules for the Unicode face: the file's text as UTF-16 (a BOM decides, else the OEM
// code page), nothing converted to an 8-bit code page.
bool readLanguageFileWide(const std::string& path, std::vector<std::u16string>* messages,
                          std::string* languageName);

// A stored option value under RootKey + "\Ravelin".
struct StoredOption {
    const char* name;
    bool present;
    DWORD type;
    std::string data;
    DWORD number() const;  // the first 4 bytes, 0 when shorter
};

// The seven values in the plug-in's order, read from HKEY_CURRENT_USER.
std::vector<StoredOption> readStoredOptions(const std::string& rootKey);
// Stores one value as REG_DWORD; clearStoredOptions removes the whole settings key.
bool writeStoredOption(const std::string& rootKey, const char* name, DWORD value);
void clearStoredOptions(const std::string& rootKey);

// The clipboard as the plug-in left it (the real one, or the stand-in's).
bool hostClipboardText(UINT format, std::string* bytes);  // up to the terminating zero
bool hostClipboardUnicode(std::u16string* text);
bool hostClipboardSet(UINT format, const std::string& bytes);
// Empties the clipboard and puts the text there as CF_UNICODETEXT.
bool hostClipboardSetUnicode(const std::u16string& text);
bool hostClipboardEmpty();
// Where the network share listing comes from for this process: a file of NAME|TYPE|PATH lines
// (tools/netapi_double/netapi32.cpp). Windows: for our netapi32.dll double; native: the
// stand-in's list.
bool hostUseShareScript(const std::string& path);
