// Handing the joined result text (OEM) to the clipboard or to the host's command line.
#pragma once

#include "plugin/host.h"

// Puts the text on the clipboard as OEM, ANSI and, on NT, UTF-16 text.
// 1 when done or when there was nothing to put; 0 when the clipboard was busy.
int CopyToClipboard(const char* text);

// Replaces the host's command line by the text, also when it is empty.
void deliverToCommandLine(Host& host, const char* text);
