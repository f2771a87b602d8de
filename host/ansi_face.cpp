// The host double's ANSI face: the 1.x interface's records and services over the machinery.
#include "host_double.h"

#include <string.h>

#include <algorithm>

namespace {

const DWORD kSelectedFlag = 0x40000000;  // PluginPanelItem.Flags of a selected item
// The services are static functions that get no host pointer, so they find their host here. load()
// sets it and refuses while another host holds it; unload() clears it. With no host set, a service
// returns its failure value: an empty text, -1 or 0.
HostDouble* gServing = nullptr;  // the host whose module is loaded

// Keeps a null pointer apart from an empty text: null is printed bare, while a text comes out
// quoted even when it is empty.
std::string shown(const HostText& text) {
    return text.null ? std::string("null") : HostDouble::quote(text.text);
}

// Cuts at the last slash of either kind, so "C:\FAR\Plugins\a.dll" gives "C:\FAR\Plugins"; a bare
// file name gives "." for the current folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Stops at the first zero or after size bytes, whichever comes first. Fixed fields such as
// cFileName and CurDir can be full to the last byte with no zero, and building a string from the
// bare pointer would then read on past them.
std::string boundedText(const char* data, size_t size) {
    size_t n = 0;
    while (n < size && data[n]) ++n;
    return std::string(data, n);
}

// answerFor is a template that calls respond() with whatever record it holds; the three overloads
// pick the matching responder method by the record's type. A new kind of answered call needs an
// overload here too.
HostAnswer respond(HostResponder& responder, const MenuCall& call) {
    return responder.answerMenu(call);
}
HostAnswer respond(HostResponder& responder, const MessageCall& call) {
    return responder.answerMessage(call);
}
HostAnswer respond(HostResponder& responder, const DialogCall& call) {
    return responder.answerDialog(call);
}

// A type not listed falls back to the word "type"; dialogItemLine prints the number beside it, so
// type 99 reads "type(99)".
const char* typeName(int type) {
    switch (type) {
    case DI_TEXT: return "DI_TEXT";
    case DI_VTEXT: return "DI_VTEXT";
    case DI_SINGLEBOX: return "DI_SINGLEBOX";
    case DI_DOUBLEBOX: return "DI_DOUBLEBOX";
    case DI_BUTTON: return "DI_BUTTON";
    case DI_CHECKBOX: return "DI_CHECKBOX";
    default: return "type";
    }
}

std::string dialogItemLine(int index, const FarDialogItem& item) {
    return format("  [%d] %s(%d) x1=%d y1=%d x2=%d y2=%d focus=%d selected=%d flags=0x%lX "
                  "default=%d data=%s",
                  index, typeName(item.Type), item.Type, item.X1, item.Y1, item.X2, item.Y2,
                  item.Focus, item.Selected, static_cast<unsigned long>(item.Flags),
                  item.DefaultButton,
                  HostDouble::quote(boundedText(item.Data, sizeof(item.Data))).c_str());
}

std::string handleName(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return "INVALID_HANDLE_VALUE";
    return format("%p", handle);
}

std::string commandName(int command) {
    switch (command) {
    case FCTL_GETPANELINFO: return "FCTL_GETPANELINFO";
    case FCTL_SETCMDLINE: return "FCTL_SETCMDLINE";
    case FCTL_INSERTCMDLINE: return "FCTL_INSERTCMDLINE";
    default: return format("%d", command);
    }
}

// Cuts the name to size - 1 bytes and ends it with a zero: "abcdef" in a field of 4 becomes "abc"
// and a zero. The size must be at least 1, because size - 1 would wrap around at 0.
void copyName(char* target, size_t size, const std::string& name) {
    size_t n = std::min(name.size(), size - 1);
    memcpy(target, name.data(), n);
    target[n] = 0;
}

// A panel text as the host writes it: the zero only when the text is shorter than the field,
// so a full path of 260 bytes or more fills it with none.
void copyPanelText(char* target, size_t size, const std::string& text) {
    size_t n = std::min(text.size(), size);
    memcpy(target, text.data(), n);
    // A text of exactly size bytes counts as full: n equals size then, and writing target[n] would
    // land one byte past the field.
    if (n < size) target[n] = 0;
}

}  // namespace

