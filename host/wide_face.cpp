// The host double's Unicode face: the FAR 3 interface's records and services over the machinery.
#include "wide_face.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

using namespace farw;

namespace {

WideHostDouble* gServing = nullptr;  // the host whose module is loaded

std::u16string wideOf(const WCHAR* text) {
    std::u16string out;
    for (size_t i = 0; text && text[i]; ++i) out += static_cast<char16_t>(text[i]);
    return out;
}
const WCHAR* units(const std::u16string& text) {
    return reinterpret_cast<const WCHAR*>(text.c_str());
}
HostText textOf(const WCHAR* value) {
    HostText text;
    text.null = value == nullptr;
    if (value) text.text = wideToUtf8(value);
    return text;
}
WideId idOf(const Uuid* id) {
    WideId out;
    out.null = id == nullptr;
    if (id) out.value = *id;
    return out;
}
bool zeroUuid(const Uuid& id) {
    static const Uuid zero{};
    return sameUuid(id, zero);
}
std::string shown(const HostText& text) {
    return text.null ? std::string("null") : HostMachinery::quote(text.text);
}
void copyUnits(WCHAR* target, const std::u16string& text) {
    memcpy(target, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
}

}  // namespace

// ---- texts and GUIDs --------------------------------------------------------------------------

std::string wideToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string wideToUtf8(const WCHAR* text) { return wideToUtf8(wideOf(text)); }

std::u16string utf8ToWide(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra ? 0 : 1)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string uuidText(const Uuid& id) {
    return format("{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0],
                  id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6],
                  id.Data4[7]);
}

