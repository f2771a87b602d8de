// The console host double: plays the FAR host's side of the plug-in interface for tests and for
// the ravelin-host front end. It loads the plug-in through a PluginModule, lends it the services
// (Menu, Message, Dialog, GetMsg from the plug-in's .lng files, Control with a described panel
// and the command line), answers the interactive ones from a queue and records every call.
#pragma once

#include "help_file.h"
#include "plugin/far_api.h"

#include <stdarg.h>
#include <stdint.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The plug-in as the host reaches it: linked in (native build) or a DLL (Windows build).
class PluginModule {
public:
    virtual ~PluginModule() = default;
    // Loads the module and finds the five entry points; false (see error()) when it cannot.
    virtual bool load() = 0;
    virtual void unload() = 0;
    virtual bool loaded() const = 0;
    virtual std::string error() const = 0;
    // The full path handed to the plug-in as ModuleName (OEM code page).
    virtual std::string moduleName() const = 0;

    virtual void setStartupInfo(const PluginStartupInfo* info) = 0;
    virtual void getPluginInfo(PluginInfo* info) = 0;
    virtual HANDLE openPlugin(int openFrom, intptr_t item) = 0;
    virtual int configure(int itemNumber) = 0;
    virtual void exitFar() = 0;

    // The seven options as the plug-in holds them, in registry order, where the build can see
    // them (the linked-in module); false for a DLL, whose options are not exported.
    virtual bool options(uint8_t flags[7]) const { return false; }
};

// The module of this build. Native: the linked-in entry points, with path the ModuleName to
// pass (its folder should hold the .lng files, e.g. <source>/lang/Ravelin.dll). Windows: the
// DLL at path, loaded with LoadLibraryA.
std::unique_ptr<PluginModule> makePluginModule(const std::string& path);

// ---- what the host is told to show -------------------------------------------------------

struct PanelEntry {
    std::string name;
    bool selected = false;
    DWORD attributes = 0;  // FILE_ATTRIBUTE_DIRECTORY (0x10) for a folder
};

struct PanelSetup {
    int panelType = PTYPE_FILEPANEL;
    std::string curDir = "C:\\";
    bool parentEntry = true;           // ".." as the first item, as the host shows it
    std::vector<PanelEntry> items;  // in panel order, ".." not included
    std::string cursor;                // name of the item under the cursor; "" or unknown: first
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

struct GetMsgCall {
    intptr_t moduleNumber;
    int id;
    bool known;  // false: not in the language file (past its end the real host warns)
    std::string text;
};

struct MenuCall {
    intptr_t moduleNumber;
    int x, y, maxHeight;
    DWORD flags;
    HostText title, bottom, helpTopic;
    bool breakKeysNull;
    bool breakCodeNull;
    int breakCodeBefore;  // what *breakCode held when the call came (0 when null)
    int itemsNumber;
    std::vector<FarMenuItem> items;  // copied record by record
    int result;
};

struct MessageCall {
    intptr_t moduleNumber;
    DWORD flags;
    HostText helpTopic;
    int itemsNumber, buttonsNumber;
    std::vector<HostText> lines;  // all itemsNumber texts: title, lines, then the buttons
    int result;
};

struct DialogCall {
    intptr_t moduleNumber;
    int x1, y1, x2, y2;
    HostText helpTopic;
    int itemsNumber;
    std::vector<FarDialogItem> items;   // as handed to the host
    std::vector<int> toggled;           // check boxes flipped by the answer
    std::vector<int> refused;           // toggles asked for items that are no enabled check box
    std::vector<FarDialogItem> closed;  // as the plug-in finds them after the call
    int result;
};

struct ControlCall {
    HANDLE plugin;
    int command;
    HostText text;          // FCTL_SETCMDLINE
    bool panelGiven;        // FCTL_GETPANELINFO: the record was filled
    std::string panel;      // what it was filled with, readable
    int result;
};

struct PluginInfoCall {
    PluginInfo record;  // as the plug-in left it
    std::vector<std::string> pluginMenu, configMenu, diskMenu;
};

// Answers the Menu, Message and Dialog calls that find no scripted answer queued: a person at
// the keyboard (ravelin-host interactive). The record holds everything but the result.
class HostResponder {
public:
    virtual ~HostResponder() = default;
    virtual HostAnswer answerMenu(const MenuCall& call) = 0;
    virtual HostAnswer answerMessage(const MessageCall& call) = 0;
    virtual HostAnswer answerDialog(const DialogCall& call) = 0;  // call.items as handed over
};

enum class HostCallKind { GetMsg, Menu, Message, Dialog, Control };

struct HostCallRef {
    HostCallKind kind;
    size_t index;  // into the list of that kind
};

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

class HostDouble {
public:
    static const char* const kDefaultRootKey;  // "Software\\Far Manager\\Plugins"
    // The real host's records: 372 and 44 bytes from the 32-bit host, 480 and 80 from the 64-bit.
    static constexpr int kStartupInfoSize = sizeof(void*) == 8 ? 480 : 372;
    static constexpr int kPluginInfoSize = sizeof(void*) == 8 ? 80 : 44;
    static constexpr int kStartupRecordRoom = 512;  // room for a record a test makes longer