// ---- the host -------------------------------------------------------------------------------

const char* const HostDouble::kDefaultRootKey = "Software\\Far Manager\\Plugins";

// Takes ownership of the module but does not load it. Until load() succeeds, the calls into the
// plug-in are skipped and return their failure values.
HostDouble::HostDouble(std::unique_ptr<PluginModule> module) : module_(std::move(module)) {
    memset(startup_, 0, sizeof(startup_));
}

// Unloading here also clears gServing, which would otherwise leave the static services pointing at
// a destroyed host.
HostDouble::~HostDouble() { unload(); }

// The queue first; a responder only for calls the script does not answer.
template <class Call>
HostAnswer HostDouble::answerFor(const Call& call) {
    // Queued answers win even when a responder is set. With an empty queue and no responder,
    // nextAnswer() still has to supply the answer.
    if (answerQueued() || !responder_) return nextAnswer();
    return respond(*responder_, call);
}

// A HostCallRef holds an index into one of these vectors, so a reference taken before this call
// must not be described after it. The base class clears its own records last.
void HostDouble::clearRecords() {
    getMsgs.clear();
    menus.clear();
    messageBoxes.clear();
    dialogs.clear();
    controls.clear();
    wrongModuleNumbers = 0;
    wrongPanelHandles = 0;
    HostMachinery::clearRecords();
}

// Loading twice is harmless to the records: a loaded module returns true at once, with nothing
// cleared and no second startup record. It fails when another host is serving or the module itself
// does not load.
bool HostDouble::load() {
    if (module_->loaded()) return true;
    if (gServing && gServing != this) return false;  // one loaded plug-in at a time
    if (!module_->load()) return false;
    // Set before the startup record goes out, because the plug-in may call a service from inside
    // setStartupInfo and would find no host otherwise. The records are cleared before that point
    // too, so calls made during startup are kept.
    gServing = this;
    clearRecords();
    loadLanguage();
    loadHelp();
    sendStartupInfo();
    return true;
}

// Builds the whole record anew each time, so it can be called again on a loaded module after a
// setting has changed. The record lives in startup_, a member, and so outlasts this call.
void HostDouble::sendStartupInfo() {
    if (!module_->loaded()) return;
    memset(startup_, 0, sizeof(startup_));
    PluginStartupInfo* info = reinterpret_cast<PluginStartupInfo*>(startup_);
    info->StructSize = kStartupInfoSize;
    copyName(info->ModuleName, sizeof(info->ModuleName), module_->moduleName());
    info->ModuleNumber = moduleNumber();
    // The plug-in gets a pointer into rootKey_, not a copy; changing that string later can leave
    // the pointer stale until the startup record is sent again.
    info->RootKey = rootKey_.c_str();
    info->Menu = &HostDouble::menuService;
    info->Dialog = &HostDouble::dialogService;
    info->Message = &HostDouble::messageService;
    info->GetMsg = &HostDouble::getMsgService;
    info->Control = &HostDouble::controlService;
    info->EditorControl = &HostDouble::editorControlService;
    info->ViewerControl = &HostDouble::viewerControlService;
    // Runs after the fields are filled, so the edit can override any of them, the service pointers
    // included, before the plug-in sees the record.
    if (startupEdit_) startupEdit_(*info);
    module_->setStartupInfo(info);
}

// The record is first filled with the given byte, so that a field the plug-in leaves untouched
// shows up as that pattern. StructSize is set afterwards, or the fill would overwrite it. Without
// a loaded module the record comes back in this state, with no texts.
PluginInfoCall HostDouble::getPluginInfo(unsigned char fill) {
    PluginInfoCall call;
    memset(&call.record, fill, sizeof(call.record));
    call.record.StructSize = kPluginInfoSize;
    if (!module_->loaded()) return call;
    module_->getPluginInfo(&call.record);
    // Copies the menu strings while the module is there to own them. A null list gives no texts,
    // and a null entry is kept as "(null)" so that the positions of the others do not shift.
    auto texts = [](const char* const* list, int count) {
        std::vector<std::string> out;
        for (int i = 0; list && i < count; ++i) out.push_back(list[i] ? list[i] : "(null)");
        return out;
    };
    call.pluginMenu = texts(call.record.PluginMenuStrings, call.record.PluginMenuStringsNumber);
    call.configMenu = texts(call.record.PluginConfigStrings, call.record.PluginConfigStringsNumber);
    call.diskMenu = texts(call.record.DiskMenuStrings, call.record.DiskMenuStringsNumber);
    return call;
}