bool sameUuid(const Uuid& a, const Uuid& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

// ---- the services handed to the plug-in -------------------------------------------------------

struct WideHostDouble::SettingsHandle {
    std::string storeKey;
    WideSettingsKey work;                        // the transaction, committed at SCTL_FREE
    std::vector<std::vector<std::u16string>> roots{{}};  // root index -> subkey path
    bool readOnly = false;
    bool freed = false;
    std::deque<std::u16string> strings;          // texts handed out, valid until SCTL_FREE
    std::deque<std::string> data;
    std::deque<std::vector<FarSettingsName>> names;

    WideSettingsKey* key(size_t root) {
        if (root >= roots.size()) return nullptr;
        WideSettingsKey* at = &work;
        for (const std::u16string& part : roots[root]) {
            auto found = at->subkeys.find(part);
            if (found == at->subkeys.end()) return nullptr;
            at = &found->second;
        }
        return at;
    }
};

struct WideHostDouble::Services {
    static const WCHAR* WINAPI getMsg(const Uuid* pluginId, intptr_t msgId) {
        static const WCHAR empty[1] = {0};
        WideHostDouble* host = gServing;
        if (!host) return empty;
        WideGetMsgCall call{idOf(pluginId), msgId, false, std::string()};
        const WCHAR* text = empty;
        if (host->idOurs(pluginId) && msgId >= 0 &&
            static_cast<size_t>(msgId) < host->wideMessages_.size()) {
            call.known = true;
            text = units(host->wideMessages_[msgId]);
            call.text = wideToUtf8(text);
        }
        host->record(host->getMsgs, HostCallKind::GetMsg, call);
        return text;
    }

    static intptr_t WINAPI menu(const Uuid* pluginId, const Uuid* id, intptr_t x, intptr_t y,
                                intptr_t maxHeight, Flags64 flags, const WCHAR* title,
                                const WCHAR* bottom, const WCHAR* helpTopic,
                                const FarKey* breakKeys, intptr_t* breakCode,
                                const FarMenuItem* items, size_t itemsNumber) {
        WideHostDouble* host = gServing;
        if (!host) return -1;
        host->idOurs(pluginId);
        WideMenuCall call;
        call.pluginId = idOf(pluginId);
        call.id = idOf(id);
        call.x = x;
        call.y = y;
        call.maxHeight = maxHeight;
        call.flags = flags;
        call.title = textOf(title);
        call.bottom = textOf(bottom);
        call.helpTopic = textOf(helpTopic);
        call.breakKeysNull = breakKeys == nullptr;
        call.breakCodeNull = breakCode == nullptr;
        for (size_t i = 0; breakKeys && breakKeys[i].VirtualKeyCode; ++i) {
            call.breakKeys.push_back(breakKeys[i]);
        }
        call.itemsNumber = itemsNumber;
        call.selected = -1;
        for (size_t i = 0; items && i < itemsNumber; ++i) {
            call.items.push_back(WideMenuItem{items[i].Flags, textOf(items[i].Text),
                                              items[i].AccelKey});
            if (call.selected < 0 && (items[i].Flags & MIF_SELECTED)) {
                call.selected = static_cast<int>(i);
            }
        }
        if (call.selected < 0) call.selected = 0;
        // The answer's first toggle, if any, is the break key pressed on the chosen item.
        HostAnswer answer = host->nextAnswer();
        call.result = answer.index;
        call.breakCode = -1;
        if (!answer.toggles.empty() && answer.toggles[0] >= 0 &&
            static_cast<size_t>(answer.toggles[0]) < call.breakKeys.size()) {
            call.breakCode = answer.toggles[0];
        }
        if (breakCode) *breakCode = call.breakCode;
        host->record(host->menus, HostCallKind::Menu, call);
        return call.result;
    }

    static intptr_t WINAPI message(const Uuid* pluginId, const Uuid* id, Flags64 flags,
                                   const WCHAR* helpTopic, const WCHAR* const* items,
                                   size_t itemsNumber, intptr_t buttonsNumber) {
        WideHostDouble* host = gServing;
        if (!host) return -1;
        host->idOurs(pluginId);
        WideMessageCall call;
        call.pluginId = idOf(pluginId);
        call.id = idOf(id);
        call.flags = flags;
        call.helpTopic = textOf(helpTopic);
        call.itemsNumber = itemsNumber;
        call.buttonsNumber = buttonsNumber;
        call.lastError = GetLastError();
        if (flags & FMSG_ALLINONE) {
            // Items is one text of lines split by \n; one trailing \n is ignored.
            std::string all = wideToUtf8(reinterpret_cast<const WCHAR*>(items));
            if (!all.empty() && all.back() == '\n') all.pop_back();
            size_t begin = 0;
            while (items) {
                size_t end = all.find('\n', begin);
                HostText line;
                line.null = false;
                line.text = all.substr(begin, end == std::string::npos ? end : end - begin);
                call.lines.push_back(line);
                if (end == std::string::npos) break;
                begin = end + 1;
            }
        } else {
            for (size_t i = 0; items && i < itemsNumber; ++i) call.lines.push_back(textOf(items[i]));
        }
        static const char* const kHostButtons[][3] = {
            {nullptr}, {"OK"}, {"OK", "Cancel"}, {"Abort", "Retry", "Ignore"}, {"Yes", "No"},
            {"Yes", "No", "Cancel"}, {"Retry", "Cancel"}};
        unsigned buttonSet = static_cast<unsigned>((flags >> 16) & 0xF);
        intptr_t buttons = buttonsNumber;
        if (buttonSet >= 1 && buttonSet <= 6) {
            for (const char* name : kHostButtons[buttonSet]) {
                if (name) call.hostButtons.push_back(name);
            }
            buttons = static_cast<intptr_t>(call.hostButtons.size());
        }
        call.shown = (flags & (FMSG_ALLINONE | FMSG_ERRORTYPE)) || itemsNumber >= 2;
        if (!call.shown) {
            call.result = -1;  // nothing shown
        } else if (buttons <= 0) {
            call.result = -1;  // drawn, and the call returns at once
        } else {
            call.result = host->nextAnswer().index;
        }
        host->record(host->messageBoxes, HostCallKind::Message, call);
        return call.result;
    }

    static HANDLE dialogHandle(size_t index) {
        return reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x0D1A0000 + index * 16));
    }

    static HANDLE WINAPI dialogInit(const Uuid* pluginId, const Uuid* id, intptr_t x1,
                                    intptr_t y1, intptr_t x2, intptr_t y2,
                                    const WCHAR* helpTopic, const FarDialogItem* items,
                                    size_t itemsNumber, intptr_t reserved, Flags64 flags,
                                    DialogProcFn dialogProc, void* param) {
        WideHostDouble* host = gServing;
        if (!host) return INVALID_HANDLE_VALUE;
        WideDialog dialog;
        bool ours = host->idOurs(pluginId);
        dialog.pluginId = idOf(pluginId);
        dialog.id = idOf(id);
        dialog.x1 = x1;
        dialog.y1 = y1;
        dialog.x2 = x2;
        dialog.y2 = y2;
        dialog.helpTopic = textOf(helpTopic);
        dialog.flags = flags;
        for (size_t i = 0; items && i < itemsNumber; ++i) {
            const FarDialogItem& item = items[i];
            dialog.items.push_back(WideDialogItem{item.Type, item.X1, item.Y1, item.X2, item.Y2,
                                                  item.Selected, item.Flags, textOf(item.Data)});
            dialog.states.push_back(item.Type == DI_CHECKBOX ? item.Selected : 0);
        }
        bool badPlace = (x1 != -1 && x2 < x1) || (y1 != -1 && y2 < y1) || x2 < 0 || y2 < 0;
        // The host reads Id without a null check; the double refuses it instead.
        dialog.opened = ours && id && items && itemsNumber > 0 && !badPlace;
        host->dialogs.push_back(dialog);
        size_t index = host->dialogs.size() - 1;
        HANDLE handle = dialog.opened ? dialogHandle(index) : INVALID_HANDLE_VALUE;
        WideDialogCall call{WideDialogService::Init, static_cast<int>(index), 0, 0,
                            reinterpret_cast<intptr_t>(handle)};
        host->record(host->dialogCalls, HostCallKind::Dialog, call);
        return handle;
    }

    static intptr_t WINAPI dialogRun(HANDLE handle) {
        WideHostDouble* host = gServing;
        if (!host) return -1;
        int index = -1;
        WideDialog* dialog = host->dialogOf(handle, &index);
        WideDialogCall call{WideDialogService::Run, index, 0, 0, -1};
        if (dialog) {
            HostAnswer answer = host->nextAnswer();
            // The user flips check boxes; disabled ones and other items do not react.
            for (int item : answer.toggles) {
                bool box = item >= 0 && static_cast<size_t>(item) < dialog->items.size() &&
                           dialog->items[item].type == DI_CHECKBOX &&
                           !(dialog->items[item].flags & DIF_DISABLE);
                if (!box) {
                    dialog->refused.push_back(item);
                    continue;
                }
                intptr_t& state = dialog->states[item];
                bool three = dialog->items[item].flags & DIF_3STATE;
                state = three ? (state + 1) % 3 : (state ? 0 : 1);
                dialog->toggled.push_back(item);
            }
            dialog->ran = true;
            dialog->result = answer.index;
            call.result = answer.index;
        }
        host->record(host->dialogCalls, HostCallKind::Dialog, call);
        return call.result;
    }

    static intptr_t WINAPI sendDlgMessage(HANDLE handle, intptr_t message, intptr_t param1,
                                          void* param2) {
        WideHostDouble* host = gServing;
        if (!host) return 0;
        int index = -1;
        WideDialog* dialog = host->dialogOf(handle, &index);
        WideDialogCall call{WideDialogService::Message, index, message, param1, 0};
        bool box = dialog && param1 >= 0 && static_cast<size_t>(param1) < dialog->items.size() &&
                   dialog->items[param1].type == DI_CHECKBOX;
        if (box && message == DM_GETCHECK) {
            call.result = dialog->states[param1];
        } else if (box && message == DM_SETCHECK) {
            call.result = dialog->states[param1];
            dialog->states[param1] = reinterpret_cast<intptr_t>(param2);
        }
        host->record(host->dialogCalls, HostCallKind::Dialog, call);
        return call.result;
    }

    static void WINAPI dialogFree(HANDLE handle) {
        WideHostDouble* host = gServing;
        if (!host) return;
        int index = -1;
        WideDialog* dialog = host->dialogOf(handle, &index);
        if (dialog) dialog->freed = true;
        WideDialogCall call{WideDialogService::Free, index, 0, 0, 0};
        host->record(host->dialogCalls, HostCallKind::Dialog, call);
    }

    static intptr_t WINAPI defDlgProc(HANDLE, intptr_t, intptr_t, void*) { return 0; }

    static intptr_t WINAPI panelControl(HANDLE panel, FILE_CONTROL_COMMANDS command,
                                        intptr_t param1, void* param2) {
        return gServing ? gServing->panelControl(panel, command, param1, param2) : 0;
    }

    static intptr_t WINAPI settingsControl(HANDLE handle, FAR_SETTINGS_CONTROL_COMMANDS command,
                                           intptr_t param1, void* param2) {
        return gServing ? gServing->settingsControl(handle, command, param1, param2) : 0;
    }

    static void standard(const char* function, intptr_t mode, const WCHAR* text,
                         const std::u16string& answer, intptr_t result) {
        if (!gServing) return;
        WideStandardCall call{function, mode, textOf(text), wideToUtf8(answer), result};
        gServing->record(gServing->standardCalls, HostCallKind::Standard, call);
    }

    static BOOL WINAPI copyToClipboard(FARCLIPBOARD_TYPE type, const WCHAR* text) {
        BOOL ok = FALSE;
        size_t length = 0;
        while (text && text[length]) ++length;
        std::u16string given(text ? reinterpret_cast<const char16_t*>(text) : u"", length);
        if (type == FCT_STREAM || type == FCT_COLUMN) {
            ok = text ? hostClipboardSetUnicode(given) : hostClipboardEmpty();
        }
        if (gServing && gServing->cheapPanels_ && text) {
            // A benchmark's result: its length, not its text.
            std::u16string length =
                utf8ToWide(format("%lu units", static_cast<unsigned long>(given.size())));
            standard("CopyToClipboard", type, units(length), std::u16string(), ok);
        } else {
            standard("CopyToClipboard", type, text, std::u16string(), ok);
        }
        return ok;
    }

    static size_t WINAPI pasteFromClipboard(FARCLIPBOARD_TYPE type, WCHAR* buffer, size_t size) {
        std::u16string text;
        size_t result = 0;
        if (type != FCT_ANY && hostClipboardUnicode(&text)) {
            result = text.size() + 1;
            if (buffer && size >= result) copyUnits(buffer, text);
        }
        standard("PasteFromClipboard", type, nullptr, text, static_cast<intptr_t>(result));
        return result;
    }

    static WCHAR* WINAPI quoteSpaceOnly(WCHAR* text) {
        std::u16string given = wideOf(text);
        std::u16string out = given;
        bool quoted = out.size() >= 2 && out.front() == u'"' && out.back() == u'"';
        if (text && out.find(u' ') != std::u16string::npos && !quoted) {
            out = u"\"" + out + u"\"";  // in place: the caller's buffer has the room
            copyUnits(text, out);
        }
        standard("QuoteSpaceOnly", 0, units(given), out, 0);
        return text;
    }

    static const WCHAR* WINAPI pointToName(const WCHAR* path) {
        const WCHAR* name = path;
        for (const WCHAR* at = path; at && *at; ++at) {
            if (*at == '\\' || *at == '/' || (*at == ':' && at == path + 1)) name = at + 1;
        }
        standard("PointToName", 0, path, wideOf(name), 0);
        return name;
    }

    static size_t WINAPI getPathRoot(const WCHAR* path, WCHAR* root, size_t size) {
        std::u16string text = wideOf(path), out;
        if (text.size() >= 2 && text[1] == u':') {
            out = text.substr(0, 2) + u"\\";
        } else if (text.compare(0, 2, u"\\\\") == 0) {
            size_t server = text.find(u'\\', 2);
            size_t share = server == std::u16string::npos ? server : text.find(u'\\', server + 1);
            out = (share == std::u16string::npos ? text : text.substr(0, share)) + u"\\";
        }
        size_t result = out.size() + 1;
        if (root && size >= result) copyUnits(root, out);
        standard("GetPathRoot", 0, path, out, static_cast<intptr_t>(result));
        return result;
    }

    static BOOL WINAPI addEndSlash(WCHAR* path) {
        std::u16string text = wideOf(path);
        if (!path) return FALSE;
        if (text.empty() || (text.back() != u'\\' && text.back() != u'/')) {
            text += u'\\';
            copyUnits(path, text);
        }
        standard("AddEndSlash", 0, path, text, TRUE);
        return TRUE;
    }

    static size_t WINAPI convertPath(CONVERTPATHMODES mode, const WCHAR* source, WCHAR* target,
                                     size_t size) {
        std::u16string text = wideOf(source), out = text;
        // No links on the double's disks: CPM_REAL is CPM_FULL; CPM_NATIVE adds the \\?\ form.
        if (mode == CPM_NATIVE && text.compare(0, 4, u"\\\\?\\") != 0) {
            out = text.compare(0, 2, u"\\\\") == 0 ? u"\\\\?\\UNC\\" + text.substr(2)
                                                     : u"\\\\?\\" + text;
        }
        size_t result = out.size() + 1;
        if (target && size >= result) copyUnits(target, out);
        standard("ConvertPath", mode, source, out, static_cast<intptr_t>(result));
        return result;
    }

    static size_t WINAPI getReparsePointInfo(const WCHAR* source, WCHAR*, size_t) {
        standard("GetReparsePointInfo", 0, source, std::u16string(), 0);
        return 0;  // no reparse points on the double's disks
    }

    static size_t WINAPI getCurrentDirectory(size_t size, WCHAR* buffer) {
        std::u16string folder = gServing ? utf8ToWide(gServing->panel_.curDir) : std::u16string();
        size_t result = folder.size() + 1;
        if (buffer && size >= result) copyUnits(buffer, folder);
        standard("GetCurrentDirectory", 0, nullptr, folder, static_cast<intptr_t>(result));
        return result;
    }

    // ECTL_GETFILENAME and VCTL_GETFILENAME for ID -1, the current window: the name's length
    // with its zero, copied only into a buffer that holds it all; 0 without such a window.
    static intptr_t fileName(bool editor, intptr_t command, intptr_t size, void* buffer) {
        WideHostDouble* host = gServing;
        if (!host) return 0;
        WindowCall call{editor, static_cast<int>(command), size, std::string(), 0};
        const WindowSetup& window = editor ? host->editor_ : host->viewer_;
        const intptr_t wanted = editor ? intptr_t(ECTL_GETFILENAME) : intptr_t(VCTL_GETFILENAME);
        if (command == wanted && window.open) {
            std::u16string name = utf8ToWide(window.fileName);
            call.result = static_cast<intptr_t>(name.size() + 1);
            if (buffer && size > static_cast<intptr_t>(name.size())) {
                copyUnits(static_cast<WCHAR*>(buffer), name);
                call.name = window.fileName;
            }
        }
        host->record(host->windowCalls, HostCallKind::Window, call);
        return call.result;
    }
    static intptr_t WINAPI editorControl(intptr_t, EDITOR_CONTROL_COMMANDS command, intptr_t size,
                                         void* buffer) {
        return fileName(true, command, size, buffer);
    }
    static intptr_t WINAPI viewerControl(intptr_t, VIEWER_CONTROL_COMMANDS command, intptr_t size,
                                         void* buffer) {
        return fileName(false, command, size, buffer);
    }

    static HANDLE WINAPI saveScreen(intptr_t, intptr_t, intptr_t, intptr_t) {
        return reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x5C4EE000));
    }
    static void WINAPI restoreScreen(HANDLE) {}
    static void WINAPI freeScreen(HANDLE) {}
};

