// Handing the joined result text to the clipboard or to the host's command line.
#pragma once

#include "plugin/help_topics.h"
#include "plugin/host.h"
#include "plugin/message_builder.h"
#include "plugin/messages.h"

// Puts OEM text on Win32's clipboard as OEM, ANSI and, on NT, UTF-16 text. A clipboard that
// another program holds is tried again for about 100 ms.
// 1 when done or when there was nothing to put; 0 when the clipboard stayed busy.
int CopyToClipboard(const char* text);

// The host's clipboard, and a box telling the user (when tell) that the clipboard stayed busy.
// True when the text is there.
template <class C>
bool deliverToClipboard(BasicHost<C>& host, const C* text, bool tell = true) {
    if (host.copyToClipboard(text)) return true;
    if (!tell) return false;
    BasicMessageBuilder<C> box(host, kBoxWarning, kHelpClipboardBusy);
    box.addLine(kMsgErrorTitle);
    box.addLine(kMsgClipboardBusy);
    box.addButton(kMsgOk);
    box.show();
    return false;
}

// The text to the command line: inserted at the cursor, keeping what the user typed (with
// replace, in place of the whole line: unc:'s, which the host emptied); with nothing to put
// there the command line stays as it was, as the clipboard does. A text the host refuses goes
// to the clipboard rather than nowhere, and a box (when tell) says where it went.
template <class C>
void deliverToCommandLine(BasicHost<C>& host, const C* text, bool tell = true,
                          bool replace = false) {
    if (!text || !*text) return;
    if (replace ? host.setCommandLine(text) : host.insertIntoCommandLine(text)) return;
    const bool copied = host.copyToClipboard(text) != 0;
    if (!tell) return;
    BasicMessageBuilder<C> box(host, kBoxWarning, kHelpCommandLineRefused);
    box.addLine(kMsgErrorTitle);
    box.addLine(kMsgCommandLineRefused);
    box.addLine(copied ? kMsgOnClipboardInstead : kMsgClipboardBusy);
    box.addButton(kMsgOk);
    box.show();
}