// Without a module the result is INVALID_HANDLE_VALUE, the same value a plug-in returns when it
// opens no panel.
HANDLE HostDouble::openPlugin(int openFrom, intptr_t item) {
    return module_->loaded() ? module_->openPlugin(openFrom, item) : INVALID_HANDLE_VALUE;
}

HANDLE HostDouble::commandLineCall(const std::string& text) {
    // Emptied before the call, so text found here afterwards was put there by the plug-in.
    commandLine.clear();
    // The plug-in gets a writable, zero-ended copy of the text, passed as an integer. The buffer
    // dies when this function returns, so the pointer is good for the length of the call and no
    // longer.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    return openPlugin(4 /* OPEN_COMMANDLINE */, reinterpret_cast<intptr_t>(buffer.data()));
}

int HostDouble::configure(int itemNumber) {
    return module_->loaded() ? module_->configure(itemNumber) : 0;
}

void HostDouble::exitFar() {
    if (module_->loaded()) module_->exitFar();
}

// The module goes first, so a service called while it unloads still finds its host. gServing is
// cleared only when it is this host: destroying a second host that never loaded must not detach
// the one in use.
void HostDouble::unload() {
    if (module_->loaded()) module_->unload();
    if (gServing == this) gServing = nullptr;
}

std::string HostDouble::moduleFolder() const { return folderOf(module_->moduleName()); }

// A wrong module number is counted but does not stop the service, so a test can check the counter
// while the plug-in goes on running. The result is null when no host is loaded.
HostDouble* HostDouble::serving(intptr_t moduleNumber) {
    HostDouble* host = gServing;
    if (host && moduleNumber != host->moduleNumber()) ++host->wrongModuleNumbers;
    return host;
}

// ---- services -------------------------------------------------------------------------------

const char* WINAPI HostDouble::getMsgService(intptr_t moduleNumber, int msgId) {
    HostDouble* host = serving(moduleNumber);
    if (!host) return "";
    GetMsgCall call{moduleNumber, msgId, false, std::string()};
    const char* text = "";
    if (msgId >= 0 && static_cast<size_t>(msgId) < host->messages_.size()) {
        call.known = true;
        text = host->messages_[msgId].c_str();
        call.text = text;
    }
    host->record(host->getMsgs, HostCallKind::GetMsg, call);
    return text;
}

// Copies the arguments into a record, asks for an answer and then writes the record down with its
// result. With no host it returns -1, which reads as a menu closed by Esc.
int WINAPI HostDouble::menuService(intptr_t moduleNumber, int x, int y, int maxHeight,
                                   DWORD flags, const char* title, const char* bottom,
                                   const char* helpTopic, const int* breakKeys, int* breakCode,
                                   const FarMenuItem* items, int itemsNumber) {
    HostDouble* host = serving(moduleNumber);
    if (!host) return -1;
    MenuCall call;
    call.moduleNumber = moduleNumber;
    call.x = x;
    call.y = y;
    call.maxHeight = maxHeight;
    call.flags = flags;
    call.title = HostText::of(title);
    call.bottom = HostText::of(bottom);
    call.helpTopic = HostText::of(helpTopic);
    call.breakKeysNull = breakKeys == nullptr;
    call.breakCodeNull = breakCode == nullptr;
    // Read before the answer is written back below, so the record keeps what the plug-in had left
    // in the variable.
    call.breakCodeBefore = breakCode ? *breakCode : 0;
    // The key list has no count; a zero entry ends it.
    for (int i = 0; breakKeys && breakKeys[i]; ++i) call.breakKeys.push_back(breakKeys[i]);
    call.itemsNumber = itemsNumber;
    for (int i = 0; items && i < itemsNumber; ++i) call.items.push_back(items[i]);
    // The answer's first toggle, if any, is the break key pressed on the chosen item; without
    // one the menu was closed by Enter or Esc.
    HostAnswer answer = host->answerFor(call);
    call.result = answer.index;
    // The toggle must be a valid index into the break keys. With two keys, toggle 1 sets the break
    // code to 1, while toggle 2 is ignored and leaves the record's initial value.
    if (!answer.toggles.empty() && answer.toggles[0] >= 0 &&
        static_cast<size_t>(answer.toggles[0]) < call.breakKeys.size()) {
        call.breakCode = answer.toggles[0];
    }
    if (breakCode) *breakCode = call.breakCode;
    host->record(host->menus, HostCallKind::Menu, call);
    return call.result;
}