// ---- the host -------------------------------------------------------------------------------

WideHostDouble::WideHostDouble(std::unique_ptr<WidePluginModule> module)
    : module_(std::move(module)) {}

WideHostDouble::~WideHostDouble() { unload(); }

bool WideHostDouble::idOurs(const Uuid* id) {
    bool ours = id && sameUuid(*id, global_.Guid);
    if (!ours) ++wrongPluginIds;
    return ours;
}

void WideHostDouble::clearRecords() {
    getMsgs.clear();
    menus.clear();
    messageBoxes.clear();
    dialogs.clear();
    dialogCalls.clear();
    controls.clear();
    settingsCalls.clear();
    standardCalls.clear();
    wrongPluginIds = 0;
    wrongHandles = 0;
    HostMachinery::clearRecords();
}

bool WideHostDouble::load() {
    if (module_->loaded()) return true;
    if (gServing && gServing != this) return false;  // one loaded plug-in at a time
    rejection_.clear();
    if (!module_->load()) {
        rejection_ = module_->error();
        return false;
    }
    const WideEntryPoints& entries = module_->entries();
    GlobalInfo info{};
    info.StructSize = sizeof(info);
    if (entries.getGlobalInfo) entries.getGlobalInfo(&info);
    // The host's checks; a plug-in that fails one is dropped without a word.
    const VersionInfo& v = info.MinFarVersion;
    auto older = [](DWORD a, DWORD b) { return a < b; };
    bool newer = older(kMajor, v.Major) ||
                 (kMajor == v.Major && (older(kMinor, v.Minor) ||
                 (kMinor == v.Minor && (older(kBuild, v.Build) ||
                 (kBuild == v.Build && older(kRevision, v.Revision))))));
    if (!entries.getGlobalInfo) {
        rejection_ = "no GetGlobalInfoW";
    } else if (info.StructSize == 0) {
        rejection_ = "GlobalInfo.StructSize is 0";
    } else if (!info.Title || !info.Title[0]) {
        rejection_ = "no Title";
    } else if (!info.Description || !info.Description[0]) {
        rejection_ = "no Description";
    } else if (!info.Author || !info.Author[0]) {
        rejection_ = "no Author";
    } else if (zeroUuid(info.Guid)) {
        rejection_ = "a zero Guid";
    } else if (newer) {
        // The real host says so in a box of its own.
        rejection_ = format("This plugin requires more recent version of Far: required %lu.%lu.%lu.%lu, "
                            "current %lu.%lu.%lu.%lu",
                            static_cast<unsigned long>(v.Major), static_cast<unsigned long>(v.Minor),
                            static_cast<unsigned long>(v.Build), static_cast<unsigned long>(v.Revision),
                            static_cast<unsigned long>(kMajor), static_cast<unsigned long>(kMinor),
                            static_cast<unsigned long>(kBuild), static_cast<unsigned long>(kRevision));
    } else if (!entries.setStartupInfo) {
        rejection_ = "no SetStartupInfoW";
    }
    if (!rejection_.empty()) {
        module_->unload();
        return false;
    }
    // The texts outlive the module in the double's own copies.
    global_ = info;
    strings_.push_back(wideOf(info.Title));
    global_.Title = units(strings_.back());
    strings_.push_back(wideOf(info.Description));
    global_.Description = units(strings_.back());
    strings_.push_back(wideOf(info.Author));
    global_.Author = units(strings_.back());
    gServing = this;
    clearRecords();
    moduleName_ = module_->moduleName();
    loadLanguage();
    loadHelp();
    sendStartupInfo();
    return true;
}

