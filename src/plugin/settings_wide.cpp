// The ANSI plug-in's stored options, read by the Unicode DLL through the W calls.
#include "plugin/settings.h"

#include "core/reg_key.h"
#include "core/road.h"

bool readSettingsKey(Settings& settings, const WCHAR* rootKey) {
    // No option is ever stored as this value: it stands for one that is missing.
    const DWORD kMissing = 0xFFFFFFFFu;
    const WideString none;
    WideRegKey key(rootKey ? rootKey : none.data(), Road<WCHAR>::ascii("\\Ravelin").data());
    bool any = false;
    for (const OptionField& option : kOptionFields) {
        DWORD value = key.readDword(none.data(), Road<WCHAR>::ascii(option.name).data(), kMissing,
                                    HKEY_CURRENT_USER);
        if (value == kMissing) continue;
        settings.*option.flag = value != 0 ? 1 : 0;
        any = true;
    }
    return any;
}
