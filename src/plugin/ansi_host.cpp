#include "plugin/ansi_host.h"

#include "core/module_vector.h"
#include "core/version_record.h"
#include "plugin/delivery.h"

#include <string.h>

namespace {

// The host may hand over an unterminated name; never read past the record's field.
SharedString fieldText(const char* field, size_t size) {
    return SharedString(field, static_cast<int>(strnlen(field, size)));
}

// A name field's length: up to its zero, never past the field.
int nameLength(const char* field) {
    int length = 0;
    while (length < MAX_PATH && field[length]) ++length;
    return length;
}

// Copies at most room - 1 characters into a record's text field; the zero is already there.
void copyField(char* field, size_t room, const char* text) {
    if (text) memcpy(field, text, strnlen(text, room - 1));
}

// The record must reach past the last service we call.
constexpr size_t kNeededSize = offsetof(PluginStartupInfo, Control) + sizeof(FarControlFn);

// Far past the longest path the system takes: a name without its zero there is cut.
constexpr size_t kLongestName = 32768;

// A menu item's text holds 128 bytes; the host draws at most 126 of them.
constexpr size_t kMenuTextRoom = 127;
// A dialog item's Data holds 512 bytes; the host reads at most 510 characters and the zero.
constexpr size_t kDataTextRoom = 511;

int dialogType(DialogKind kind) {
    switch (kind) {
        case DialogKind::frame: return DI_DOUBLEBOX;
        case DialogKind::checkBox: return DI_CHECKBOX;
        case DialogKind::button: return DI_BUTTON;
        case DialogKind::text:
        case DialogKind::separator: break;
    }
    return DI_TEXT;
}

}  // namespace

bool AnsiHost::bind(const PluginStartupInfo* info) {
    unbind();
    if (!info || info->StructSize < 0 || static_cast<size_t>(info->StructSize) < kNeededSize)
        return false;
    // The services past Control are read only where the host's record reaches them.
    const size_t given = static_cast<size_t>(info->StructSize);
    PluginStartupInfo copy = PluginStartupInfo();
    memcpy(&copy, info, given < sizeof(copy) ? given : sizeof(copy));
    if (given < offsetof(PluginStartupInfo, EditorControl) + sizeof(FarEditorControlFn))
        copy.EditorControl = nullptr;
    if (given < offsetof(PluginStartupInfo, ViewerControl) + sizeof(FarViewerControlFn))
        copy.ViewerControl = nullptr;
    if (!copy.Menu || !copy.Dialog || !copy.Message || !copy.GetMsg || !copy.Control)
        return false;
    copy.ModuleName[MAX_PATH - 1] = 0;
    info_ = copy;
    optionsKey_ = settingsKeyPath(settingsRoot());
    ready_ = true;
    return true;
}

void AnsiHost::unbind() {
    info_ = PluginStartupInfo();
    ready_ = false;
}

const char* AnsiHost::message(int id) const {
    if (!ready_) return "";
    const char* text = info_.GetMsg(info_.ModuleNumber, id);
    return text ? text : "";
}

int AnsiHost::menu(const MenuSpec& menu) {
    if (!ready_) return -1;
    ModuleVector<FarMenuItem> records(menu.itemCount > 0 ? menu.itemCount : 1);
    records.reserve(menu.itemCount);
    for (int i = 0; i < menu.itemCount; ++i) {
        const MenuEntry& entry = menu.items[i];
        FarMenuItem& record = records[records.appendZero()];
        copyField(record.Text, kMenuTextRoom, entry.text);
        record.Selected = (entry.flags & kItemSelected) ? 1 : 0;
        record.Checked = (entry.flags & kItemChecked) ? 1 : 0;
        record.Separator = (entry.flags & kItemSeparator) ? 1 : 0;
    }
    DWORD flags = (menu.flags & kMenuWrap) ? FMENU_WRAPMODE : 0;
    int breakCode = -1;
    int chosen = info_.Menu(info_.ModuleNumber, -1, -1, 0, flags, menu.title ? menu.title : "",
                            menu.bottom ? menu.bottom : "", menu.helpTopic, menu.breakKeys,
                            &breakCode, records.data(), records.size());
    if (menu.breakCode) *menu.breakCode = breakCode;
    return chosen;
}

int AnsiHost::messageBox(const BoxSpec& box) {
    if (!ready_) return -1;
    DWORD flags = (box.flags & kBoxWarning) ? FMSG_WARNING : 0;
    return info_.Message(info_.ModuleNumber, flags, box.helpTopic, box.lines, box.lineCount,
                         box.buttonCount);
}

