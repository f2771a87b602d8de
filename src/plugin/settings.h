// The eight options, stored as REG_DWORD values under the host's root key + "\Ravelin".
#pragma once

#include <windows.h>

#include <stdint.h>

struct Settings {
    uint8_t allowHidden;
    uint8_t allowSpecial;
    uint8_t isFirstMatch;
    uint8_t enumXML;
    uint8_t enumNet;
    uint8_t enumReg;
    uint8_t useAdminShare;
    uint8_t useDnsName;
};

// One option: its value name (in either store) and its default.
struct OptionField {
    const char* name;
    uint8_t Settings::*flag;
    DWORD defaultValue;
};
// The eight, in the order they are read and written.
extern const OptionField kOptionFields[8];

// The network listing and the DNS name exist only on the NT family: off on any other platform.
void dropNtOnlyOptions(Settings& settings, DWORD platform);

void readSettings(Settings& settings, const char* rootKey, DWORD platform);
void writeSettings(const Settings& settings, const char* rootKey);
// The values present under rootKey + "\Ravelin" over the ones given; false when none is. The
// Unicode DLL reads this key through the W calls.
bool readSettingsKey(Settings& settings, const WCHAR* rootKey);
