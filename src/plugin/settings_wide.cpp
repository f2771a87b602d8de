// The ANSI plug-in's stored options, read by the Unicode DLL through the W calls.
#include "plugin/settings.h"

#include "core/reg_key.h"
#include "core/road.h"

WideString settingsKeyPath(const WCHAR* rootKey) {
    // With the closing backslash the key's open puts after a path and an empty subkey.
    static const WCHAR kNone[] = {0};
    return WideString::concat(rootKey ? rootKey : kNone, Road<WCHAR>::ascii("\\Ravelin\\").data());
}

bool readSettingsKey(Settings& settings, const WideString& keyPath, const WideString* names) {
    // No option is ever stored as this value: it stands for one that is missing.
    const DWORD kMissing = 0xFFFFFFFFu;
    const WideRegKey key(keyPath);
    UniqueRegKey open = key.open(HKEY_CURRENT_USER, nullptr);
    if (!open) return false;
    bool any = false;
    for (size_t i = 0; i < sizeof kOptionFields / sizeof kOptionFields[0]; ++i) {
        const OptionField& option = kOptionFields[i];
        DWORD value = WideRegKey::readDword(open.get(), names[i].data(), kMissing);
        if (value == kMissing) continue;
        settings.*option.flag = value != 0 ? 1 : 0;
        any = true;
    }
    return any;
}
