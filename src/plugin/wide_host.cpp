#include "plugin/wide_host.h"

#include "core/module_vector.h"
#include "core/version_record.h"
#include "plugin/help_topics.h"
#include "plugin/wide_guids.h"

#include <string.h>

using namespace farw;

namespace {

// The record must reach past the last service we call, and FSF past CopyToClipboard.
constexpr size_t kNeededSize = offsetof(PluginStartupInfo, SettingsControl) + sizeof(SettingsControlFn);
constexpr size_t kNeededFsfSize =
    offsetof(FarStandardFunctions, CopyToClipboard) + sizeof(CopyToClipboardFn);

const WCHAR kEmpty[1] = {0};

// Takes back the options a store kept of a refused import; allocates nothing, so that running
// out of memory cannot leave some of them behind.
void forgetOptions(const PluginStartupInfo& info, HANDLE settings, const WideString* names) {
    for (size_t i = 0; i < kOptionCount; ++i) {
        const WideString& name = names[i];
        FarSettingsValue value;
        memset(&value, 0, sizeof value);
        value.StructSize = sizeof value;
        value.Root = 0;
        value.Value = name.data();
        info.SettingsControl(settings, SCTL_DELETE, 0, &value);
    }
}

// Every window of the plug-in has its own GUID; the help topic tells which window it is.
const Uuid* windowGuid(const char* topic) {
    if (strcmp(topic, kHelpProfileMenu) == 0) return &kProfileMenuGuid;
    if (strcmp(topic, kHelpPreview) == 0) return &kPreviewMenuGuid;
    if (strcmp(topic, kHelpOptions) == 0) return &kOptionsDialogGuid;
    if (strcmp(topic, kHelpItemFailed) == 0) return &kItemFailedBoxGuid;
    if (strcmp(topic, kHelpClipboardBusy) == 0) return &kClipboardBusyBoxGuid;
    if (strcmp(topic, kHelpCommandLineRefused) == 0) return &kCommandLineRefusedBoxGuid;
    if (strcmp(topic, kHelpUnnamedFile) == 0) return &kUnnamedFileBoxGuid;
    return &kErrorBoxGuid;
}

// The length of a text the host wrote into a block of size bytes, or -1 when it does not lie
// in the block or runs past its end.
int textInBlock(const WCHAR* text, const void* block, size_t size) {
    const char* start = static_cast<const char*>(block);
    const char* at = reinterpret_cast<const char*>(text);
    if (!text || at < start || at >= start + size) return -1;
    size_t room = (start + size - at) / sizeof(WCHAR);
    for (size_t i = 0; i < room; ++i)
        if (!text[i]) return static_cast<int>(i);
    return -1;
}

bool isParentName(const WCHAR* name, int length) {
    return length == 2 && name[0] == '.' && name[1] == '.';
}

FARDIALOGITEMTYPES dialogType(DialogKind kind) {
    switch (kind) {
        case DialogKind::frame: return DI_DOUBLEBOX;
        case DialogKind::checkBox: return DI_CHECKBOX;
        case DialogKind::button: return DI_BUTTON;
        case DialogKind::text:
        case DialogKind::separator: break;
    }
    return DI_TEXT;
}

// A block the host fills, grown when an answer needs more.
class HostBlock {
public:
    // At least size bytes, zeroed.
    void* room(size_t size) {
        if (size > size_) {
            buffer_.allocate(size);
            size_ = size;
        }
        memset(buffer_.as<void>(), 0, size);
        return buffer_.as<void>();
    }
    void* data() const { return buffer_.as<void>(); }
    size_t size() const { return size_; }

private:
    ModuleBuffer buffer_;
    size_t size_ = 0;
};

// Most items' records and names fit this: one ask each, none to learn the size first.
constexpr size_t kItemRoom = sizeof(PluginPanelItem) + 520 * sizeof(WCHAR);
// Far past a record with every text at the longest path the system takes: a size beyond it is
// no item, and no folder.
constexpr size_t kItemCeiling = 1u << 20;
// The names the list of selected items takes room for before the first is read.
constexpr size_t kReservedNames = 1u << 16;

// The selected item at index in block: one ask while it fits, a second into a block of the
// size the host named when it does not. The bytes it takes, or 0 when the host gives none.
intptr_t selectedItem(const PluginStartupInfo& info, HANDLE panel, size_t index,
                      HostBlock& block) {
    for (int ask = 0; ask < 2; ++ask) {
        PluginPanelItem* item = static_cast<PluginPanelItem*>(block.data());
        item->FileName = nullptr;  // a host that answers without filling leaves no name
        FarGetPluginPanelItem get = {sizeof get, block.size(), item};
        intptr_t got = info.PanelControl(panel, FCTL_GETSELECTEDPANELITEM, index, &get);
        if (got < static_cast<intptr_t>(sizeof(PluginPanelItem))) return 0;
        if (static_cast<size_t>(got) <= block.size()) return got;
        if (static_cast<size_t>(got) > kItemCeiling) return 0;
        block.room(static_cast<size_t>(got));
    }
    return 0;
}

// The plug-in's settings store open at the host, freed however the call that opened it ends
// (a refused allocation among the reads too): the host commits the values set at the free.
class HostSettings {
public:
    explicit HostSettings(const PluginStartupInfo& info) : info_(info) {}
    HostSettings(const HostSettings&) = delete;
    HostSettings& operator=(const HostSettings&) = delete;
    ~HostSettings() { free(); }

