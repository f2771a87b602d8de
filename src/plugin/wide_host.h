// The binding to the host's Unicode plug-in interface (FAR 3): the record SetStartupInfoW
// lends and its standard functions. It renders the plug-in's menus, boxes and dialogs into
// the interface's records, reads the panel item by item, delivers through the host's
// clipboard and command line, and keeps the options in the host's settings store.
#pragma once

#include "core/shared_string.h"
#include "plugin/farw_api.h"
#include "plugin/host.h"

class WideHost : public BasicHost<WCHAR> {
public:
    // Keeps copies of the record and of its standard functions when they reach every service
    // we call and lend them all; otherwise keeps none of it and stays inert. False then.
    bool bind(const farw::PluginStartupInfo* info);
    void unbind();

    bool ready() const override { return ready_; }
    const WCHAR* message(int id) const override;
    int menu(const BasicMenuSpec<WCHAR>& menu) override;
    int messageBox(const BasicBoxSpec<WCHAR>& box) override;
    int dialog(BasicDialogSpec<WCHAR>& dialog) override;
    bool activePanel(BasicPanelView<WCHAR>& panel) override;
    bool setCommandLine(const WCHAR* text) override;
    bool insertIntoCommandLine(const WCHAR* text) override;
    // ECTL_GETFILENAME / VCTL_GETFILENAME, each asked for its size first.
    bool windowFile(FileWindow window, WideString& path) override;
    // The host's clipboard as a stream of text.
    int copyToClipboard(const WCHAR* text) override;
    // From the settings store; when it holds none of ours, once from the ANSI plug-in's key.
    void readOptions(Settings& options) override;
    bool storeOptions(const Settings& options) override;
    const WCHAR* moduleName() const override { return moduleName_.data(); }

private:
    bool storeInto(HANDLE settings, const Settings& options);

    farw::PluginStartupInfo info_ = farw::PluginStartupInfo();
    farw::FarStandardFunctions fsf_ = farw::FarStandardFunctions();
    WideString moduleName_;
    // Named at the binding, all before the first is used: the options' reading allocates
    // nothing, and running out of memory stores or reads none of them rather than some.
    WideString optionNames_[kOptionCount];  // kOptionFields' names as the interface takes them
    WideString ansiOptionsKey_;             // the key of the ANSI plug-in's options
    bool ready_ = false;
};

// The registry key the ANSI plug-in kept its options in under FAR 3, below HKEY_CURRENT_USER;
// FAR started with -u NAME keeps them under kAnsiUserOptionsKey NAME "\Plugins" and tells its
// plug-ins NAME in the environment variable FARUSER.
constexpr char kAnsiOptionsKey[] = "Software\\Far Manager\\Plugins";
constexpr char kAnsiUserOptionsKey[] = "Software\\Far Manager\\Users\\";