    explicit HostDouble(std::unique_ptr<PluginModule> module);
    ~HostDouble();  // unloads a module still loaded (without ExitFAR)
    HostDouble(const HostDouble&) = delete;
    HostDouble& operator=(const HostDouble&) = delete;

    // Set up before load().
    void setRootKey(const std::string& rootKey) { rootKey_ = rootKey; }
    void setLanguage(const std::string& language) { language_ = language; }
    // The user switching the host's language while the plug-in is loaded: the host reads the
    // language files again but calls no SetStartupInfo.
    void switchLanguage(const std::string& language);
    // A language of the test's own in place of the files beside the module, kept across
    // loads; given while loaded it is a language switch (texts handed out stay readable).
    void setMessages(std::vector<std::string> messages);
    const std::string& rootKey() const { return rootKey_; }

    // For records the real host never sends. The start-up record is edited before each
    // SetStartupInfo (a shorter StructSize, a service left null, another ModuleName), the
    // panel record after the host filled it (a cursor outside the items, a count without
    // an array); nullptr: the host's own records.
    void setStartupEdit(std::function<void(PluginStartupInfo&)> edit) {
        startupEdit_ = std::move(edit);
    }
    void setPanelEdit(std::function<void(PanelInfo&)> edit) { panelEdit_ = std::move(edit); }

    // Scripted answers and the panel, any time.
    void setPanel(const PanelSetup& panel) {
        panel_ = panel;
        panelBuilt_ = false;
    }
    // Cheap panels, for benchmarks: a panel handed over is recorded by its counts alone, and
    // its item arrays are built once per setPanel instead of at every request.
    void setCheapPanels(bool cheap) { cheapPanels_ = cheap; }
    void queueAnswer(int index, std::vector<int> toggles = {});
    size_t pendingAnswers() const { return answers_.size(); }
    // Asked when the queue is empty (none: such a call is cancelled and counted).
    void setResponder(HostResponder* responder) { responder_ = responder; }

    // The host's side of the life cycle. load(): loads the module, reads the .lng files of its
    // folder, calls SetStartupInfo with a record of kStartupInfoSize bytes. False when the
    // module cannot load.
    bool load();
    // SetStartupInfo once more with a fresh record (edited as set), the module still loaded.
    void sendStartupInfo();
    // The record's bytes are preset to fill (the host zeroes them; a test may fill them to see
    // every field written), StructSize to kPluginInfoSize.
    PluginInfoCall getPluginInfo(unsigned char fill = 0);
    HANDLE openPlugin(int openFrom = 1, intptr_t item = 0);
    int configure(int itemNumber = 0);
    void exitFar();
    void unload();

    PluginModule& module() { return *module_; }
    intptr_t moduleNumber() const { return reinterpret_cast<intptr_t>(this); }
    const unsigned char* startupRecord() const { return startup_; }

    // The language file in use: its path ("" when none) and the messages it gave.
    const std::string& languageFile() const { return languageFile_; }
    const std::vector<std::string>& messages() const { return messages_; }
    // The help file of the host's language beside the module, read at load() (its path is ""
    // when the folder holds none), as F1 would show it.
    const HelpFile& helpFile() const { return help_; }

    // Records of every service call since load() or clearRecords().
    std::vector<GetMsgCall> getMsgs;
    std::vector<MenuCall> menus;
    std::vector<MessageCall> messageBoxes;
    std::vector<DialogCall> dialogs;
    std::vector<ControlCall> controls;
    std::vector<HostCallRef> sequence;   // every call above, in call order
    int wrongModuleNumbers = 0;          // calls whose ModuleNumber was not ours
    int wrongPanelHandles = 0;           // Control calls not for the active panel
    int unansweredCalls = 0;             // Menu/Message/Dialog calls that found the queue empty
    bool commandLineSet = false;         // FCTL_SETCMDLINE came since load() or clearRecords()
    std::string commandLine;             // the host's command line (kept by clearRecords)
    void clearRecords();