    // False when the host gives no handle.
    bool open() {
        FarSettingsCreate create;
        memset(&create, 0, sizeof create);
        create.StructSize = sizeof create;
        create.Guid = kRavelinGuid;
        create.Handle = INVALID_HANDLE_VALUE;
        if (!info_.SettingsControl(INVALID_HANDLE_VALUE, SCTL_CREATE, PSL_ROAMING, &create) ||
            create.Handle == INVALID_HANDLE_VALUE)
            return false;
        handle_ = create.Handle;
        open_ = true;
        return true;
    }
    HANDLE handle() const { return handle_; }
    // True when the host took the values (or none was open).
    bool free() {
        if (!open_) return true;
        open_ = false;
        return info_.SettingsControl(handle_, SCTL_FREE, 0, nullptr) != 0;
    }

private:
    const PluginStartupInfo& info_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool open_ = false;
};

// The key FAR's wrapper kept the ANSI plug-ins' options in for the user FAR runs as.
WideString ansiOptionsRoot() {
    const WideString variable = Road<WCHAR>::ascii("FARUSER");
    const DWORD kRoom = 64;
    WCHAR room[kRoom];
    DWORD length = GetEnvironmentVariableW(variable.data(), room, kRoom);
    if (length == 0) return Road<WCHAR>::ascii(kAnsiOptionsKey);
    WideString user;
    if (length < kRoom) {
        user = WideString(room, static_cast<int>(length));
    } else {
        ModuleBuffer longer(length * sizeof(WCHAR));  // the units it needs, its zero counted
        DWORD got = GetEnvironmentVariableW(variable.data(), longer.as<WCHAR>(), length);
        if (got == 0 || got >= length) return Road<WCHAR>::ascii(kAnsiOptionsKey);
        user = WideString(longer.as<WCHAR>(), static_cast<int>(got));
    }
    WideString root = Road<WCHAR>::ascii(kAnsiUserOptionsKey);
    root.append(user);
    root.append(Road<WCHAR>::ascii("\\Plugins"));
    return root;
}

}  // namespace

bool WideHost::bind(const PluginStartupInfo* info) {
    unbind();
    if (!info || info->StructSize < kNeededSize) return false;
    PluginStartupInfo copy = PluginStartupInfo();
    memcpy(&copy, info, kNeededSize);
    if (!copy.Menu || !copy.Message || !copy.GetMsg || !copy.PanelControl || !copy.DialogInit ||
        !copy.DialogRun || !copy.DialogFree || !copy.SendDlgMessage || !copy.SettingsControl ||
        !copy.FSF || copy.FSF->StructSize < kNeededFsfSize)
        return false;
    FarStandardFunctions functions = FarStandardFunctions();
    memcpy(&functions, copy.FSF, kNeededFsfSize);
    if (!functions.CopyToClipboard) return false;
    moduleName_ = copy.ModuleName ? copy.ModuleName : kEmpty;
    copy.FSF = nullptr;  // the host's table is gone after the call: ours is fsf_
    copy.ModuleName = nullptr;
    for (size_t i = 0; i < kOptionCount; ++i)
        optionNames_[i] = Road<WCHAR>::ascii(kOptionFields[i].name);
    ansiOptionsKey_ = settingsKeyPath(ansiOptionsRoot().data());
    info_ = copy;
    fsf_ = functions;
    ready_ = true;
    return true;
}

