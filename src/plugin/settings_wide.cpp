// The ANSI plug-in's stored options, read by the Unicode DLL through the W calls.
#include "plugin/settings.h"

#include "core/reg_key.h"
#include "core/road.h"

bool readSettingsKey(Settings& settings, const WCHAR* rootKey) {
    // No option is ever stored as this value: it stands for one that is missing.
    const DWORD kMissing = 0xFFFFFFFFu;
    const WideString none;
    WideRegKey key(rootKey ? rootKey : none.data(), Road<WCHAR>::ascii("\\Ravelin").data());
    UniqueRegKey open = key.open(HKEY_CURRENT_USER, none.data());
    if (!open) return false;
    bool any = false;
    for (const OptionField& option : kOptionFields) {
        DWORD value =
            WideRegKey::readDword(open.get(), Road<WCHAR>::ascii(option.name).data(), kMissing);
        if (value == kMissing) continue;
        settings.*option.flag = value != 0 ? 1 : 0;
        any = true;
    }
    return any;
}
