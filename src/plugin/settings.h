// The eight options, stored as REG_DWORD values under the host's root key + "\Ravelin".
#pragma once

#include "core/shared_string.h"

#include <windows.h>

#include <stddef.h>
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
constexpr size_t kOptionCount = sizeof kOptionFields / sizeof kOptionFields[0];

// The network listing and the DNS name exist only on the NT family: off on any other platform.
void dropNtOnlyOptions(Settings& settings, DWORD platform);

// The options' key below HKEY_CURRENT_USER for a root key, as the readings below open it:
// made at start-up, so that reading the options later allocates nothing.
SharedString settingsKeyPath(const char* rootKey);
WideString settingsKeyPath(const WCHAR* rootKey);

// Allocates nothing: a key that is not there gives every default.
void readSettings(Settings& settings, const SharedString& keyPath, DWORD platform);
void writeSettings(const Settings& settings, const char* rootKey);
// The values present under the key over the ones given, names[i] naming kOptionFields[i];
// false when none is. Allocates nothing. The Unicode DLL reads this key through the W calls.
bool readSettingsKey(Settings& settings, const WideString& keyPath, const WideString* names);
