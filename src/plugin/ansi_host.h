// The binding to the host's ANSI plug-in interface: the record SetStartupInfo lends.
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
    int menu(const MenuRequest& request) override;
    int messageBox(DWORD flags, const char* helpTopic, const char* const* lines, int lineCount,
                   int buttonCount) override;
    int dialog(int width, int height, const char* helpTopic, FarDialogItem* items,
               int itemCount) override;
    bool activePanel(PanelView& panel) override;
    void setCommandLine(const char* text) override;
    const char* settingsRoot() const override { return info_.RootKey ? info_.RootKey : ""; }
    const char* moduleName() const override { return info_.ModuleName; }

private:
    PluginStartupInfo info_ = PluginStartupInfo();
    bool ready_ = false;
};