int WINAPI HostDouble::messageService(intptr_t moduleNumber, DWORD flags, const char* helpTopic,
                                      const char* const* items, int itemsNumber,
                                      int buttonsNumber) {
    HostDouble* host = serving(moduleNumber);
    if (!host) return -1;
    MessageCall call;
    call.moduleNumber = moduleNumber;
    call.flags = flags;
    call.helpTopic = HostText::of(helpTopic);
    call.itemsNumber = itemsNumber;
    call.buttonsNumber = buttonsNumber;
    // The items are plain text pointers here: the title first, the message lines next, and the
    // buttons as the last buttonsNumber entries.
    for (int i = 0; items && i < itemsNumber; ++i) call.lines.push_back(HostText::of(items[i]));
    call.result = host->answerFor(call).index;
    host->record(host->messageBoxes, HostCallKind::Message, call);
    return call.result;
}

int WINAPI HostDouble::dialogService(intptr_t moduleNumber, int x1, int y1, int x2, int y2,
                                     const char* helpTopic, FarDialogItem* items,
                                     int itemsNumber) {
    HostDouble* host = serving(moduleNumber);
    if (!host) return -1;
    DialogCall call;
    call.moduleNumber = moduleNumber;
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.helpTopic = HostText::of(helpTopic);
    call.itemsNumber = itemsNumber;
    // Copied before the toggles are applied, so call.items keeps the dialog as it opened;
    // call.closed, filled after them, keeps it as it closed.
    for (int i = 0; items && i < itemsNumber; ++i) call.items.push_back(items[i]);
    HostAnswer answer = host->answerFor(call);
    // The user flips check boxes; disabled ones and other items do not react.
    for (int index : answer.toggles) {
        // An index outside the items is refused like a disabled box or another type of item, and
        // is recorded in call.refused instead of being dropped silently.
        bool box = items && index >= 0 && index < itemsNumber && items[index].Type == DI_CHECKBOX &&
                   !(items[index].Flags & DIF_DISABLE);
        if (!box) {
            call.refused.push_back(index);
            continue;
        }
        // The flip goes into the plug-in's own array, since that is where it reads the state after
        // the dialog closes. An index listed twice flips twice and ends where it began.
        items[index].Selected = items[index].Selected ? 0 : 1;
        call.toggled.push_back(index);
    }
    for (int i = 0; items && i < itemsNumber; ++i) call.closed.push_back(items[i]);
    call.result = answer.index;
    host->record(host->dialogs, HostCallKind::Dialog, call);
    return call.result;
}

// Rebuilding replaces the arrays that earlier PanelInfo records point to, so a plug-in must not
// use an old record after a newer panel request. The selected items are copies taken from the
// finished list by index, which is why they come second.
void HostDouble::buildPanelItems() {
    PanelLayout layout = layOutPanel();
    panelItems_.clear();
    selectedItems_.clear();
    for (const PanelEntry& entry : layout.items) {
        PluginPanelItem item;
        memset(&item, 0, sizeof(item));
        item.FindData.dwFileAttributes = entry.attributes;
        copyPanelText(item.FindData.cFileName, sizeof(item.FindData.cFileName), entry.name);
        item.Flags = entry.selected ? kSelectedFlag : 0;
        item.NumberOfLinks = 1;
        panelItems_.push_back(item);
    }
    for (size_t index : layout.selected) selectedItems_.push_back(panelItems_[index]);
    currentItem_ = static_cast<int>(layout.current);
}