void WideHost::unbind() {
    info_ = PluginStartupInfo();
    fsf_ = FarStandardFunctions();
    moduleName_ = WideString();
    ready_ = false;
}

const WCHAR* WideHost::message(int id) const {
    if (!ready_) return kEmpty;
    const WCHAR* text = info_.GetMsg(&kRavelinGuid, id);
    return text ? text : kEmpty;
}

int WideHost::menu(const BasicMenuSpec<WCHAR>& menu) {
    if (!ready_) return -1;
    ModuleVector<FarMenuItem> records(menu.itemCount > 0 ? menu.itemCount : 1);
    records.reserve(menu.itemCount);
    for (int i = 0; i < menu.itemCount; ++i) {
        const BasicMenuEntry<WCHAR>& entry = menu.items[i];
        FarMenuItem& record = records[records.appendZero()];
        record.Text = entry.text ? entry.text : kEmpty;
        if (entry.flags & kItemSelected) record.Flags |= MIF_SELECTED;
        if (entry.flags & kItemChecked) record.Flags |= MIF_CHECKED;
        if (entry.flags & kItemSeparator) record.Flags |= MIF_SEPARATOR;
        if (entry.flags & kItemDisabled) record.Flags |= MIF_DISABLE;
    }
    ModuleVector<FarKey> keys(4);
    if (menu.breakKeys) {
        for (const int* key = menu.breakKeys; *key; ++key) {
            FarKey& record = keys[keys.appendZero()];
            record.VirtualKeyCode = static_cast<WORD>(*key & 0xFFFF);
        }
        keys.appendZero();
    }
    const WideString topic = Road<WCHAR>::ascii(menu.helpTopic);
    Flags64 flags = (menu.flags & kMenuWrap) ? Flags64(FMENU_WRAPMODE) : Flags64(0);
    intptr_t breakCode = -1;
    int chosen = static_cast<int>(info_.Menu(&kRavelinGuid, windowGuid(menu.helpTopic), -1, -1, 0,
                                             flags, menu.title ? menu.title : kEmpty,
                                             menu.bottom ? menu.bottom : kEmpty, topic.data(),
                                             menu.breakKeys ? keys.data() : nullptr, &breakCode,
                                             records.data(), records.size()));
    if (menu.breakCode) *menu.breakCode = static_cast<int>(breakCode);
    return chosen;
}

int WideHost::messageBox(const BasicBoxSpec<WCHAR>& box) {
    if (!ready_) return -1;
    const WideString topic = Road<WCHAR>::ascii(box.helpTopic);
    Flags64 flags = (box.flags & kBoxWarning) ? Flags64(FMSG_WARNING) : Flags64(0);
    return static_cast<int>(info_.Message(&kRavelinGuid, windowGuid(box.helpTopic), flags,
                                          topic.data(), box.lines, box.lineCount,
                                          box.buttonCount));
}

