#include "plugin/configure.h"

#include "core/version_record.h"
#include "plugin/dialog_builder.h"
#include "plugin/help_topics.h"

int runConfigure(Host& host, Settings& options) {
    // The boxes store into a copy: the options change only once the copy is saved.
    Settings chosen = options;
    DialogBuilder builder(host, 0, kHelpOptions);
    CheckBoxItem hidden(&builder, 9, &chosen.allowHidden);
    CheckBoxItem system(&builder, 10, &chosen.allowSpecial);
    CheckBoxItem firstMatch(&builder, 11, &chosen.isFirstMatch);
    CheckBoxItem adminShare(&builder, 22, &chosen.useAdminShare);
    SeparatorItem sourcesLine(&builder);
    TextItem sourcesCaption(&builder, 5, -1);
    CheckBoxItem xml(&builder, 8, &chosen.enumXML);
    CheckBoxItem net(&builder, 7, &chosen.enumNet);
    // The network listing exists only on the NT family.
    if (platformId() != VER_PLATFORM_WIN32_NT) net.addFlags(DIF_DISABLE);
    CheckBoxItem reg(&builder, 6, &chosen.enumReg);
    SeparatorItem buttonsLine(&builder);
    ButtonItem ok(&builder, 3, -1);
    ok.commits = true;
    ButtonItem cancel(&builder, 4, kSameRow);

    if (builder.run() != &ok) return 0;
    // The boxes have stored their states; all seven go to the registry, changed or not.
    writeSettings(chosen, host.settingsRoot());
    options = chosen;
    return 1;
}