int HostDouble::fillPanel(PanelInfo* info) {
    memset(info, 0, sizeof(*info));
    // Each request rebuilds the arrays, except with cheapPanels_, where the first build is reused
    // for as long as panelBuilt_ stays set.
    if (!cheapPanels_ || !panelBuilt_) buildPanelItems();
    panelBuilt_ = true;
    int current = currentItem_;
    info->PanelType = panel_.panelType;
    info->Plugin = panel_.plugin ? 1 : 0;
    info->Flags = oldPanelFlags();
    info->PanelRect.left = 0;
    info->PanelRect.top = 1;
    info->PanelRect.right = 39;
    info->PanelRect.bottom = 22;
    // The record borrows the host's arrays and does not own them. An empty panel gives null and a
    // count of 0.
    info->PanelItems = panelItems_.empty() ? nullptr : panelItems_.data();
    info->ItemsNumber = static_cast<int>(panelItems_.size());
    info->SelectedItems = selectedItems_.empty() ? nullptr : selectedItems_.data();
    info->SelectedItemsNumber = static_cast<int>(selectedItems_.size());
    info->CurrentItem = current;
    info->Visible = 1;
    info->Focus = 1;
    copyPanelText(info->CurDir, sizeof(info->CurDir), panel_.curDir);
    return 1;
}

int WINAPI HostDouble::controlService(HANDLE plugin, int command, void* param) {
    // This service is passed no module number, so it takes gServing directly instead of going
    // through serving().
    HostDouble* host = gServing;
    if (!host) return 0;
    ControlCall call;
    call.plugin = plugin;
    call.command = command;
    call.panelGiven = false;
    call.result = 0;
    // A handle other than INVALID_HANDLE_VALUE is counted and the command is still carried out.
    if (plugin != INVALID_HANDLE_VALUE) ++host->wrongPanelHandles;
    if (command == FCTL_GETPANELINFO && param) {
        PanelInfo* info = static_cast<PanelInfo*>(param);
        call.result = host->fillPanel(info);
        // The edit comes before describePanel, so the recorded text shows what the plug-in really
        // received.
        if (host->panelEdit_) host->panelEdit_(*info);
        call.panelGiven = true;
        call.panel = host->describePanel(*info);
    } else if (command == FCTL_SETCMDLINE) {
        call.text = HostText::of(static_cast<const char*>(param));
        // A refused command returns 0 and leaves the line alone, but the text is still in the
        // record.
        if (!host->refuseCommandLine) {
            host->commandLine = call.text.text;
            host->commandLineCursor = host->commandLine.size();
            host->commandLineSet = true;
            call.result = 1;
        }
    } else if (command == FCTL_INSERTCMDLINE) {
        call.text = HostText::of(static_cast<const char*>(param));
        call.result = host->insertIntoCommandLine(call.text);
    }
    host->record(host->controls, HostCallKind::Control, call);
    return call.result;
}

// FCTL_INSERTCMDLINE: the text goes in at the cursor, verbatim, and the cursor after it.
int HostDouble::insertIntoCommandLine(const HostText& text) {
    if (text.null || refuseCommandLine) return 0;
    // The cursor can lie past the end, since commandLineCall empties the line without moving it;
    // std::string::insert would throw for such a position.
    commandLine.insert(std::min(commandLineCursor, commandLine.size()), text.text);
    // The size already includes the new text, so taking its length off gives the old size and the
    // same clamped position as above. With "ab", cursor 5 and "xyz": the text goes in at 2, the
    // size is 5, and the cursor becomes min(5, 2) + 3 = 5.
    commandLineCursor = std::min(commandLineCursor, commandLine.size() - text.text.size()) +
                        text.text.size();
    commandLineSet = true;
    return 1;
}

int WINAPI HostDouble::editorControlService(int command, void* param) {
    HostDouble* host = gServing;
    if (!host) return 0;
    WindowCall call{true, command, 0, std::string(), 0};
    if (command == ECTL_GETINFO && param) {
        EditorInfo* info = static_cast<EditorInfo*>(param);
        memset(info, 0, sizeof *info);
        if (host->editor_.open) {
            // The name is kept in a member because FileName is a bare pointer that must outlive
            // this call. The viewer service uses the same member, so the next query of either kind
            // replaces it.
            host->windowName_ = host->editor_.fileName;
            info->FileName = host->windowName_.c_str();
            info->WindowSizeX = 80;
            info->WindowSizeY = 24;
            info->TotalLines = 1;
            call.name = host->windowName_;
            call.result = 1;
        }
    }
    host->record(host->windowCalls, HostCallKind::Window, call);
    return static_cast<int>(call.result);
}