void WideHostDouble::sendStartupInfo() {
    if (!module_->loaded() || !module_->entries().setStartupInfo) return;
    HostStandardFunctions helpers{};
    helpers.StructSize = fsfSize_ ? fsfSize_ : sizeof(helpers);
    helpers.QuoteSpaceOnly = &Services::quoteSpaceOnly;
    helpers.PointToName = &Services::pointToName;
    helpers.GetPathRoot = &Services::getPathRoot;
    helpers.AddEndSlash = &Services::addEndSlash;
    helpers.CopyToClipboard = &Services::copyToClipboard;
    helpers.PasteFromClipboard = &Services::pasteFromClipboard;
    helpers.ConvertPath = &Services::convertPath;
    helpers.GetReparsePointInfo = &Services::getReparsePointInfo;
    helpers.GetCurrentDirectory = &Services::getCurrentDirectory;
    FarStandardFunctions fsf;  // the same record as the plug-in sees it
    memcpy(&fsf, &helpers, sizeof fsf);
    PluginStartupInfo info{};
    info.StructSize = startupSize_ ? startupSize_ : sizeof(info);
    info.ModuleName = units(moduleName_);
    info.Menu = &Services::menu;
    info.Message = &Services::message;
    info.GetMsg = &Services::getMsg;
    info.PanelControl = &Services::panelControl;
    info.EditorControl = &Services::editorControl;
    info.ViewerControl = &Services::viewerControl;
    info.SaveScreen = &Services::saveScreen;
    info.RestoreScreen = &Services::restoreScreen;
    info.FSF = &fsf;
    info.DialogInit = &Services::dialogInit;
    info.DialogRun = &Services::dialogRun;
    info.DialogFree = &Services::dialogFree;
    info.SendDlgMessage = &Services::sendDlgMessage;
    info.DefDlgProc = &Services::defDlgProc;
    info.SettingsControl = &Services::settingsControl;
    info.FreeScreen = &Services::freeScreen;
    if (startupEdit_) startupEdit_(info, fsf);
    // Blocks of exactly the sizes handed over, gone when the call returns.
    std::vector<unsigned char> fsfBlock(fsfSize_ ? fsfSize_ : sizeof(fsf));
    memcpy(fsfBlock.data(), &fsf, std::min(fsfBlock.size(), sizeof(fsf)));
    if (info.FSF == &fsf) info.FSF = reinterpret_cast<const FarStandardFunctions*>(fsfBlock.data());
    std::vector<unsigned char> block(startupSize_ ? startupSize_ : sizeof(info));
    memcpy(block.data(), &info, std::min(block.size(), sizeof(info)));
    module_->entries().setStartupInfo(reinterpret_cast<const PluginStartupInfo*>(block.data()));
}

