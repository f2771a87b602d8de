#include "plugin/convert_command.h"

#include "core/version_record.h"
#include "core/ve_error.h"
#include "enumerators/net_share_enumerator.h"
#include "enumerators/registry_enumerator.h"
#include "enumerators/share_enumerator.h"
#include "enumerators/xml_share_enumerator.h"
#include "functions/path_converter.h"
#include "plugin/delivery.h"
#include "plugin/far_api.h"
#include "plugin/help_topics.h"
#include "plugin/menu_builder.h"
#include "plugin/message_builder.h"
#include "plugin/module.h"

#include <string.h>

namespace {

enum : int {
    kMsgTitle = 0,
    kMsgOk = 3,
    kMsgErrorTitle = 12,
    kMsgAskContinue = 13,
    kMsgContinue = 14,
    kMsgStop = 15,
    kMsgShareEnum1 = 16,
    kMsgShareEnum2 = 17,
    kMsgSomeFailed = 19,
    kMsgAllFailed = 20,
    kMsgNotLocalPath = 21,
};

// The chain of share sources that the profile and the options call for.
ShareEnumerator* buildShareSources(const Profile& profile) {
    const Settings& options = settings();
    SharedString configPath = configFilePath().toAnsi();
    Owned<ShareEnumerator> xml, net, reg;
    if (profile.hasShares) {
        // A profile with its own share list sees those shares and nothing else.
        xml.reset(new XmlShareEnumerator(configPath.data(), "/profiles/profile",
                                         profile.elementIndex, "shares/share"));
    } else {
        if (platformId() == VER_PLATFORM_WIN32_NT) {
            if (options.enumNet) net.reset(new NetShareEnumerator());
            if (options.enumReg) reg.reset(new NtRegistryEnumerator());
        } else if (options.enumReg) {
            reg.reset(new Win9xRegistryEnumerator());
        }
        if (options.enumXML)
            xml.reset(new XmlShareEnumerator(configPath.data(), "/profiles/shares/share"));
    }
    return new CompositeEnumerator(xml.release(), net.release(), reg.release());
}

// After a failed item: 0 (the first button) means go on with the next one.
bool askToContinue() {
    MessageBuilder question(FMSG_WARNING, kHelpItemFailed);
    question.addLine(kMsgErrorTitle);
    question.addLine(kMsgAskContinue);
    question.addButton(kMsgContinue);
    question.addButton(kMsgStop);
    return question.show() == 0;
}

// The help page about the lines the error box shows.
const char* errorBoxTopic(veError error) {
    if (error == veShareEnum && settings().enumNet) return kHelpShareListFailed;
    if (error == veShareEnum || error == veNotConverted) return kHelpNotConverted;
    if (error == veNotLocalPath) return kHelpNotLocalDrive;
    return kHelpMessages;
}

void showErrorBox(veError error, int failures, int total) {
    MessageBuilder box(FMSG_WARNING, errorBoxTopic(error));
    box.addLine(kMsgErrorTitle);
    if (error == veShareEnum && settings().enumNet) {
        box.addLine(kMsgShareEnum1);
        box.addLine(kMsgShareEnum2);
    } else if (error == veShareEnum || error == veNotConverted) {
        if (failures == total)
            box.addLine(kMsgAllFailed);
        else
            box.addFormattedLine(kMsgSomeFailed, 2, failures, total);
    } else if (error == veNotLocalPath) {
        box.addLine(kMsgNotLocalPath);
    }
    box.addButton(kMsgOk);
    box.show();
}

// The host may hand over an unterminated name; never read past the record's field.
SharedString fieldText(const char* field, size_t size) {
    return SharedString(field, static_cast<int>(strnlen(field, size)));
}

bool cursorOnParent(const PanelInfo& panel) {
    if (!panel.PanelItems || panel.CurrentItem < 0 || panel.CurrentItem >= panel.ItemsNumber)
        return false;
    const char* name = panel.PanelItems[panel.CurrentItem].FindData.cFileName;
    return fieldText(name, MAX_PATH).equals("..");
}

}  // namespace

HANDLE runConvertCommand() {
    PluginStartupInfo& host = hostInfo();
    PanelInfo panel;
    memset(&panel, 0, sizeof panel);
    host.Control(INVALID_HANDLE_VALUE, FCTL_GETPANELINFO, &panel);
    if (panel.PanelType != PTYPE_FILEPANEL) return INVALID_HANDLE_VALUE;

    ProfileList& profiles = profileList();
    MenuBuilder menu(kMsgTitle, FMENU_WRAPMODE, kHelpProfileMenu);
    for (int i = 0; i < profiles.size(); ++i) {
        if (i == 2) menu.addSeparator();
        menu.addItem(profiles[i].name.data(), 0, 0);
    }
    int k = menu.show();
    if (k < 0 || k > profiles.size()) return INVALID_HANDLE_VALUE;
    // Entries below the separator sit one place lower than their profiles.
    int chosen = k > 2 ? k - 1 : k;
    // A menu without a separator has no entry at its count: such an answer names no profile.
    if (chosen >= profiles.size()) return INVALID_HANDLE_VALUE;
    const Profile& profile = profiles[chosen];

    SharedString result;
    int total = 0;
    int failures = 0;
    bool inItem = false;  // a conversion is running: its veShareEnum fails that item
    PathConverter& converter = pathConverter();
    try {
        converter.setEnumerator(buildShareSources(profile));
        const Settings& options = settings();
        converter.isHidden = options.isHidden != 0;
        converter.isSystem = options.isSystem != 0;
        converter.isFirstMatch = options.isFirstMatch != 0;

        SharedString separator(profile.toCommandLine ? " " : "\r\n");
        SharedString folder = fieldText(panel.CurDir, MAX_PATH);
        bool previousFailed = false;
        for (int i = 0; i < panel.SelectedItemsNumber && panel.SelectedItems; ++i) {
            ++total;
            if (previousFailed) {
                previousFailed = false;
                if (!askToContinue()) break;
            }
            SharedString name = fieldText(panel.SelectedItems[i].FindData.cFileName, MAX_PATH);
            inItem = true;
            bool converted = converter.convert(folder, name.data(), profile, separator, result);
            inItem = false;
            if (!converted) {
                ++failures;
                previousFailed = true;
            }
        }
        // The host reports no selection while the cursor stands on "..": the folder itself.
        if (result.isEmpty() && cursorOnParent(panel)) {
            ++total;
            inItem = true;
            bool converted = converter.convert(folder, nullptr, profile, separator, result);
            inItem = false;
            if (!converted) ++failures;
        }
        if (failures != 0) throw veNotConverted;
    } catch (veError error) {
        // A listing that broke down during an item leaves that item unconverted.
        if (error == veShareEnum && inItem) ++failures;
        showErrorBox(error, failures, total);
    }

    if (profile.toCommandLine)
        deliverToCommandLine(result.data());
    else
        CopyToClipboard(result.data());
    return INVALID_HANDLE_VALUE;
}
