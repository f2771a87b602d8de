#include "plugin/settings.h"

#include "core/reg_key.h"

namespace {

const char kSettingsSuffix[] = "\\Ravelin";

}  // namespace

const OptionField kOptionFields[8] = {
    {"isHidden", &Settings::allowHidden, 0},   {"isSystem", &Settings::allowSpecial, 0},
    {"isFirstMatch", &Settings::isFirstMatch, 0}, {"enumXML", &Settings::enumXML, 1},
    {"enumNet", &Settings::enumNet, 1},     {"enumReg", &Settings::enumReg, 0},
    {"useAdminShare", &Settings::useAdminShare, 0}, {"useDnsName", &Settings::useDnsName, 0},
};

void readSettings(Settings& settings, const char* rootKey, DWORD platform) {
    RegKey key(rootKey ? rootKey : "", kSettingsSuffix);
    for (const OptionField& option : kOptionFields)
        settings.*option.flag =
            key.readDword("", option.name, option.defaultValue, HKEY_CURRENT_USER) != 0 ? 1 : 0;
    // The network listing and the DNS name exist only on the NT family.
    if (platform != VER_PLATFORM_WIN32_NT) settings.enumNet = settings.useDnsName = 0;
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

bool readSettingsKey(Settings& settings, const char* rootKey) {
    // No option is ever stored as this value: it stands for one that is missing.
    const DWORD kMissing = 0xFFFFFFFFu;
    RegKey key(rootKey ? rootKey : "", kSettingsSuffix);
    bool any = false;
    for (const OptionField& option : kOptionFields) {
        DWORD value = key.readDword("", option.name, kMissing, HKEY_CURRENT_USER);
        if (value == kMissing) continue;
        settings.*option.flag = value != 0 ? 1 : 0;
        any = true;
    }
    return any;
}
