// The convert command: the active panel's selection to network paths, delivered by a profile.
#pragma once

#include <windows.h>

// Runs one command for OpenPlugin; always INVALID_HANDLE_VALUE, no panel is opened.
HANDLE runConvertCommand();
