// The ANSI plug-in's stored options, read by the Unicode DLL through the W calls.
#include "plugin/settings.h"

#include "core/reg_key.h"
#include "core/text_road.h"

bool readSettingsKey(Settings& settings, const char* rootKey) {
    // No option is ever stored as this value: it stands for one that is missing.
    const DWORD kMissing = 0xFFFFFFFFu;
    const WideString none;
    WideRegKey key(asciiText<WCHAR>(rootKey ? rootKey : "").data(),
                   asciiText<WCHAR>("\\Ravelin").data());
    UniqueRegKey open = key.open(HKEY_CURRENT_USER, none.data());
    if (!open) return false;
    bool any = false;
    for (const OptionField& option : kOptionFields) {
        DWORD value =
            WideRegKey::readDword(open.get(), asciiText<WCHAR>(option.name).data(), kMissing);
        if (value == kMissing) continue;
        settings.*option.flag = value != 0 ? 1 : 0;
        any = true;
    }
    return any;
}