    // Texts of the records, for printing and for failure messages.
    static std::string describe(const MenuCall& call);
    static std::string describe(const MessageCall& call);
    static std::string describe(const DialogCall& call);
    static std::string describe(const ControlCall& call);
    static std::string describe(const PluginInfoCall& call);
    // The recorded call the reference names, described as above ("" for GetMsg).
    std::string describe(const HostCallRef& ref) const;
    static std::string quote(const std::string& bytes);  // "..." with non-ASCII as \xHH
    static std::string quote(const std::u16string& text);  // L"..." with non-ASCII as \uHHHH

    // Service entry points handed to the plug-in.
    static int WINAPI menuService(intptr_t moduleNumber, int x, int y, int maxHeight, DWORD flags,
                                  const char* title, const char* bottom, const char* helpTopic,
                                  const int* breakKeys, int* breakCode, const FarMenuItem* items,
                                  int itemsNumber);
    static int WINAPI dialogService(intptr_t moduleNumber, int x1, int y1, int x2, int y2,
                                    const char* helpTopic, FarDialogItem* items,
                                    int itemsNumber);
    static int WINAPI messageService(intptr_t moduleNumber, DWORD flags, const char* helpTopic,
                                     const char* const* items, int itemsNumber,
                                     int buttonsNumber);
    static const char* WINAPI getMsgService(intptr_t moduleNumber, int msgId);
    static int WINAPI controlService(HANDLE plugin, int command, void* param);

private:
    static HostDouble* serving(intptr_t moduleNumber);
    HostAnswer nextAnswer();
    template <class Call>
    HostAnswer answerFor(const Call& call);
    template <class Call>
    void record(std::vector<Call>& calls, HostCallKind kind, const Call& call);
    void loadLanguage();
    int fillPanel(PanelInfo* info);
    std::string describePanel(const PanelInfo& info) const;
    void buildPanelItems();

    std::unique_ptr<PluginModule> module_;
    std::string rootKey_ = kDefaultRootKey;
    std::string language_ = "English";
    std::string languageFile_;
    std::vector<std::string> messages_;
    std::vector<std::vector<std::string>> earlierMessages_;  // texts already handed out
    HelpFile help_;
    bool ownMessages_ = false;                                // set by setMessages
    std::function<void(PluginStartupInfo&)> startupEdit_;
    std::function<void(PanelInfo&)> panelEdit_;
    PanelSetup panel_;
    bool cheapPanels_ = false;
    bool panelBuilt_ = false;  // the item arrays hold panel_ (cheap panels only)
    std::deque<HostAnswer> answers_;
    HostResponder* responder_ = nullptr;
    alignas(8) unsigned char startup_[kStartupRecordRoom];
    std::vector<PluginPanelItem> panelItems_, selectedItems_;
    int currentItem_ = 0;
};

// Reads a language file's messages the way the host does: the code page from a BOM (UTF-8 or
// UTF-16LE, converted to OEM) or else OEM bytes as they are; lines trimmed; each quoted line is
// the next message, with \\ \" \n \r \t \b and "" understood. languageName: its ".Language=".
bool readLanguageFile(const std::string& path, std::vector<std::string>* messages,
                      std::string* languageName);

// Texts between a code page of this machine (CP_OEMCP, CP_ACP, CP_UTF8) and UTF-16, as the
// system converts them; decodeUtf8 is toUtf16(CP_UTF8, ...).
std::u16string toUtf16(UINT codePage, const std::string& bytes);
std::string fromUtf16(UINT codePage, const std::u16string& text);
std::u16string decodeUtf8(const std::string& bytes);

// printf into a text of any length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatV(const char* fmt, va_list args);

// The clipboard as the plug-in left it (the real one, or the stand-in's).
bool hostClipboardText(UINT format, std::string* bytes);  // up to the terminating zero
bool hostClipboardUnicode(std::u16string* text);
bool hostClipboardSet(UINT format, const std::string& bytes);
bool hostClipboardEmpty();
// Where the network share listing comes from for this process: a file of NAME|TYPE|PATH lines
// (tools/netapi_double/netapi32.cpp). Windows: for our netapi32.dll double; native: the
// stand-in's list.
bool hostUseShareScript(const std::string& path);
