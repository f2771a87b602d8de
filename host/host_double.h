// The console host double's ANSI face: plays the FAR host's side of the 1.x plug-in interface
// for tests and for the ravelin-host front end. It loads the plug-in through a PluginModule,
// lends it the services (Menu, Message, Dialog, GetMsg from the plug-in's .lng files, Control
// with a described panel and the command line), answers the interactive ones from a queue and
// records every call. What does not depend on the interface is in host_machinery.h.
#pragma once

#include "host_machinery.h"
#include "plugin/far_api.h"

#include <stdint.h>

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

// ---- what the host saw ---------------------------------------------------------------------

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
    std::vector<int> breakKeys;  // up to the ending 0
    int breakCode = -1;   // what the host put in *breakCode (-1: no break key)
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
    HostText text;          // FCTL_SETCMDLINE, FCTL_INSERTCMDLINE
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

class HostDouble : public HostMachinery {
public:
    static const char* const kDefaultRootKey;  // "Software\\Far Manager\\Plugins"
    // The real host's records: 372 and 44 bytes from the 32-bit host, 480 and 80 from the 64-bit.
    static constexpr int kStartupInfoSize = sizeof(void*) == 8 ? 480 : 372;
    static constexpr int kPluginInfoSize = sizeof(void*) == 8 ? 80 : 44;
    static constexpr int kStartupRecordRoom = 512;  // room for a record a test makes longer

    explicit HostDouble(std::unique_ptr<PluginModule> module);
    ~HostDouble() override;  // unloads a module still loaded (without ExitFAR)
    HostDouble(const HostDouble&) = delete;
    HostDouble& operator=(const HostDouble&) = delete;

    // Set up before load().
    void setRootKey(const std::string& rootKey) { rootKey_ = rootKey; }
    const std::string& rootKey() const { return rootKey_; }

    // For records the real host never sends. The start-up record is edited before each
    // SetStartupInfo (a shorter StructSize, a service left null, another ModuleName), the
    // panel record after the host filled it (a cursor outside the items, a count without
    // an array); nullptr: the host's own records.
    void setStartupEdit(std::function<void(PluginStartupInfo&)> edit) {
        startupEdit_ = std::move(edit);
    }
    void setPanelEdit(std::function<void(PanelInfo&)> edit) { panelEdit_ = std::move(edit); }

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
    // Enter on "prefix:TEXT": the host empties its command line, then calls OpenPlugin with
    // OPEN_COMMANDLINE and TEXT (as typed, spaces at both ends kept) in a buffer of its own
    // that is gone when the call returns.
    HANDLE commandLineCall(const std::string& text);
    int configure(int itemNumber = 0);
    void exitFar();
    void unload();

    PluginModule& module() { return *module_; }
    intptr_t moduleNumber() const { return reinterpret_cast<intptr_t>(this); }
    const unsigned char* startupRecord() const { return startup_; }

    // Records of every service call since load() or clearRecords(), each also in sequence.
    std::vector<GetMsgCall> getMsgs;
    std::vector<MenuCall> menus;
    std::vector<MessageCall> messageBoxes;
    std::vector<DialogCall> dialogs;
    std::vector<ControlCall> controls;
    int wrongModuleNumbers = 0;          // calls whose ModuleNumber was not ours
    int wrongPanelHandles = 0;           // Control calls not for the active panel
    void clearRecords();

    // Texts of the records, for printing and for failure messages.
    static std::string describe(const MenuCall& call);
    static std::string describe(const MessageCall& call);
    static std::string describe(const DialogCall& call);
    static std::string describe(const ControlCall& call);
    static std::string describe(const PluginInfoCall& call);
    // The recorded call the reference names, described as above ("" for GetMsg).
    std::string describe(const HostCallRef& ref) const;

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
    // ECTL_GETINFO and VCTL_GETINFO: the record filled as FAR 3's wrapper fills it, the name in
    // one buffer of the host's, valid until the next ask.
    static int WINAPI editorControlService(int command, void* param);
    static int WINAPI viewerControlService(int command, void* param);

protected:
    std::string moduleFolder() const override;

private:
    static HostDouble* serving(intptr_t moduleNumber);
    template <class Call>
    HostAnswer answerFor(const Call& call);
    int fillPanel(PanelInfo* info);
    std::string describePanel(const PanelInfo& info) const;
    int insertIntoCommandLine(const HostText& text);
    void buildPanelItems();

    std::unique_ptr<PluginModule> module_;
    std::string rootKey_ = kDefaultRootKey;
    std::function<void(PluginStartupInfo&)> startupEdit_;
    std::function<void(PanelInfo&)> panelEdit_;
    HostResponder* responder_ = nullptr;
    alignas(8) unsigned char startup_[kStartupRecordRoom];
    std::vector<PluginPanelItem> panelItems_, selectedItems_;
    std::string windowName_;  // the editor's or viewer's name as last handed over
    int currentItem_ = 0;
};