int WideHost::dialog(BasicDialogSpec<WCHAR>& dialog) {
    if (!ready_) return -1;
    ModuleVector<FarDialogItem> records(dialog.itemCount > 0 ? dialog.itemCount : 1);
    records.reserve(dialog.itemCount);
    for (int i = 0; i < dialog.itemCount; ++i) {
        const BasicDialogEntry<WCHAR>& entry = dialog.items[i];
        FarDialogItem& record = records[records.appendZero()];
        record.Type = dialogType(entry.kind);
        record.X1 = entry.x1;
        record.Y1 = entry.y1;
        record.X2 = entry.x2;
        record.Y2 = entry.y2;
        if (entry.kind == DialogKind::checkBox) record.Selected = entry.checked;
        if (entry.kind == DialogKind::separator) record.Flags |= DIF_SEPARATOR;
        if (entry.flags & kItemCentreGroup) record.Flags |= DIF_CENTERGROUP;
        if (entry.flags & kItemDisabled) record.Flags |= DIF_DISABLE;
        if (entry.flags & kItemDefault) record.Flags |= DIF_DEFAULTBUTTON;
        if (entry.flags & kItemFocus) record.Flags |= DIF_FOCUS;
        record.Data = entry.text ? entry.text : kEmpty;
    }
    const WideString topic = Road<WCHAR>::ascii(dialog.helpTopic);
    HANDLE handle = info_.DialogInit(&kRavelinGuid, windowGuid(dialog.helpTopic), -1, -1,
                                     dialog.width, dialog.height, topic.data(), records.data(),
                                     records.size(), 0, 0, nullptr, nullptr);
    if (handle == INVALID_HANDLE_VALUE || !handle) return -1;
    int closed = static_cast<int>(info_.DialogRun(handle));
    // The host keeps its own copy of the items: the states are asked for before it goes.
    for (int i = 0; i < dialog.itemCount; ++i)
        if (dialog.items[i].kind == DialogKind::checkBox)
            dialog.items[i].checked =
                info_.SendDlgMessage(handle, DM_GETCHECK, i, nullptr) == BSTATE_CHECKED ? 1 : 0;
    info_.DialogFree(handle);
    return closed;
}

bool WideHost::activePanel(BasicPanelView<WCHAR>& view) {
    if (!ready_) return false;
    HANDLE active = panelActive();
    PanelInfo panel;
    memset(&panel, 0, sizeof panel);
    panel.StructSize = sizeof panel;
    if (!info_.PanelControl(active, FCTL_GETPANELINFO, 0, &panel)) return false;
    view.isFilePanel = panel.PanelType == PTYPE_FILEPANEL;
    view.pluginItems = (panel.Flags & PFLAGS_PLUGIN) && !(panel.Flags & PFLAGS_REALNAMES);
    view.selected.clear();
    view.cursorOnParent = false;

    // The folder: its size first, then the block; an answer that does not fit is no folder.
    HostBlock block;
    intptr_t size = info_.PanelControl(active, FCTL_GETPANELDIRECTORY, 0, nullptr);
    if (size < static_cast<intptr_t>(sizeof(FarPanelDirectory))) return false;
    if (static_cast<size_t>(size) > kItemCeiling) return false;
    FarPanelDirectory* directory = static_cast<FarPanelDirectory*>(block.room(size));
    directory->StructSize = sizeof *directory;
    intptr_t filled = info_.PanelControl(active, FCTL_GETPANELDIRECTORY, size, directory);
    if (filled <= 0 || filled > size) return false;
    int folderLength = textInBlock(directory->Name, directory, size);
    if (folderLength < 0) return false;
    view.folder = WideString(directory->Name, folderLength);

    // With nothing selected the host still answers item 0: ".." when the cursor stands there.
    size_t count = panel.SelectedItemsNumber;
    size_t asks = count ? count : 1;
    // The count is the host's word alone: room for the names of a large selection at most,
    // never a block as big as any count it might name.
    view.selected.reserve(static_cast<int>(count < kReservedNames ? count : kReservedNames));
    HostBlock item;
    item.room(kItemRoom);
    for (size_t i = 0; i < asks; ++i) {
        intptr_t got = selectedItem(info_, active, i, item);
        const PluginPanelItem* record = static_cast<const PluginPanelItem*>(item.data());
        int length = got > 0 ? textInBlock(record->FileName, record, static_cast<size_t>(got)) : -1;
        if (length < 0) {
            if (count == 0) break;
            return false;
        }
        // ".." is never an item of its own; the cursor on it stands for the folder.
        if (isParentName(record->FileName, length) || (record->Flags & PPIF_PARENT)) {
            if (!(record->Flags & PPIF_SELECTED)) view.cursorOnParent = true;
            continue;
        }
        if (count == 0) break;
        view.selected.append(record->FileName, length, true);  // textInBlock found its zero
    }
    return true;
}