WidePluginInfoCall WideHostDouble::getPluginInfo(unsigned char fill) {
    WidePluginInfoCall call;
    memset(&call.record, fill, sizeof(call.record));
    call.record.StructSize = sizeof(call.record);
    if (!module_->loaded() || !module_->entries().getPluginInfo) return call;
    module_->entries().getPluginInfo(&call.record);
    auto items = [](const PluginMenuItem& menu) {
        std::vector<WidePluginInfoCall::Item> out;
        for (size_t i = 0; menu.Strings && i < menu.Count; ++i) {
            WidePluginInfoCall::Item item{};
            if (menu.Guids) item.guid = menu.Guids[i];
            item.text = menu.Strings[i] ? wideToUtf8(menu.Strings[i]) : "(null)";
            out.push_back(item);
        }
        return out;
    };
    call.pluginMenu = items(call.record.PluginMenu);
    call.configMenu = items(call.record.PluginConfig);
    call.diskMenu = items(call.record.DiskMenu);
    return call;
}

HANDLE WideHostDouble::open(const Uuid* item, int openFrom, intptr_t data) {
    if (!module_->loaded() || !module_->entries().open) return nullptr;
    OpenInfo info{};
    info.StructSize = sizeof(info);
    info.OpenFrom = static_cast<OPENFROM>(openFrom);
    info.Guid = item;
    info.Data = data;
    return module_->entries().open(&info);
}

HANDLE WideHostDouble::commandLineCall(const std::u16string& text) {
    commandLineWide.clear();  // the host empties its line before it calls the plug-in
    commandLine.clear();
    std::u16string copy = text;  // gone when the call returns
    OpenCommandLineInfo line{};
    line.StructSize = sizeof line;
    line.CommandLine = units(copy);
    static const Uuid farGuid{};
    return open(&farGuid, OPEN_COMMANDLINE, reinterpret_cast<intptr_t>(&line));
}

WideHostDouble::MacroAnswer WideHostDouble::callFromMacro(const std::vector<FarMacroValue>& values) {
    MacroAnswer answer;
    std::vector<FarMacroValue> copy = values;
    OpenMacroInfo macro{};
    macro.StructSize = sizeof macro;
    macro.Count = copy.size();
    macro.Values = copy.empty() ? nullptr : copy.data();
    HANDLE handle = open(nullptr, OPEN_FROMMACRO, reinterpret_cast<intptr_t>(&macro));
    if (!handle) return answer;
    FarMacroCall* call = static_cast<FarMacroCall*>(handle);
    answer.answered = call->StructSize >= sizeof(FarMacroCall);
    answer.aligned = reinterpret_cast<uintptr_t>(call->Values) % alignof(FarMacroValue) == 0;
    for (size_t i = 0; answer.answered && i < call->Count; ++i) {
        answer.integers.push_back(call->Values[i].Type == FMVT_INTEGER ? call->Values[i].Value.Integer
                                                                      : 0);
        answer.types.push_back(call->Values[i].Type);
        answer.strings.push_back(call->Values[i].Type == FMVT_STRING && call->Values[i].Value.String
                                     ? wideToUtf8(call->Values[i].Value.String)
                                     : std::string());
    }
    if (call->Callback) {
        call->Callback(call->CallbackData, call->Values, call->Count);
        answer.callbackCalled = true;
    }
    return answer;
}

intptr_t WideHostDouble::configure(const Uuid* item) {
    if (!module_->loaded() || !module_->entries().configure) return 0;
    ConfigureInfo info{};
    info.StructSize = sizeof(info);
    info.Guid = item;
    return module_->entries().configure(&info);
}

void WideHostDouble::exitFar() {
    if (!module_->loaded() || !module_->entries().exitFar) return;
    ExitInfo info{};
    info.StructSize = sizeof(info);
    module_->entries().exitFar(&info);
}

void WideHostDouble::unload() {
    if (module_->loaded()) module_->unload();
    if (gServing == this) gServing = nullptr;
}

std::string WideHostDouble::moduleFolder() const { return wideModuleFolder(moduleName_); }

void WideHostDouble::languageLoaded() {
    earlierWide_.push_back(std::move(wideMessages_));
    wideMessages_.clear();
    if (ownMessages_) {
        for (const std::string& message : messages_) wideMessages_.push_back(utf8ToWide(message));
        return;
    }
    std::string name;
    if (languageFile_.empty() || !readLanguageFileWide(languageFile_, &wideMessages_, &name)) return;
    messages_.clear();
    for (const std::u16string& message : wideMessages_) messages_.push_back(wideToUtf8(message));
}

// ---- panels ---------------------------------------------------------------------------------

bool WideHostDouble::panelFault(WideControlCall& call, void* param2) {
    for (const WidePanelFault& fault : panelFaults_) {
        if (fault.command != call.command) continue;
        if (fault.sizingOnly && param2) continue;
        call.faulted = true;
        call.result = fault.answer;
        return true;
    }
    return false;
}

const WideHostDouble::HeldPanel& WideHostDouble::heldPanel() {
    if (!cheapPanels_ || !panelBuilt_) {
        held_.layout = layOutPanel();
        held_.names.clear();
        held_.names.reserve(held_.layout.items.size());
        for (const PanelEntry& entry : held_.layout.items)
            held_.names.push_back(utf8ToWide(entry.name));
        panelBuilt_ = true;
    }
    return held_;
}

namespace {

// The item a request names, in the layout's order (items.size(): none). With the cursor on ".."
// and nothing selected, index 0 of the selection still answers "..".
size_t requestedItem(int command, intptr_t param1, const PanelLayout& layout) {
    if (command == FCTL_GETPANELITEM) {
        return param1 >= 0 ? static_cast<size_t>(param1) : layout.items.size();
    }
    if (command == FCTL_GETCURRENTPANELITEM) return layout.current;
    if (param1 >= 0 && static_cast<size_t>(param1) < layout.selected.size()) {
        return layout.selected[param1];
    }
    return param1 == 0 && layout.selected.empty() ? layout.current : layout.items.size();
}

}  // namespace

