// The real machine's clipboard, registry and share listing for the host double.
#include "host_machinery.h"

#include "core/owners.h"

namespace {

bool openClipboard() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(20);
    }
    return false;
}

// A text format's block up to its terminator, in units of its width.
template <class Unit>
bool readClipboard(UINT format, std::basic_string<Unit>* text) {
    text->clear();
    if (!openClipboard()) return false;
    bool ok = false;
    if (HANDLE data = GetClipboardData(format)) {
        if (const Unit* units = static_cast<const Unit*>(GlobalLock(data))) {
            SIZE_T size = GlobalSize(data) / sizeof(Unit);
            size_t n = 0;
            while (n < size && units[n]) ++n;
            text->assign(units, n);
            GlobalUnlock(data);
            ok = true;
        }
    }
    CloseClipboard();
    return ok;
}

}  // namespace

bool hostClipboardText(UINT format, std::string* bytes) { return readClipboard(format, bytes); }

bool hostClipboardUnicode(std::u16string* text) { return readClipboard(CF_UNICODETEXT, text); }

bool hostClipboardEmpty() {
    if (!openClipboard()) return false;
    bool ok = EmptyClipboard() != 0;
    CloseClipboard();
    return ok;
}

bool hostClipboardSet(UINT format, const std::string& bytes) {
    if (!openClipboard()) return false;
    EmptyClipboard();
    bool ok = false;
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size() + 1));
    if (char* target = block ? static_cast<char*>(GlobalLock(block.get())) : nullptr) {
        memcpy(target, bytes.data(), bytes.size());
        target[bytes.size()] = 0;
        GlobalUnlock(block.get());
        // The clipboard owns the block from now on; a refused one is freed by its owner.
        ok = SetClipboardData(format, block.get()) != nullptr;
        if (ok) block.release();
    }
    CloseClipboard();
    return ok;
}

bool hostClipboardSetUnicode(const std::u16string& text) {
    if (!openClipboard()) return false;
    EmptyClipboard();
    bool ok = false;
    SIZE_T size = (text.size() + 1) * sizeof(WCHAR);
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size));
    if (char* target = block ? static_cast<char*>(GlobalLock(block.get())) : nullptr) {
        memcpy(target, text.data(), text.size() * sizeof(WCHAR));
        memset(target + text.size() * sizeof(WCHAR), 0, sizeof(WCHAR));
        GlobalUnlock(block.get());
        // The clipboard owns the block from now on; a refused one is freed by its owner.
        ok = SetClipboardData(CF_UNICODETEXT, block.get()) != nullptr;
        if (ok) block.release();
    }
    CloseClipboard();
    return ok;
}

void clearStoredOptions(const std::string& rootKey) {
    RegDeleteKeyA(HKEY_CURRENT_USER, (rootKey + "\\Ravelin").c_str());
}

bool hostUseShareScript(const std::string& path) {
    // Read by our netapi32.dll double at its first listing call.
    return SetEnvironmentVariableA("RAVELIN_NETAPI_SHARES", path.c_str()) != 0;
}
