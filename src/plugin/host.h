// The host as the plug-in's commands see it. The ANSI binding (ansi_host.h) is the one today;
// another host interface gets a binding of its own beside it, and the commands stay as they are.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/shared_string.h"
#include "core/text_list.h"
#include "plugin/far_api.h"

// The active panel, read once per command.
struct PanelView {
    bool isFilePanel = false;
    SharedString folder;                  // the panel's folder, as the host shows it
    TextList selected;                    // the selected items' names, in panel order
    bool cursorOnParent = false;          // the cursor stands on ".."
};

// One menu as the host draws it; the items are the module's until the call returns.
struct MenuRequest {
    DWORD flags = 0;
    const char* title = "";
    const char* bottom = "";
    const char* helpTopic = "";
    const FarMenuItem* items = nullptr;
    int itemCount = 0;
};

class Host : public ModuleObject {
public:
    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    virtual ~Host() = default;

    // False until the host lent every service the plug-in uses; nothing is asked of it then.
    virtual bool ready() const = 0;
    // The OEM text of a message of the host's language file; "" when the host gives none.
    virtual const char* message(int id) const = 0;
    // The chosen item's index, negative when cancelled.
    virtual int menu(const MenuRequest& request) = 0;
    // lines: the title, the lines, then the buttons. The pressed button, negative on Esc.
    virtual int messageBox(DWORD flags, const char* helpTopic, const char* const* lines,
                           int lineCount, int buttonCount) = 0;
    // The index of the item that closed the dialog, negative on Esc.
    virtual int dialog(int width, int height, const char* helpTopic, FarDialogItem* items,
                       int itemCount) = 0;
    // False when the host gives no panel.
    virtual bool activePanel(PanelView& panel) = 0;
    virtual void setCommandLine(const char* text) = 0;
    // Where the options live: the registry path below HKEY_CURRENT_USER.
    virtual const char* settingsRoot() const = 0;
    // The module file's full path (OEM).
    virtual const char* moduleName() const = 0;
};
