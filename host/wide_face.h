// The console host double's Unicode face: plays the FAR 3 host's side of the Unicode plug-in
// interface (farw_api.h) over the shared machinery. It loads the plug-in through a
// WidePluginModule, checks its GlobalInfo as the host does, lends it the start-up record with
// Menu, Message, GetMsg (the UTF-8 .lng files of its folder), the dialog services,
// PanelControl over a panel of wide names, SettingsControl over a store that outlives a load,
// and the FSF helpers; it answers the interactive calls from the queue and records every call.
// Texts the tests read are UTF-8 (a lone surrogate as its three-byte form); the panel's
// PanelSetup texts are read as UTF-8 too.
#pragma once

#include "host_machinery.h"
#include "farw_host_api.h"

#include <stdint.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The six exports of a Unicode plug-in; a missing one is null.
struct WideEntryPoints {
    void(WINAPI* getGlobalInfo)(farw::GlobalInfo* info) = nullptr;
    void(WINAPI* setStartupInfo)(const farw::PluginStartupInfo* info) = nullptr;
    void(WINAPI* getPluginInfo)(farw::PluginInfo* info) = nullptr;
    HANDLE(WINAPI* open)(const farw::OpenInfo* info) = nullptr;
    intptr_t(WINAPI* configure)(const farw::ConfigureInfo* info) = nullptr;
    void(WINAPI* exitFar)(const farw::ExitInfo* info) = nullptr;
    // Natively, what stands for the system loading and unloading the DLL (may be null).
    void (*onLoad)() = nullptr;
    void (*onUnload)() = nullptr;
};

// The plug-in as the host reaches it: a table linked in (native) or a DLL (Windows).
class WidePluginModule {
public:
    virtual ~WidePluginModule() = default;
    virtual bool load() = 0;  // false (see error()) when the module cannot load
    virtual void unload() = 0;
    virtual bool loaded() const = 0;
    virtual std::string error() const = 0;
    virtual std::u16string moduleName() const = 0;  // the full path, ModuleName
    const WideEntryPoints& entries() const { return entries_; }

protected:
    WideEntryPoints entries_;
};

// Native: the entry points given (any of the six), ModuleName the full form of path. Windows:
// the DLL at path, its exports found by their plain names with GetProcAddress.
std::unique_ptr<WidePluginModule> makeWidePluginModule(const std::string& path,
                                                       const WideEntryPoints& entries);
std::unique_ptr<WidePluginModule> makeWidePluginModule(const std::string& path);
// The folder of a ModuleName as this build's file functions take it (native: UTF-8).
std::string wideModuleFolder(const std::u16string& moduleName);

// UTF-16 and the UTF-8 of the records (lone surrogates kept in their three-byte form).
std::string wideToUtf8(const std::u16string& text);
std::u16string utf8ToWide(const std::string& text);
std::string wideToUtf8(const WCHAR* text);  // null: ""

std::string uuidText(const farw::Uuid& id);  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
bool sameUuid(const farw::Uuid& a, const farw::Uuid& b);

// ---- what the host saw ---------------------------------------------------------------------

struct WideId {  // a GUID argument; null kept apart
    bool null = true;
    farw::Uuid value{};
};

struct WideGetMsgCall {
    WideId pluginId;
    intptr_t id;
    bool known;        // false: not in the language file, or not our plug-in's GUID
    std::string text;  // UTF-8
};

struct WideMenuItem {
    farw::Flags64 flags;
    HostText text;
    farw::FarKey accelKey;
};

struct WideMenuCall {
    WideId pluginId, id;
    intptr_t x, y, maxHeight;
    farw::Flags64 flags;
    HostText title, bottom, helpTopic;
    bool breakKeysNull, breakCodeNull;
    std::vector<farw::FarKey> breakKeys;  // up to the one with VirtualKeyCode 0
    size_t itemsNumber;
    std::vector<WideMenuItem> items;
    int selected;   // where the cursor starts: the first MIF_SELECTED item, else 0
    intptr_t breakCode;  // what the host put in *BreakCode (-1: no break key)
    intptr_t result;
};

struct WideMessageCall {
    WideId pluginId, id;
    farw::Flags64 flags;
    HostText helpTopic;
    size_t itemsNumber;
    intptr_t buttonsNumber;
    std::vector<HostText> lines;    // title, body lines and buttons as the host reads them
    std::vector<std::string> hostButtons;  // the host's own, for an FMSG_MB_* flag
    DWORD lastError;                // what FMSG_ERRORTYPE would append
    bool shown;                     // false: fewer than 2 items, -1 without a box
    intptr_t result;
};

struct WideDialogItem {
    farw::FARDIALOGITEMTYPES type;
    intptr_t x1, y1, x2, y2;
    intptr_t selected;
    farw::Flags64 flags;
    HostText data;
};