int WINAPI HostDouble::viewerControlService(int command, void* param) {
    HostDouble* host = gServing;
    if (!host) return 0;
    WindowCall call{false, command, 0, std::string(), 0};
    ViewerInfo* info = static_cast<ViewerInfo*>(param);
    // The wrapper checks only that StructSize is set, then fills the whole record.
    if (command == VCTL_GETINFO && info && info->StructSize != 0) {
        // The memset below wipes the whole record, so the caller's StructSize is saved here and
        // put back.
        int size = info->StructSize;
        memset(info, 0, sizeof *info);
        info->StructSize = size;
        if (host->viewer_.open) {
            host->windowName_ = host->viewer_.fileName;
            info->FileName = host->windowName_.c_str();
            info->WindowSizeX = 80;
            info->WindowSizeY = 24;
            call.name = host->windowName_;
            call.result = 1;
        }
    }
    host->record(host->windowCalls, HostCallKind::Window, call);
    return static_cast<int>(call.result);
}

// An edited record may claim more items than the host's arrays hold: only those are read.
std::string HostDouble::describePanel(const PanelInfo& info) const {
    // compactCall in console_view.cpp parses this first line by its keys, such as "CurDir=" and "
    // items=". Renaming or reordering them breaks the one-line form of the call.
    std::string text = format("panel type=%d CurDir=%s items=%d selected=%d current=%d",
                              info.PanelType, quote(boundedText(info.CurDir, MAX_PATH)).c_str(),
                              info.ItemsNumber, info.SelectedItemsNumber, info.CurrentItem);
    // Written just for a plug-in's panel or when the 0x20 bit is missing; a reader has to take the
    // absent keys as the ordinary case.
    if (info.Plugin || !(info.Flags & 0x20))
        text += format(" plugin=%d flags=0x%lX", info.Plugin, static_cast<unsigned long>(info.Flags));
    // Items are read when the pointer is still the host's own array, and no further than its size:
    // a record claiming 5 items over an array of 3 lists 3. A replaced pointer lists none.
    auto readable = [](const PluginPanelItem* items, int count,
                       const std::vector<PluginPanelItem>& own) {
        return items == own.data() ? std::min(count, static_cast<int>(own.size())) : 0;
    };
    if (cheapPanels_) return text;  // a benchmark's panel is not described item by item
    int items = readable(info.PanelItems, info.ItemsNumber, panelItems_);
    for (int i = 0; i < items; ++i) {
        const PluginPanelItem& item = info.PanelItems[i];
        text += format("\n  %s %s%s", i == info.CurrentItem ? ">" : " ",
                       quote(boundedText(item.FindData.cFileName, MAX_PATH)).c_str(),
                       item.Flags & kSelectedFlag ? " selected" : "");
    }
    int selected = readable(info.SelectedItems, info.SelectedItemsNumber, selectedItems_);
    for (int i = 0; i < selected; ++i)
        text += "\n  SelectedItems " +
                quote(boundedText(info.SelectedItems[i].FindData.cFileName, MAX_PATH));
    return text;
}

// ---- texts ----------------------------------------------------------------------------------

std::string HostDouble::describe(const MenuCall& call) {
    std::string text = format(
        "Menu(x=%d y=%d maxHeight=%d flags=0x%lX title=%s bottom=%s help=%s breakKeys=%s "
        "breakCode=%s items=%d) -> %d",
        call.x, call.y, call.maxHeight, static_cast<unsigned long>(call.flags),
        shown(call.title).c_str(), shown(call.bottom).c_str(), shown(call.helpTopic).c_str(),
        call.breakKeysNull ? "null" : "set", call.breakCodeNull ? "null" : "set",
        call.itemsNumber, call.result);
    for (size_t i = 0; i < call.items.size(); ++i) {
        const FarMenuItem& item = call.items[i];
        text += format("\n  [%d] %s selected=%d checked=%d separator=%d", static_cast<int>(i),
                       quote(boundedText(item.Text, sizeof(item.Text))).c_str(), item.Selected,
                       item.Checked, item.Separator);
    }
    return text;
}