intptr_t WideHostDouble::panelItem(WideControlCall* call, size_t index, void* param2) {
    const HeldPanel& held = held_;  // as panelControl found it
    const PanelLayout& layout = held.layout;
    if (index >= layout.items.size()) return 0;
    const PanelEntry& entry = layout.items[index];
    auto shortName = alternateNames_.find(entry.name);
    const std::u16string& name = held.names[index];
    std::u16string alternate =
        shortName == alternateNames_.end() ? std::u16string() : utf8ToWide(shortName->second);
    // The record, then its name, then the 8.3 name where there is one, in one block.
    size_t nameBytes = (name.size() + 1) * sizeof(WCHAR);
    size_t alternateBytes = alternate.empty() ? 0 : (alternate.size() + 1) * sizeof(WCHAR);
    size_t needed = sizeof(PluginPanelItem) + nameBytes + alternateBytes;
    if (!param2) return static_cast<intptr_t>(needed);
    FarGetPluginPanelItem* request = static_cast<FarGetPluginPanelItem*>(param2);
    if (request->StructSize < sizeof(FarGetPluginPanelItem)) return 0;
    if (!request->Item || request->Size < needed) return static_cast<intptr_t>(needed);
    unsigned char* block = reinterpret_cast<unsigned char*>(request->Item);
    memset(block, 0, needed);
    PluginPanelItem* item = request->Item;
    WCHAR* nameAt = reinterpret_cast<WCHAR*>(block + sizeof(PluginPanelItem));
    copyUnits(nameAt, name);
    item->FileName = nameAt;
    item->AlternateFileName = nameAt + name.size();  // "" where the name is its own 8.3 name
    if (!alternate.empty()) {
        WCHAR* alternateAt = reinterpret_cast<WCHAR*>(block + sizeof(PluginPanelItem) + nameBytes);
        copyUnits(alternateAt, alternate);
        item->AlternateFileName = alternateAt;
    }
    bool parent = panel_.parentEntry && index == 0;
    item->Flags = (entry.selected ? Flags64(PPIF_SELECTED) : 0) | (parent ? Flags64(PPIF_PARENT) : 0);
    item->FileAttributes = entry.attributes;
    item->NumberOfLinks = 1;
    if (!call) return static_cast<intptr_t>(needed);
    call->filled = true;
    call->written = format("item %s flags=0x%llX attributes=0x%lX size=%lu",
                           quote(entry.name).c_str(), static_cast<unsigned long long>(item->Flags),
                           static_cast<unsigned long>(entry.attributes),
                           static_cast<unsigned long>(needed));
    return static_cast<intptr_t>(needed);
}

intptr_t WideHostDouble::panelControl(HANDLE panel, int command, intptr_t param1, void* param2) {
    bool itemRequest = command == FCTL_GETPANELITEM || command == FCTL_GETSELECTEDPANELITEM ||
                       command == FCTL_GETCURRENTPANELITEM;
    if (cheapPanels_ && itemRequest && panelFaults_.empty() &&
        (panel == nullptr || panel == panelActive())) {
        return panelItem(nullptr, requestedItem(command, param1, heldPanel().layout), param2);
    }
    WideControlCall call{panel, command, param1, param2 == nullptr, HostText(), false,
                         std::string(), false, 0};
    bool active = panel == nullptr || panel == panelActive();
    if (!active) {
        ++wrongHandles;  // the double describes the active panel alone
    } else if (!panelFault(call, param2)) {
        const PanelLayout& layout = heldPanel().layout;
        switch (command) {
        case FCTL_GETPANELINFO: {
            PanelInfo* info = static_cast<PanelInfo*>(param2);
            if (!info || info->StructSize < sizeof(PanelInfo)) break;
            size_t size = info->StructSize;
            memset(info, 0, sizeof(PanelInfo));
            info->StructSize = size;
            info->Flags = widePanelFlags();
            info->ItemsNumber = layout.items.size();
            info->SelectedItemsNumber = layout.selected.size();
            info->PanelRect = Rect{40, 1, 79, 22};
            info->CurrentItem = layout.current;
            info->PanelType = static_cast<PANELINFOTYPE>(panel_.panelType);
            call.filled = true;
            call.written = format("PanelInfo items=%lu selected=%lu current=%lu type=%d",
                                  static_cast<unsigned long>(info->ItemsNumber),
                                  static_cast<unsigned long>(info->SelectedItemsNumber),
                                  static_cast<unsigned long>(info->CurrentItem), info->PanelType);
            call.result = 1;
            break;
        }
        case FCTL_GETPANELDIRECTORY: {
            std::u16string folder = utf8ToWide(panel_.curDir);
            // The record, then Name, Param and File, each with its terminator.
            size_t needed = sizeof(FarPanelDirectory) + (folder.size() + 3) * sizeof(WCHAR);
            call.result = static_cast<intptr_t>(needed);
            FarPanelDirectory* dir = static_cast<FarPanelDirectory*>(param2);
            if (!dir || param1 < static_cast<intptr_t>(needed) ||
                dir->StructSize < sizeof(FarPanelDirectory)) {
                break;
            }
            WCHAR* name = reinterpret_cast<WCHAR*>(reinterpret_cast<unsigned char*>(dir) +
                                                   sizeof(FarPanelDirectory));
            copyUnits(name, folder);
            name[folder.size() + 1] = 0;
            name[folder.size() + 2] = 0;
            dir->Name = name;
            dir->Param = name + folder.size() + 1;
            dir->File = name + folder.size() + 2;
            dir->PluginId = Uuid{};
            call.filled = true;
            call.written = "directory " + quote(panel_.curDir);
            break;
        }
        case FCTL_GETPANELITEM:
        case FCTL_GETSELECTEDPANELITEM:
        case FCTL_GETCURRENTPANELITEM:
            call.result = panelItem(&call, requestedItem(command, param1, layout), param2);
            break;
        case FCTL_SETCMDLINE:
        case FCTL_INSERTCMDLINE:
            call.text = textOf(static_cast<const WCHAR*>(param2));
            call.result = editCommandLine(command, static_cast<const WCHAR*>(param2));
            break;
        case FCTL_SETCMDLINEPOS:
            if (param1 >= 0) commandLineCursor = std::min(static_cast<size_t>(param1), commandLineWide.size());
            call.result = 1;
            break;
        case FCTL_GETCMDLINE: {
            call.result = static_cast<intptr_t>(commandLineWide.size() + 1);
            WCHAR* buffer = static_cast<WCHAR*>(param2);
            if (buffer && param1 > 0) {
                size_t n = std::min(commandLineWide.size(), static_cast<size_t>(param1) - 1);
                memcpy(buffer, commandLineWide.data(), n * sizeof(WCHAR));
                buffer[n] = 0;
                call.filled = true;
                call.written = wideToUtf8(commandLineWide.substr(0, n));
            }
            break;
        }
        default:
            break;
        }
    }
    record(controls, HostCallKind::Control, call);
    return call.result;
}