// One dialog from DialogInit to DialogFree; the host's copy of the items.
struct WideDialog {
    WideId pluginId, id;
    intptr_t x1, y1, x2, y2;
    HostText helpTopic;
    farw::Flags64 flags;
    std::vector<WideDialogItem> items;  // as handed over
    std::vector<intptr_t> states;       // the check states now (DM_GETCHECK answers these)
    std::vector<int> toggled, refused;  // toggles the answer asked for, done and refused
    bool opened = false;                // DialogInit gave a handle
    bool ran = false, freed = false;
    intptr_t result = -1;               // DialogRun's
};

enum class WideDialogService { Init, Run, Message, Free };

struct WideDialogCall {
    WideDialogService service;
    int dialog;          // index into dialogs, -1 for a handle the host never gave
    intptr_t message, param1;
    intptr_t result;
};

struct WideControlCall {
    HANDLE panel;
    int command;
    intptr_t param1;
    bool param2Null;
    HostText text;        // FCTL_SETCMDLINE, FCTL_INSERTCMDLINE
    bool filled;          // a record or block was written
    std::string written;  // what, readable (UTF-8)
    bool faulted;         // answered by a fault the test asked for
    intptr_t result;
};

struct WideSettingsCall {
    HANDLE handle;
    int command;
    intptr_t param1;
    size_t root;
    HostText name;
    int type;
    std::string value;  // readable: the number, the UTF-8 text or the data's bytes
    intptr_t result;
};

struct WideStandardCall {
    std::string function;  // "CopyToClipboard", ...
    intptr_t mode;         // its type or mode argument where it has one
    HostText text;         // the text it was given
    std::string answer;    // the text it gave back (UTF-8)
    intptr_t result;
};

struct WidePluginInfoCall {
    farw::PluginInfo record;
    struct Item {
        farw::Uuid guid;
        std::string text;
    };
    std::vector<Item> pluginMenu, configMenu, diskMenu;
};

// A value of the settings store, as tests read and set it.
struct WideSetting {
    int type = farw::FST_QWORD;
    unsigned long long number = 0;
    std::u16string text;
    std::string data;
};

struct WideSettingsKey {
    std::map<std::u16string, WideSetting> values;
    std::map<std::u16string, WideSettingsKey> subkeys;
};

// A fault of PanelControl: every call of command answers `answer` and fills nothing; with
// sizingOnly, only the call that asks for the size (Param2 null) does, and the call that
// fills then finds its block too small unless the answer was big enough.
struct WidePanelFault {
    int command;
    intptr_t answer;
    bool sizingOnly = false;
};

class WideHostDouble : public HostMachinery {
public:
    // The host's own version, 3.0.6270.0 (MinFarVersion is held against it).
    static constexpr DWORD kMajor = 3, kMinor = 0, kBuild = 6270, kRevision = 0;

    explicit WideHostDouble(std::unique_ptr<WidePluginModule> module);
    ~WideHostDouble() override;  // unloads a module still loaded (without ExitFARW)
    WideHostDouble(const WideHostDouble&) = delete;
    WideHostDouble& operator=(const WideHostDouble&) = delete;

    // Shorter records than the host's (bytes; 0: the host's sizes, 140/280 and 196/392). The
    // record is handed in a block of exactly that many bytes, freed when SetStartupInfoW
    // returns, so the sanitizer sees a plug-in that reads past it or keeps the pointer.
    void setStartupSizes(size_t startup, size_t standardFunctions) {
        startupSize_ = startup;
        fsfSize_ = standardFunctions;
    }
    // Edits the records before they are handed over (a service left null, say).
    void setStartupEdit(
        std::function<void(farw::PluginStartupInfo&, farw::FarStandardFunctions&)> edit) {
        startupEdit_ = std::move(edit);
    }
    // The 8.3 names of panel items (UTF-8 name -> short name) where they differ from the name:
    // the host hands them over after the name, in the item's block.
    void setAlternateNames(std::map<std::string, std::string> names) {
        alternateNames_ = std::move(names);
    }
    void setPanelFaults(std::vector<WidePanelFault> faults) { panelFaults_ = std::move(faults); }
    // The nth SettingsControl call of command from now (1-based; 0: none) answers 0 and does
    // nothing, as a store that cannot write.
    void failSettingsCall(int command, int nth) {
        settingsFaultCommand_ = command;
        settingsFaultCountdown_ = nth;
    }

    // The panel as the host keeps it: its layout and its items' names in UTF-16, in the
    // layout's order. With cheap panels (setCheapPanels) it is built once per setPanel, the
    // item requests (with no faults set) are answered from it and not recorded, and a text
    // given to the clipboard is recorded by its length: a benchmark's floor reads the names
    // from here.
    struct HeldPanel {
        PanelLayout layout;
        std::vector<std::u16string> names;
    };
    const HeldPanel& heldPanel();
    // A request of the active panel as a plug-in makes it through PanelControl (a benchmark's
    // floor asks for the items as the plug-in must).
    intptr_t requestActivePanel(int command, intptr_t param1, void* param2) {
        return panelControl(nullptr, command, param1, param2);
    }

