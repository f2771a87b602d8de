#include "plugin/settings.h"

#include "core/reg_key.h"

namespace {

const char kSettingsSuffix[] = "\\Ravelin";

struct Option {
    const char* name;
    uint8_t Settings::*flag;
    DWORD defaultValue;
};

// Read and written in this order.
const Option kOptions[] = {
    {"isHidden", &Settings::allowHidden, 0},   {"isSystem", &Settings::allowSpecial, 0},
    {"isFirstMatch", &Settings::isFirstMatch, 0}, {"enumXML", &Settings::enumXML, 1},
    {"enumNet", &Settings::enumNet, 1},     {"enumReg", &Settings::enumReg, 0},
    {"useAdminShare", &Settings::useAdminShare, 0},
};

}  // namespace

void readSettings(Settings& settings, const char* rootKey, DWORD platform) {
    RegKey key(rootKey ? rootKey : "", kSettingsSuffix);
    for (const Option& option : kOptions)
        settings.*option.flag =
            key.readDword("", option.name, option.defaultValue, HKEY_CURRENT_USER) != 0 ? 1 : 0;
    // The network listing exists only on the NT family.
    if (platform != VER_PLATFORM_WIN32_NT) settings.enumNet = 0;
}

void writeSettings(const Settings& settings, const char* rootKey) {
    RegKey key(rootKey ? rootKey : "", kSettingsSuffix);
    // One key for all seven: nothing is allocated between the first value and the last, so
    // running out of memory stores none of them rather than some.
    UniqueRegKey open = key.create(HKEY_CURRENT_USER, "");
    if (!open) return;
    for (const Option& option : kOptions)
        RegKey::writeDword(open.get(), option.name, settings.*option.flag ? 1 : 0);
}
