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
#include "plugin/messages.h"
#include "plugin/message_builder.h"

#include <string.h>

namespace {

// The chain of share sources that the profile and the options call for.
Owned<ShareEnumerator> buildShareSources(const Profile& profile, const Settings& options,
                                         const SharedString& configFilePath) {
    SharedString configPath = configFilePath.toAnsi();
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
    return Owned<ShareEnumerator>(new CompositeEnumerator(static_cast<Owned<ShareEnumerator>&&>(xml),
                                                          static_cast<Owned<ShareEnumerator>&&>(net),
                                                          static_cast<Owned<ShareEnumerator>&&>(reg)));
}

// Ends the command's share sources however the command returns, so that none of them (COM,
// the XML document, netapi32) stays on the host's thread until the next command.
class CommandSources {
public:
    explicit CommandSources(PathConverter& converter) : converter_(converter) {}
    CommandSources(const CommandSources&) = delete;
    CommandSources& operator=(const CommandSources&) = delete;
    ~CommandSources() { converter_.endCommand(); }

private:
    PathConverter& converter_;
};

// A path for a box line: one that is too long keeps its start and end around "...".
SharedString shortenedPath(const SharedString& path) {
    const int kMax = 60;
    if (path.length() <= kMax) return path;
    const int kept = kMax - 3;
    const int head = kept / 2;
    SharedString text = path.left(head);
    text.append("...", 3);
    text.append(path.tail(path.length() - (kept - head)));
    return text;
}

// After a failed item: 0 (the first button) means go on with the next one.
bool askToContinue(Host& host, const SharedString& failedItem) {
    MessageBuilder question(host, FMSG_WARNING, kHelpItemFailed);
    question.addLine(kMsgErrorTitle);
    question.addLine(kMsgAskContinue);
    question.addText(shortenedPath(failedItem).data());
    question.addButton(kMsgContinue);
    question.addButton(kMsgStop);
    return question.show() == 0;
}

// The help page about the lines the error box shows.
const char* errorBoxTopic(ConversionFailure error, bool enumNet) {
    if (error == veShareEnum && enumNet) return kHelpShareListFailed;
    if (error == veShareEnum || error == veNotConverted) return kHelpNotConverted;
    if (error == veNotLocalPath) return kHelpNotLocalDrive;
    return kHelpMessages;
}

void showErrorBox(Host& host, bool enumNet, ConversionFailure error, int failures, int total) {
    MessageBuilder box(host, FMSG_WARNING, errorBoxTopic(error, enumNet));
    box.addLine(kMsgErrorTitle);
    if (error == veShareEnum && enumNet) {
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

// The name the profile menu shows: a built-in profile's comes from the language file now.
const char* profileName(const Host& host, const Profile& profile) {
    return profile.nameMessage >= 0 ? host.message(profile.nameMessage) : profile.name.data();
}

}  // namespace

HANDLE runConvertCommand(Host& host, const Settings& options, const ProfileList& profiles,
                         PathConverter& converter, const SharedString& configFilePath) {
    PanelView panel;
    if (!host.activePanel(panel) || !panel.isFilePanel) return INVALID_HANDLE_VALUE;

    MenuBuilder menu(host, kMsgTitle, FMENU_WRAPMODE, kHelpProfileMenu);
    for (int i = 0; i < profiles.size(); ++i) {
        if (i == 2) menu.addSeparator();
        menu.addItem(profileName(host, profiles[i]), 0, 0);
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
    CommandSources sources(converter);
    try {
        converter.setEnumerator(buildShareSources(profile, options, configFilePath));
        MatchRules rules;
        rules.allowHidden = options.allowHidden != 0;
        rules.allowSpecial = options.allowSpecial != 0;
        rules.isFirstMatch = options.isFirstMatch != 0;
        converter.setRules(rules, options.useAdminShare != 0);

        SharedString separator(profile.toCommandLine ? " " : "\r\n");
        const SharedString& folder = panel.folder;
        const int selected = panel.selected.size();
        SharedString failedItem;  // the last item that failed, for the question
        for (int i = 0; i < selected; ++i) {
            ++total;
            if (!failedItem.isEmpty()) {
                SharedString asked = failedItem;
                failedItem = SharedString();
                if (!askToContinue(host, asked)) {
                    // The items the user stopped before did not arrive either.
                    failures += selected - i;
                    total = selected;
                    break;
                }
            }
            const char* name = panel.selected.text(i);
            inItem = true;
            bool converted = converter.convert(folder, name, profile, separator, result);
            inItem = false;
            if (!converted) {
                ++failures;
                failedItem = SharedString::joinPath(
                    folder, SharedString(name, panel.selected.length(i)));
            }
        }
        // The host reports no selection while the cursor stands on "..": the folder itself.
        if (result.isEmpty() && panel.cursorOnParent) {
            ++total;
            inItem = true;
            bool converted = converter.convert(folder, nullptr, profile, separator, result);
            inItem = false;
            if (!converted) ++failures;
        }
        if (failures != 0) throw veNotConverted;
    } catch (ConversionFailure error) {
        // A listing that broke down during an item leaves that item unconverted.
        if (error == veShareEnum && inItem) ++failures;
        showErrorBox(host, options.enumNet != 0, error, failures, total);
    }

    if (profile.toCommandLine)
        deliverToCommandLine(host, result.data());
    else
        deliverToClipboard(host, result.data());
    return INVALID_HANDLE_VALUE;
}