    // The life cycle. load(): loads the module, GetGlobalInfoW and the host's checks (a
    // rejected plug-in is unloaded without a word, see rejection()), reads the language
    // files, SetStartupInfoW. False when the module cannot load or is rejected.
    bool load();
    const std::string& rejection() const { return rejection_; }
    const farw::GlobalInfo& globalInfo() const { return global_; }
    const farw::Uuid& pluginGuid() const { return global_.Guid; }
    void sendStartupInfo();  // SetStartupInfoW again, the module still loaded
    // The host zero-fills the record (or fills it with fill) and sets StructSize.
    WidePluginInfoCall getPluginInfo(unsigned char fill = 0);
    HANDLE open(const farw::Uuid* item, int openFrom = farw::OPEN_PLUGINSMENU, intptr_t data = 0);
    // Enter on "prefix:TEXT": the host empties its command line and calls OpenW with
    // OPEN_COMMANDLINE, the zero GUID and TEXT as typed (spaces at both ends kept).
    HANDLE commandLineCall(const std::u16string& text);
    // Plugin.Call(<the plug-in's GUID>, values...) as FAR 3's macros make it: OPEN_FROMMACRO
    // with an OpenMacroInfo; the answer's values are read back as the host reads them, then
    // handed back through the answer's Callback. False when the plug-in gave no answer.
    struct MacroAnswer {
        bool answered = false;
        bool callbackCalled = false;
        std::vector<farw::FARMACROVARTYPE> types;
        std::vector<std::string> strings;  // each FMVT_STRING value in UTF-8, "" for others
        std::vector<long long> integers;   // each FMVT_INTEGER value, 0 for others
        bool aligned = false;              // the values lie where their type's alignment wants
    };
    MacroAnswer callFromMacro(const std::vector<farw::FarMacroValue>& values);
    intptr_t configure(const farw::Uuid* item);
    void exitFar();
    void unload();
    WidePluginModule& module() { return *module_; }

    // The settings store: per plug-in GUID and location (PSL_ROAMING, PSL_LOCAL), kept for
    // this double's life; a handle's changes land at SCTL_FREE.
    WideSettingsKey& settings(const farw::Uuid& plugin, intptr_t location = farw::PSL_ROAMING);
    // A value under the root of the store ("" path) or a subkey path "A\B"; null: none.
    const WideSetting* setting(const farw::Uuid& plugin, const std::string& name,
                               const std::string& path = std::string(),
                               intptr_t location = farw::PSL_ROAMING);

    // Records since load() or clearRecords(), each also in sequence.
    std::vector<WideGetMsgCall> getMsgs;
    std::vector<WideMenuCall> menus;
    std::vector<WideMessageCall> messageBoxes;
    std::vector<WideDialog> dialogs;
    std::vector<WideDialogCall> dialogCalls;
    std::vector<WideControlCall> controls;
    std::vector<WideSettingsCall> settingsCalls;
    std::vector<WideStandardCall> standardCalls;
    int wrongPluginIds = 0;    // calls naming another plug-in's GUID (or none)
    int wrongHandles = 0;      // dialog or settings handles the host never gave or freed
    void clearRecords();
    std::u16string commandLineWide;  // the command line as the host holds it
    // The cursor given in UTF-8 bytes of text, kept in UTF-16 units.
    void typeCommandLine(const std::string& text, size_t cursor = std::string::npos) override;

    static std::string describe(const WideMenuCall& call);
    static std::string describe(const WideMessageCall& call);
    static std::string describe(const WideControlCall& call);
    std::string describe(const HostCallRef& ref) const;

protected:
    std::string moduleFolder() const override;
    void languageLoaded() override;

private:
    struct Services;  // the entry points handed to the plug-in
    struct SettingsHandle;
    friend struct Services;

    bool idOurs(const farw::Uuid* id);
    intptr_t panelControl(HANDLE panel, int command, intptr_t param1, void* param2);
    intptr_t settingsControl(HANDLE handle, int command, intptr_t param1, void* param2);
    // Answers an item request; call (null for a cheap panel's request) records what was written.
    intptr_t panelItem(WideControlCall* call, size_t index, void* param2);
    bool panelFault(WideControlCall& call, void* param2);
    farw::Flags64 widePanelFlags() const;
    intptr_t editCommandLine(int command, const WCHAR* text);
    WideDialog* dialogOf(HANDLE handle, int* index);

    std::unique_ptr<WidePluginModule> module_;
    std::string rejection_;
    farw::GlobalInfo global_{};
    std::u16string moduleName_;
    size_t startupSize_ = 0, fsfSize_ = 0;
    std::function<void(farw::PluginStartupInfo&, farw::FarStandardFunctions&)> startupEdit_;
    std::vector<WidePanelFault> panelFaults_;
    int settingsFaultCommand_ = -1;
    int settingsFaultCountdown_ = 0;
    HeldPanel held_;
    std::map<std::string, std::string> alternateNames_;
    std::vector<std::u16string> wideMessages_;
    std::deque<std::vector<std::u16string>> earlierWide_;  // texts already handed out
    std::map<std::string, WideSettingsKey> store_;  // by GUID text and location
    std::vector<std::unique_ptr<SettingsHandle>> settingsHandles_;
    std::deque<std::u16string> strings_;  // texts the plug-in was handed (GUIDs of PluginInfo &c.)
};
