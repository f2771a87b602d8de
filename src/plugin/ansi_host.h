// The binding to the host's ANSI plug-in interface: the record SetStartupInfo lends. It renders
// the plug-in's menus, boxes and dialogs into the interface's records and reads the answers
// back; the options live in the registry under the host's root key.
#pragma once

#include "plugin/far_api.h"
#include "plugin/host.h"

class AnsiHost : public Host {
public:
    // Keeps the record when it reaches every service we call and lends them all; otherwise
    // keeps none of it and stays inert. False then.
    bool bind(const PluginStartupInfo* info);
    void unbind();

    bool ready() const override { return ready_; }
    const char* message(int id) const override;
    int menu(const MenuSpec& menu) override;
    int messageBox(const BoxSpec& box) override;
    int dialog(DialogSpec& dialog) override;
    bool activePanel(PanelView& panel) override;
    bool setCommandLine(const char* text) override;
    bool insertIntoCommandLine(const char* text) override;
    // ECTL_GETINFO / VCTL_GETINFO: the name in OEM text, as the panels' are.
    bool windowFile(FileWindow window, SharedString& path) override;
    // Win32's clipboard in its three text formats, from OEM text.
    int copyToClipboard(const char* text) override;
    void readOptions(Settings& options) override;
    bool storeOptions(const Settings& options) override;
    const char* moduleName() const override { return info_.ModuleName; }
    // FAR 1.x draws 126 characters of a menu item, keeps 255 of a box line of data and reads
    // 510 of a dialog item's text.
    TextLimits textLimits() const override {
        TextLimits limits;
        limits.menuItem = 126;
        limits.boxLine = 255;
        limits.dialogText = 510;
        return limits;
    }

    // Where the options live: the registry path below HKEY_CURRENT_USER.
    const char* settingsRoot() const { return info_.RootKey ? info_.RootKey : ""; }

private:
    PluginStartupInfo info_ = PluginStartupInfo();
    SharedString optionsKey_;  // named at the binding: the options' reading allocates nothing
    bool ready_ = false;
};
