#include "plugin/ansi_host.h"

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

// The record must reach past the last service we call.
constexpr size_t kNeededSize = offsetof(PluginStartupInfo, Control) + sizeof(FarControlFn);

}  // namespace

bool AnsiHost::bind(const PluginStartupInfo* info) {
    unbind();
    if (!info || info->StructSize < 0 || static_cast<size_t>(info->StructSize) < kNeededSize)
        return false;
    PluginStartupInfo copy = PluginStartupInfo();
    memcpy(&copy, info, kNeededSize < sizeof(copy) ? kNeededSize : sizeof(copy));
    if (!copy.Menu || !copy.Dialog || !copy.Message || !copy.GetMsg || !copy.Control)
        return false;
    copy.ModuleName[MAX_PATH - 1] = 0;
    info_ = copy;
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

int AnsiHost::menu(const MenuRequest& request) {
    if (!ready_) return -1;
    int breakCode = -1;
    return info_.Menu(info_.ModuleNumber, -1, -1, 0, request.flags, request.title,
                      request.bottom, request.helpTopic, nullptr, &breakCode, request.items,
                      request.itemCount);
}

int AnsiHost::messageBox(DWORD flags, const char* helpTopic, const char* const* lines,
                         int lineCount, int buttonCount) {
    if (!ready_) return -1;
    return info_.Message(info_.ModuleNumber, flags, helpTopic, lines, lineCount, buttonCount);
}

int AnsiHost::dialog(int width, int height, const char* helpTopic, FarDialogItem* items,
                     int itemCount) {
    if (!ready_) return -1;
    return info_.Dialog(info_.ModuleNumber, -1, -1, width, height, helpTopic, items, itemCount);
}

bool AnsiHost::activePanel(PanelView& view) {
    if (!ready_) return false;
    PanelInfo panel;
    memset(&panel, 0, sizeof panel);
    info_.Control(INVALID_HANDLE_VALUE, FCTL_GETPANELINFO, &panel);
    view.isFilePanel = panel.PanelType == PTYPE_FILEPANEL;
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

void AnsiHost::setCommandLine(const char* text) {
    if (!ready_) return;
    info_.Control(INVALID_HANDLE_VALUE, FCTL_SETCMDLINE, const_cast<char*>(text));
}
