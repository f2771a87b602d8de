// The convert command: the active panel's selection to network paths, delivered by a profile.
#pragma once

#include "core/shared_string.h"
#include "functions/path_converter.h"
#include "plugin/host.h"
#include "plugin/settings.h"
#include "profiles/profile.h"

#include <windows.h>

// Runs one command for OpenPlugin; always INVALID_HANDLE_VALUE, no panel is opened.
HANDLE runConvertCommand(Host& host, const Settings& options, const ProfileList& profiles,
                         PathConverter& converter, const SharedString& configFilePath);