std::string HostDouble::describe(const MessageCall& call) {
    std::string text = format("Message(flags=0x%lX help=%s items=%d buttons=%d) -> %d",
                              static_cast<unsigned long>(call.flags),
                              shown(call.helpTopic).c_str(), call.itemsNumber,
                              call.buttonsNumber, call.result);
    // With 5 items and 2 buttons this is 3: entry 0 is the title, 1 and 2 are lines, 3 and 4 are
    // buttons. The title is tested first, so entry 0 stays the title even if the counts make it a
    // button.
    int firstButton = call.itemsNumber - call.buttonsNumber;
    for (size_t i = 0; i < call.lines.size(); ++i) {
        int index = static_cast<int>(i);
        const char* role = index == 0 ? "title" : index >= firstButton ? "button" : "line";
        text += format("\n  %-6s %s", role, shown(call.lines[i]).c_str());
    }
    return text;
}

std::string HostDouble::describe(const DialogCall& call) {
    std::string text = format("Dialog(x1=%d y1=%d x2=%d y2=%d help=%s items=%d) -> %d", call.x1,
                              call.y1, call.x2, call.y2, shown(call.helpTopic).c_str(),
                              call.itemsNumber, call.result);
    for (size_t i = 0; i < call.items.size(); ++i) {
        text += "\n" + dialogItemLine(static_cast<int>(i), call.items[i]);
    }
    for (int index : call.toggled) {
        // dialogService puts an index into toggled only after checking it against the items, so it
        // lies within closed. The state printed is the final one.
        text += format("\n  toggled [%d] -> selected=%d", index, call.closed[index].Selected);
    }
    for (int index : call.refused) text += format("\n  toggle of [%d] refused", index);
    return text;
}

std::string HostDouble::describe(const ControlCall& call) {
    std::string text = format("Control(plugin=%s command=%s", handleName(call.plugin).c_str(),
                              commandName(call.command).c_str());
    if (call.command == FCTL_SETCMDLINE || call.command == FCTL_INSERTCMDLINE)
        text += " text=" + shown(call.text);
    text += format(") -> %d", call.result);
    if (call.panelGiven) text += "\n  " + call.panel;
    return text;
}

// The index counts within the vector of its own kind, so kind and index belong together. GetMsg
// calls give an empty text.
std::string HostDouble::describe(const HostCallRef& ref) const {
    switch (ref.kind) {
    case HostCallKind::GetMsg: return std::string();
    case HostCallKind::Menu: return describe(menus[ref.index]);
    case HostCallKind::Message: return describe(messageBoxes[ref.index]);
    case HostCallKind::Dialog: return describe(dialogs[ref.index]);
    case HostCallKind::Control: return describe(controls[ref.index]);
    case HostCallKind::Window: return describeWindowCall(windowCalls[ref.index]);
    default: break;  // kinds of the Unicode face
    }
    return std::string();
}

// The menu texts are copies, but CommandPrefix is read through the plug-in's own pointer, so the
// module must still be loaded when this is called.
std::string HostDouble::describe(const PluginInfoCall& call) {
    const PluginInfo& info = call.record;
    std::string text = format(
        "PluginInfo StructSize=%d Flags=0x%lX DiskMenuStrings=%s DiskMenuNumbers=%s "
        "DiskMenuStringsNumber=%d PluginMenuStringsNumber=%d PluginConfigStringsNumber=%d "
        "CommandPrefix=%s",
        info.StructSize, static_cast<unsigned long>(info.Flags),
        info.DiskMenuStrings ? "set" : "null", info.DiskMenuNumbers ? "set" : "null",
        info.DiskMenuStringsNumber, info.PluginMenuStringsNumber, info.PluginConfigStringsNumber,
        info.CommandPrefix ? quote(info.CommandPrefix).c_str() : "null");
    for (const std::string& item : call.pluginMenu) text += "\n  plug-in menu " + quote(item);
    for (const std::string& item : call.configMenu) text += "\n  config menu  " + quote(item);
    for (const std::string& item : call.diskMenu) text += "\n  disk menu    " + quote(item);
    return text;
}
