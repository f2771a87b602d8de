// Handing the joined result text (OEM) to the clipboard or to the host's command line.
#pragma once

#include "plugin/host.h"

// Puts the text on the clipboard as OEM, ANSI and, on NT, UTF-16 text. A clipboard that
// another program holds is tried again for about 100 ms.
// 1 when done or when there was nothing to put; 0 when the clipboard stayed busy.
int CopyToClipboard(const char* text);

// CopyToClipboard, and a box telling the user when the clipboard stayed busy.
void deliverToClipboard(Host& host, const char* text);

// Replaces the host's command line by the text, also when it is empty.
void deliverToCommandLine(Host& host, const char* text);
