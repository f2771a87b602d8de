// The options dialog behind the host's plug-in configuration menu.
#pragma once

#include "plugin/host.h"
#include "plugin/settings.h"

// 1 when OK stored and saved the options, 0 when the dialog was left any other way.
int runConfigure(Host& host, Settings& options);