// ---- panels of other kinds and the command line -----------------------------------------

Flags64 WideHostDouble::widePanelFlags() const {
    // FOCUS | VISIBLE | SHOWHIDDEN | HIGHLIGHT | REALNAMES | DIRECTORIESFIRST, as seen on the
    // active right panel; PLUGIN on a plug-in's, REALNAMES there only where its owner declares it.
    Flags64 flags = 0x3123;
    if (panel_.plugin) flags |= PFLAGS_PLUGIN;
    if (panel_.plugin && !panel_.realNames) flags &= ~Flags64(PFLAGS_REALNAMES);
    return flags;
}

// FCTL_SETCMDLINE replaces the line and puts the cursor at its end; FCTL_INSERTCMDLINE puts the
// text in at the cursor, verbatim, and the cursor after it.
intptr_t WideHostDouble::editCommandLine(int command, const WCHAR* text) {
    if (!text || refuseCommandLine) return 0;
    std::u16string units = wideOf(text);
    if (command == FCTL_SETCMDLINE) {
        commandLineWide = units;
        commandLineCursor = units.size();
    } else {
        size_t at = std::min(commandLineCursor, commandLineWide.size());
        commandLineWide.insert(at, units);
        commandLineCursor = at + units.size();
    }
    commandLine = wideToUtf8(commandLineWide);
    commandLineSet = true;
    return 1;
}

void WideHostDouble::typeCommandLine(const std::string& text, size_t cursor) {
    commandLineWide = utf8ToWide(text);
    commandLine = text;
    commandLineCursor = cursor == std::string::npos
                            ? commandLineWide.size()
                            : std::min(utf8ToWide(text.substr(0, cursor)).size(), commandLineWide.size());
}

// ---- settings -------------------------------------------------------------------------------

WideSettingsKey& WideHostDouble::settings(const Uuid& plugin, intptr_t location) {
    return store_[uuidText(plugin) + (location == PSL_LOCAL ? "|local" : "|roaming")];
}

const WideSetting* WideHostDouble::setting(const Uuid& plugin, const std::string& name,
                                           const std::string& path, intptr_t location) {
    const WideSettingsKey* key = &settings(plugin, location);
    size_t begin = 0;
    while (begin < path.size()) {
        size_t end = path.find('\\', begin);
        if (end == std::string::npos) end = path.size();
        auto found = key->subkeys.find(utf8ToWide(path.substr(begin, end - begin)));
        if (found == key->subkeys.end()) return nullptr;
        key = &found->second;
        begin = end + 1;
    }
    auto value = key->values.find(utf8ToWide(name));
    return value == key->values.end() ? nullptr : &value->second;
}

intptr_t WideHostDouble::settingsControl(HANDLE handle, int command, intptr_t param1,
                                         void* param2) {
    WideSettingsCall call{handle, command, param1, 0, HostText(), 0, std::string(), 0};
    SettingsHandle* open = nullptr;
    for (auto& owned : settingsHandles_) {
        if (owned.get() == handle && !owned->freed) open = owned.get();
    }
    if (command != SCTL_CREATE && !open) ++wrongHandles;
    if (command == settingsFaultCommand_ && settingsFaultCountdown_ > 0 &&
        --settingsFaultCountdown_ == 0) {
        record(settingsCalls, HostCallKind::Settings, call);
        return 0;
    }
    switch (command) {
    case SCTL_CREATE: {
        FarSettingsCreate* create = static_cast<FarSettingsCreate*>(param2);
        if (!create || create->StructSize < sizeof(FarSettingsCreate)) break;
        if (param1 != PSL_ROAMING && param1 != PSL_LOCAL) break;
        bool hostOwn = zeroUuid(create->Guid);  // the host's own settings, read-only here
        if (!hostOwn && !sameUuid(create->Guid, global_.Guid)) break;
        call.value = uuidText(create->Guid);
        std::unique_ptr<SettingsHandle> made(new SettingsHandle);
        made->readOnly = hostOwn;
        made->storeKey = uuidText(create->Guid) + (param1 == PSL_LOCAL ? "|local" : "|roaming");
        made->work = store_[made->storeKey];
        create->Handle = made.get();
        call.handle = made.get();
        settingsHandles_.push_back(std::move(made));
        call.result = 1;
        break;
    }
    case SCTL_FREE:
        if (!open) break;
        if (!open->readOnly) store_[open->storeKey] = open->work;
        open->freed = true;
        call.result = 1;
        break;
    case SCTL_SET:
    case SCTL_GET: {
        FarSettingsItem* item = static_cast<FarSettingsItem*>(param2);
        if (!open || !item || item->StructSize < sizeof(FarSettingsItem)) break;
        call.root = item->Root;
        call.name = textOf(item->Name);
        call.type = item->Type;
        WideSettingsKey* key = open->key(item->Root);
        if (!key || !item->Name) break;
        std::u16string name = wideOf(item->Name);
        if (command == SCTL_SET) {
            if (open->readOnly) break;
            WideSetting value;
            value.type = item->Type;
            if (item->Type == FST_QWORD) {
                value.number = item->Number;
                call.value = format("%llu", item->Number);
            } else if (item->Type == FST_STRING) {
                value.text = wideOf(item->String);
                call.value = wideToUtf8(value.text);
            } else if (item->Type == FST_DATA) {
                const char* bytes = static_cast<const char*>(item->Data.Data);
                value.data.assign(bytes ? bytes : "", bytes ? item->Data.Size : 0);
                call.value = quote(value.data);
            } else {
                break;
            }
            key->values[name] = value;
            call.result = 1;
            break;
        }
        auto found = key->values.find(name);
        if (found == key->values.end() || found->second.type != item->Type) break;
        const WideSetting& value = found->second;
        if (value.type == FST_QWORD) {
            item->Number = value.number;
            call.value = format("%llu", value.number);
        } else if (value.type == FST_STRING) {
            open->strings.push_back(value.text);
            item->String = units(open->strings.back());
            call.value = wideToUtf8(value.text);
        } else {
            open->data.push_back(value.data);
            item->Data.Size = value.data.size();
            item->Data.Data = open->data.back().data();
            call.value = quote(value.data);
        }
        call.result = 1;
        break;
    }
    case SCTL_ENUM: {
        FarSettingsEnum* list = static_cast<FarSettingsEnum*>(param2);
        if (!open || !list || list->StructSize < sizeof(FarSettingsEnum)) break;
        call.root = list->Root;
        WideSettingsKey* key = open->key(list->Root);
        if (!key) break;
        std::vector<FarSettingsName> names;
        for (const auto& subkey : key->subkeys) {
            open->strings.push_back(subkey.first);
            names.push_back(FarSettingsName{units(open->strings.back()), FST_SUBKEY});
        }
        for (const auto& value : key->values) {
            open->strings.push_back(value.first);
            names.push_back(FarSettingsName{units(open->strings.back()),
                                            static_cast<FARSETTINGSTYPES>(value.second.type)});
        }
        open->names.push_back(names);
        list->Count = names.size();
        list->Items = open->names.back().empty() ? nullptr : open->names.back().data();
        call.value = format("%lu names", static_cast<unsigned long>(names.size()));
        call.result = 1;
        break;
    }
    case SCTL_DELETE:
    case SCTL_CREATESUBKEY:
    case SCTL_OPENSUBKEY: {
        FarSettingsValue* value = static_cast<FarSettingsValue*>(param2);
        if (!open || !value || value->StructSize < sizeof(FarSettingsValue)) break;
        call.root = value->Root;
        call.name = textOf(value->Value);
        WideSettingsKey* key = open->key(value->Root);
        if (!key || !value->Value) break;
        std::u16string name = wideOf(value->Value);
        if (command == SCTL_DELETE) {
            if (open->readOnly) break;
            call.result = (key->values.erase(name) + key->subkeys.erase(name)) ? 1 : 0;
            break;
        }
        if (name.empty() || name.find(u'\\') != std::u16string::npos) break;
        bool exists = key->subkeys.count(name) != 0;
        if (command == SCTL_OPENSUBKEY ? !exists : open->readOnly) break;
        key->subkeys[name];
        std::vector<std::u16string> path = open->roots[value->Root];
        path.push_back(name);
        open->roots.push_back(path);
        call.result = static_cast<intptr_t>(open->roots.size() - 1);
        break;
    }
    default:
        break;
    }
    record(settingsCalls, HostCallKind::Settings, call);
    return call.result;
}

