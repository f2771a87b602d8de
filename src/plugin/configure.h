// The options dialog behind the host's plug-in configuration menu.
#pragma once

// 1 when OK stored and saved the options, 0 when the dialog was left any other way.
int runConfigure();