int AnsiHost::dialog(DialogSpec& dialog) {
    if (!ready_) return -1;
    ModuleVector<FarDialogItem> records(dialog.itemCount > 0 ? dialog.itemCount : 1);
    records.reserve(dialog.itemCount);
    for (int i = 0; i < dialog.itemCount; ++i) {
        const DialogEntry& entry = dialog.items[i];
        FarDialogItem& record = records[records.appendZero()];
        record.Type = dialogType(entry.kind);
        record.X1 = entry.x1;
        record.Y1 = entry.y1;
        record.X2 = entry.x2;
        record.Y2 = entry.y2;
        record.Focus = (entry.flags & kItemFocus) ? 1 : 0;
        if (entry.kind == DialogKind::checkBox) record.Selected = entry.checked;
        if (entry.kind == DialogKind::separator) record.Flags |= DIF_SEPARATOR;
        if (entry.flags & kItemCentreGroup) record.Flags |= DIF_CENTERGROUP;
        if (entry.flags & kItemDisabled) record.Flags |= DIF_DISABLE;
        record.DefaultButton = (entry.flags & kItemDefault) ? 1 : 0;
        copyField(record.Data, kDataTextRoom, entry.text);
    }
    int closed = info_.Dialog(info_.ModuleNumber, -1, -1, dialog.width, dialog.height,
                              dialog.helpTopic, records.data(), records.size());
    // The host leaves the user's choices in the records.
    for (int i = 0; i < dialog.itemCount; ++i)
        if (dialog.items[i].kind == DialogKind::checkBox)
            dialog.items[i].checked = records[i].Selected;
    return closed;
}

bool AnsiHost::activePanel(PanelView& view) {
    if (!ready_) return false;
    PanelInfo panel;
    memset(&panel, 0, sizeof panel);
    info_.Control(INVALID_HANDLE_VALUE, FCTL_GETPANELINFO, &panel);
    view.isFilePanel = panel.PanelType == PTYPE_FILEPANEL;
    view.pluginItems = panel.Plugin != 0 && !(panel.Flags & PFLAGS_REALNAMES);
    view.folder = fieldText(panel.CurDir, MAX_PATH);
    view.selected.clear();
    if (panel.SelectedItems && panel.SelectedItemsNumber > 0) {
        // One pass over the host's records: each is read once, its name copied as measured.
        view.selected.reserve(panel.SelectedItemsNumber);
        for (int i = 0; i < panel.SelectedItemsNumber; ++i) {
            const char* name = panel.SelectedItems[i].FindData.cFileName;
            int length = nameLength(name);
            view.selected.append(name, length, length < MAX_PATH);
        }
    }
    // The host reports no selection while the cursor stands on "..".
    view.cursorOnParent =
        panel.PanelItems && panel.CurrentItem >= 0 && panel.CurrentItem < panel.ItemsNumber &&
        fieldText(panel.PanelItems[panel.CurrentItem].FindData.cFileName, MAX_PATH).equals("..");
    return true;
}

bool AnsiHost::setCommandLine(const char* text) {
    if (!ready_) return false;
    return info_.Control(INVALID_HANDLE_VALUE, FCTL_SETCMDLINE, const_cast<char*>(text)) != 0;
}

bool AnsiHost::insertIntoCommandLine(const char* text) {
    if (!ready_) return false;
    return info_.Control(INVALID_HANDLE_VALUE, FCTL_INSERTCMDLINE, const_cast<char*>(text)) != 0;
}

bool AnsiHost::windowFile(FileWindow window, SharedString& path) {
    if (!ready_) return false;
    const char* name = nullptr;
    if (window == FileWindow::editor) {
        if (!info_.EditorControl) return false;
        EditorInfo editor;
        memset(&editor, 0, sizeof editor);
        if (!info_.EditorControl(ECTL_GETINFO, &editor)) return false;
        name = editor.FileName;
    } else {
        if (!info_.ViewerControl) return false;
        ViewerInfo viewer;
        memset(&viewer, 0, sizeof viewer);
        viewer.StructSize = sizeof viewer;
        if (!info_.ViewerControl(VCTL_GETINFO, &viewer)) return false;
        name = viewer.FileName;
    }
    // The host's buffer lasts until its next ask: the name is copied at once.
    path = name ? SharedString(name, static_cast<int>(strnlen(name, kLongestName))) : SharedString();
    return true;
}

int AnsiHost::copyToClipboard(const char* text) { return CopyToClipboard(text); }

void AnsiHost::readOptions(Settings& options) {
    readSettings(options, optionsKey_, platformId());
}

bool AnsiHost::storeOptions(const Settings& options) {
    // The options chosen hold for this session even when the registry refused them.
    writeSettings(options, settingsRoot());
    return true;
}
