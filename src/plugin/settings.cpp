#include "plugin/settings.h"

#include "core/reg_key.h"

namespace {

const char kSettingsSuffix[] = "\\Ravelin";

}  // namespace

SharedString settingsKeyPath(const char* rootKey) {
    // With the closing backslash the key's open puts after a path and an empty subkey.
    return SharedString::concat(rootKey ? rootKey : "", "\\Ravelin\\");
}

void readSettings(Settings& settings, const SharedString& keyPath, DWORD platform) {
    const RegKey key(keyPath);
    // One open for all eight: a key that is not there gives every default.
    UniqueRegKey open = key.open(HKEY_CURRENT_USER, nullptr);
    for (const OptionField& option : kOptionFields) {
        DWORD value = open ? RegKey::readDword(open.get(), option.name, option.defaultValue)
                           : option.defaultValue;
        settings.*option.flag = value != 0 ? 1 : 0;
    }
    dropNtOnlyOptions(settings, platform);
}

void writeSettings(const Settings& settings, const char* rootKey) {
    RegKey key(rootKey ? rootKey : "", kSettingsSuffix);
    // One key for all eight: nothing is allocated between the first value and the last, so
    // running out of memory stores none of them rather than some.
    UniqueRegKey open = key.create(HKEY_CURRENT_USER, "");
    if (!open) return;
    for (const OptionField& option : kOptionFields)
        RegKey::writeDword(open.get(), option.name, settings.*option.flag ? 1 : 0);
}
