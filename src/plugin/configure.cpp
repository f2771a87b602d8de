#include "plugin/configure.h"

#include "core/version_record.h"
#include "plugin/dialog_builder.h"
#include "plugin/help_topics.h"

int runConfigure(Host& host, Settings& options) {
    DialogBuilder builder(host, 0, kHelpOptions);
    CheckBoxItem hidden(&builder, 9, &options.isHidden);
    CheckBoxItem system(&builder, 10, &options.isSystem);
    CheckBoxItem firstMatch(&builder, 11, &options.isFirstMatch);
    CheckBoxItem adminShare(&builder, 22, &options.useAdminShare);
    SeparatorItem sourcesLine(&builder);
    TextItem sourcesCaption(&builder, 5, -1);
    CheckBoxItem xml(&builder, 8, &options.enumXML);
    CheckBoxItem net(&builder, 7, &options.enumNet);
    // The network listing exists only on the NT family.
    if (platformId() != VER_PLATFORM_WIN32_NT) net.addFlags(DIF_DISABLE);
    CheckBoxItem reg(&builder, 6, &options.enumReg);
    SeparatorItem buttonsLine(&builder);
    ButtonItem ok(&builder, 3, -1);
    ok.commits = true;
    ButtonItem cancel(&builder, 4, kSameRow);

    if (builder.run() != &ok) return 0;
    // The boxes have stored their states; all seven go to the registry, changed or not.
    writeSettings(options, host.settingsRoot());
    return 1;
}
