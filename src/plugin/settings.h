// The seven options, stored as REG_DWORD values under the host's root key + "\Ravelin".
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
};

void readSettings(Settings& settings, const char* rootKey, DWORD platform);
void writeSettings(const Settings& settings, const char* rootKey);
