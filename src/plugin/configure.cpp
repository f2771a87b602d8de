#include "plugin/configure.h"

#include "core/version_record.h"
#include "plugin/dialog_builder.h"
#include "plugin/help_topics.h"
#include "plugin/messages.h"

int runConfigure(Host& host, Settings& options) {
    // The boxes store into a copy: the options change only once the copy is saved.
    Settings chosen = options;
    DialogBuilder builder(host, kMsgTitle, kHelpOptions);
    CheckBoxItem hidden(&builder, kMsgAllowHidden, &chosen.allowHidden);
    CheckBoxItem system(&builder, kMsgAllowSpecial, &chosen.allowSpecial);
    CheckBoxItem firstMatch(&builder, kMsgFirstMatch, &chosen.isFirstMatch);
    CheckBoxItem adminShare(&builder, kMsgUseAdminShare, &chosen.useAdminShare);
    SeparatorItem sourcesLine(&builder);
    TextItem sourcesCaption(&builder, kMsgSourcesCaption, -1);
    CheckBoxItem xml(&builder, kMsgEnumXml, &chosen.enumXML);
    CheckBoxItem net(&builder, kMsgEnumNet, &chosen.enumNet);
    // The network listing exists only on the NT family.
    if (platformId() != VER_PLATFORM_WIN32_NT) net.addFlags(DIF_DISABLE);
    CheckBoxItem reg(&builder, kMsgEnumReg, &chosen.enumReg);
    SeparatorItem buttonsLine(&builder);
    ButtonItem ok(&builder, kMsgOk, -1);
    ok.commits = true;
    ButtonItem cancel(&builder, kMsgCancel, kSameRow);

    if (builder.run() != &ok) return 0;
    // The boxes have stored their states; all seven go to the registry, changed or not.
    writeSettings(chosen, host.settingsRoot());
    options = chosen;
    return 1;
}