WideDialog* WideHostDouble::dialogOf(HANDLE handle, int* index) {
    intptr_t value = reinterpret_cast<intptr_t>(handle) - 0x0D1A0000;
    *index = -1;
    if (value >= 0 && value % 16 == 0 && static_cast<size_t>(value / 16) < dialogs.size()) {
        WideDialog& dialog = dialogs[value / 16];
        if (dialog.opened && !dialog.freed) {
            *index = static_cast<int>(value / 16);
            return &dialog;
        }
    }
    ++wrongHandles;
    return nullptr;
}

// ---- texts ----------------------------------------------------------------------------------

std::string WideHostDouble::describe(const WideMenuCall& call) {
    std::string text = format("MenuW(flags=0x%llX title=%s bottom=%s help=%s breakKeys=%lu "
                              "items=%lu selected=%d) -> %ld breakCode=%ld",
                              static_cast<unsigned long long>(call.flags), shown(call.title).c_str(),
                              shown(call.bottom).c_str(), shown(call.helpTopic).c_str(),
                              static_cast<unsigned long>(call.breakKeys.size()),
                              static_cast<unsigned long>(call.itemsNumber), call.selected,
                              static_cast<long>(call.result), static_cast<long>(call.breakCode));
    for (size_t i = 0; i < call.items.size(); ++i) {
        text += format("\n  [%d] %s flags=0x%llX", static_cast<int>(i),
                       shown(call.items[i].text).c_str(),
                       static_cast<unsigned long long>(call.items[i].flags));
    }
    return text;
}

std::string WideHostDouble::describe(const WideMessageCall& call) {
    std::string text = format("MessageW(flags=0x%llX help=%s items=%lu buttons=%ld) -> %ld",
                              static_cast<unsigned long long>(call.flags),
                              shown(call.helpTopic).c_str(),
                              static_cast<unsigned long>(call.itemsNumber),
                              static_cast<long>(call.buttonsNumber), static_cast<long>(call.result));
    for (const HostText& line : call.lines) text += "\n  " + shown(line);
    for (const std::string& button : call.hostButtons) text += "\n  host button " + button;
    return text;
}

std::string WideHostDouble::describe(const WideControlCall& call) {
    std::string text = format("PanelControl(command=%d param1=%ld param2=%s) -> %ld%s",
                              call.command, static_cast<long>(call.param1),
                              call.param2Null ? "null" : "set", static_cast<long>(call.result),
                              call.faulted ? " (fault)" : "");
    if (!call.text.null) text += " text=" + shown(call.text);
    if (call.filled) text += "\n  " + call.written;
    return text;
}

std::string WideHostDouble::describe(const HostCallRef& ref) const {
    switch (ref.kind) {
    case HostCallKind::Menu: return describe(menus[ref.index]);
    case HostCallKind::Message: return describe(messageBoxes[ref.index]);
    case HostCallKind::Control: return describe(controls[ref.index]);
    case HostCallKind::Window: return describeWindowCall(windowCalls[ref.index]);
    case HostCallKind::Settings: {
        const WideSettingsCall& call = settingsCalls[ref.index];
        return format("SettingsControl(command=%d param1=%ld root=%lu name=%s value=%s) -> %ld",
                      call.command, static_cast<long>(call.param1),
                      static_cast<unsigned long>(call.root), shown(call.name).c_str(),
                      quote(call.value).c_str(), static_cast<long>(call.result));
    }
    case HostCallKind::Standard: {
        const WideStandardCall& call = standardCalls[ref.index];
        return format("%s(%ld, %s) -> %ld %s", call.function.c_str(),
                      static_cast<long>(call.mode), shown(call.text).c_str(),
                      static_cast<long>(call.result), quote(call.answer).c_str());
    }
    case HostCallKind::Dialog: {
        const WideDialogCall& call = dialogCalls[ref.index];
        static const char* const kNames[] = {"DialogInit", "DialogRun", "SendDlgMessage",
                                             "DialogFree"};
        return format("%s(dialog=%d message=%ld param1=%ld) -> %ld",
                      kNames[static_cast<int>(call.service)], call.dialog,
                      static_cast<long>(call.message), static_cast<long>(call.param1),
                      static_cast<long>(call.result));
    }
    default: return std::string();
    }
}
