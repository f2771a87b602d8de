// The six options, stored as REG_DWORD values under the host's root key + "\Ravelin".
#pragma once

#include "plugin/module.h"

extern const char* const kSettingsSuffix;  // "\\Ravelin"

void readSettings(Settings& settings, const char* rootKey, DWORD platform);
void writeSettings(const Settings& settings, const char* rootKey);
