// The options dialog's code for either character type;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "plugin/configure.h"

#include "core/version_record.h"
#include "plugin/dialog_builder.h"
#include "plugin/help_topics.h"
#include "plugin/messages.h"

template <class C>
int runConfigure(BasicHost<C>& host, Settings& options) {
    // The boxes store into a copy: the options change only once the copy is saved.
    Settings chosen = options;
    BasicDialogBuilder<C> builder(host, kMsgTitle, kHelpOptions);
    BasicCheckBoxItem<C> hidden(&builder, kMsgAllowHidden, &chosen.allowHidden);
    BasicCheckBoxItem<C> system(&builder, kMsgAllowSpecial, &chosen.allowSpecial);
    BasicCheckBoxItem<C> firstMatch(&builder, kMsgFirstMatch, &chosen.isFirstMatch);
    BasicCheckBoxItem<C> adminShare(&builder, kMsgUseAdminShare, &chosen.useAdminShare);
    BasicCheckBoxItem<C> dnsName(&builder, kMsgUseDnsName, &chosen.useDnsName);
    // Windows 9x knows no DNS name of the computer.
    if (platformId() != VER_PLATFORM_WIN32_NT) dnsName.addFlags(kItemDisabled);
    BasicSeparatorItem<C> sourcesLine(&builder);
    BasicTextItem<C> sourcesCaption(&builder, kMsgSourcesCaption, -1);
    BasicCheckBoxItem<C> xml(&builder, kMsgEnumXml, &chosen.enumXML);
    BasicCheckBoxItem<C> net(&builder, kMsgEnumNet, &chosen.enumNet);
    // The network listing exists only on the NT family.
    if (platformId() != VER_PLATFORM_WIN32_NT) net.addFlags(kItemDisabled);
    BasicCheckBoxItem<C> reg(&builder, kMsgEnumReg, &chosen.enumReg);
    BasicSeparatorItem<C> buttonsLine(&builder);
    BasicButtonItem<C> ok(&builder, kMsgOk, -1);
    ok.commits = true;
    BasicButtonItem<C> cancel(&builder, kMsgCancel, kSameRow);

    if (builder.run() != &ok) return 0;
    // The boxes have stored their states; all eight are stored, changed or not.
    if (!host.storeOptions(chosen)) return 0;
    options = chosen;
    return 1;
}