namespace {

// The current editor's or viewer's file name by the two-call protocol: its size, then the
// name into a block that holds it; false when the host names none or gives no whole name.
template <class Control, class Command>
bool fileNameFrom(Control control, Command command, WideString& path) {
    if (!control) return false;
    intptr_t units = control(-1, command, 0, nullptr);
    if (units <= 0) return false;
    if (static_cast<size_t>(units) > kItemCeiling / sizeof(WCHAR)) return false;
    ModuleBuffer block(static_cast<size_t>(units) * sizeof(WCHAR));
    WCHAR* name = block.as<WCHAR>();
    memset(name, 0, static_cast<size_t>(units) * sizeof(WCHAR));
    intptr_t given = control(-1, command, units, name);
    // A name that grew between the calls was not copied: the block holds no whole name then.
    if (given <= 0 || given > units || name[given - 1] != 0) return false;
    path = WideString(name, static_cast<int>(given - 1));
    return true;
}

}  // namespace

bool WideHost::windowFile(FileWindow window, WideString& path) {
    if (!ready_) return false;
    return window == FileWindow::editor
               ? fileNameFrom(info_.EditorControl, ECTL_GETFILENAME, path)
               : fileNameFrom(info_.ViewerControl, VCTL_GETFILENAME, path);
}

bool WideHost::setCommandLine(const WCHAR* text) {
    if (!ready_) return false;
    return info_.PanelControl(panelActive(), FCTL_SETCMDLINE, 0,
                              const_cast<WCHAR*>(text ? text : kEmpty)) != 0;
}

bool WideHost::insertIntoCommandLine(const WCHAR* text) {
    if (!ready_) return false;
    return info_.PanelControl(panelActive(), FCTL_INSERTCMDLINE, 0,
                              const_cast<WCHAR*>(text ? text : kEmpty)) != 0;
}

int WideHost::copyToClipboard(const WCHAR* text) {
    if (!text || !*text) return 1;
    if (!ready_) return 0;
    return fsf_.CopyToClipboard(FCT_STREAM, text) ? 1 : 0;
}

bool WideHost::storeInto(HANDLE settings, const Settings& options) {
    bool stored = true;
    for (size_t i = 0; i < kOptionCount; ++i) {
        const OptionField& option = kOptionFields[i];
        FarSettingsItem item;
        memset(&item, 0, sizeof item);
        item.StructSize = sizeof item;
        item.Root = 0;
        item.Name = optionNames_[i].data();
        item.Type = FST_QWORD;
        item.Number = options.*option.flag ? 1 : 0;
        if (!info_.SettingsControl(settings, SCTL_SET, 0, &item)) stored = false;
    }
    return stored;
}

void WideHost::readOptions(Settings& options) {
    for (const OptionField& option : kOptionFields)
        options.*option.flag = option.defaultValue ? 1 : 0;
    if (ready_) {
        HostSettings store(info_);
        if (store.open()) {
            bool any = false;
            for (size_t i = 0; i < kOptionCount; ++i) {
                const OptionField& option = kOptionFields[i];
                FarSettingsItem item;
                memset(&item, 0, sizeof item);
                item.StructSize = sizeof item;
                item.Name = optionNames_[i].data();
                item.Type = FST_QWORD;
                if (info_.SettingsControl(store.handle(), SCTL_GET, 0, &item)) {
                    options.*option.flag = item.Number != 0 ? 1 : 0;
                    any = true;
                }
            }
            // The user's choices of the ANSI plug-in come along once: stored here, the key is
            // not read again. A store that refused one of them keeps none, so that the next
            // start takes them all again.
            if (!any && readSettingsKey(options, ansiOptionsKey_, optionNames_) &&
                !storeInto(store.handle(), options))
                forgetOptions(info_, store.handle(), optionNames_);
        }
    }
    dropNtOnlyOptions(options, platformId());
}

bool WideHost::storeOptions(const Settings& options) {
    if (!ready_) return false;
    HostSettings store(info_);
    if (!store.open()) return false;
    bool stored = storeInto(store.handle(), options);
    // The values are committed when the handle is freed.
    if (!store.free()) stored = false;
    return stored;
}
