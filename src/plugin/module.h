// The module-wide state: the host record, the settings and the three objects made at load.
#pragma once

#include "core/shared_string.h"
#include "functions/path_converter.h"
#include "plugin/far_api.h"
#include "profiles/profile.h"

#include <stdint.h>

struct Settings {
    uint8_t isHidden;
    uint8_t isSystem;
    uint8_t isFirstMatch;
    uint8_t enumXML;
    uint8_t enumNet;
    uint8_t enumReg;
};

Settings& settings();
PluginStartupInfo& hostInfo();
ProfileList& profileList();
PathConverter& pathConverter();
SharedString& configFilePath();

// The OEM text of a message of the host's language file; "" when the host gives none.
const char* hostMessage(int id);

// Module load and unload: the profile list, the converter and ConfigFilePath, in that order,
// and back in the opposite order.
void moduleLoad();
void moduleUnload();
