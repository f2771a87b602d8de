// The host as the plug-in's commands see it, for either character type: the ANSI binding
// (ansi_host.h, char) and the Unicode binding (wide_host.h, WCHAR) implement it, and the
// commands, the builders and the options dialog are written once over it.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/road.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "plugin/host_ui.h"
#include "plugin/settings.h"

// The active panel, read once per command.
template <class C>
struct BasicPanelView {
    bool isFilePanel = false;
    typename Road<C>::Text folder;      // the panel's folder, as the host shows it
    typename Road<C>::List selected;  // the selected items' names, in panel order
    bool cursorOnParent = false;          // the cursor stands on ".."
    // A plug-in's panel that does not say its names are the file system's (an archive, an FTP
    // site): only those of its items whose names are full paths are files.
    bool pluginItems = false;
    // Items that lie in folders of their own (the command line's paths): item i's folder;
    // none: every item lies in folder.
    ModuleVector<typename Road<C>::Text> folders{4};

    const typename Road<C>::Text& folderOf(int item) const {
        return item < folders.size() ? folders[item] : folder;
    }
};
using PanelView = BasicPanelView<char>;

using MenuEntry = BasicMenuEntry<char>;
using MenuSpec = BasicMenuSpec<char>;
using BoxSpec = BasicBoxSpec<char>;
using DialogEntry = BasicDialogEntry<char>;
using DialogSpec = BasicDialogSpec<char>;

// The host's windows that show one file.
enum class FileWindow { editor, viewer };

template <class C>
class BasicHost : public ModuleObject {
public:
    BasicHost() = default;
    BasicHost(const BasicHost&) = delete;
    BasicHost& operator=(const BasicHost&) = delete;
    virtual ~BasicHost() = default;

    // False until the host lent every service the plug-in uses; nothing is asked of it then.
    virtual bool ready() const = 0;
    // A message of the host's language file; "" when the host gives none. Valid until the
    // next call into the host.
    virtual const C* message(int id) const = 0;
    // The chosen item's index, negative when cancelled.
    virtual int menu(const BasicMenuSpec<C>& menu) = 0;
    // The pressed button, negative on Esc.
    virtual int messageBox(const BasicBoxSpec<C>& box) = 0;
    // The index of the item that closed the dialog, negative on Esc; the check boxes' states
    // are back in the items then.
    virtual int dialog(BasicDialogSpec<C>& dialog) = 0;
    // False when the host gives no panel.
    virtual bool activePanel(BasicPanelView<C>& panel) = 0;
    // Replaces the command line by the text; false when the host refused it.
    virtual bool setCommandLine(const C* text) = 0;
    // Inserts the text at the command line's cursor, as the host's own commands do; false when
    // the host refused it.
    virtual bool insertIntoCommandLine(const C* text) = 0;
    // The full path of the file the host's current editor or viewer shows, "" for a file
    // without a name yet; false when the host names none. The host answers it from any window,
    // so only the place the plug-in was opened from tells whether the user is in one.
    virtual bool windowFile(FileWindow window, typename Road<C>::Text& path) {
        return false;
    }
    // 1 when the text is on the clipboard (or there was none to put); 0 when it stayed busy.
    virtual int copyToClipboard(const C* text) = 0;
    // The stored options, the defaults where none are stored; allocates nothing.
    virtual void readOptions(Settings& options) = 0;
    // True when the options were stored.
    virtual bool storeOptions(const Settings& options) = 0;
    // The module file's full path.
    virtual const C* moduleName() const = 0;
    // What the host takes of a text; the builders cut their texts to it.
    virtual TextLimits textLimits() const { return TextLimits(); }
};
using Host = BasicHost<char>;
