// The convert command's code for either character type; convert_command.cpp and
// convert_command_wide.cpp instantiate it.
#pragma once

#include "plugin/convert_command.h"

#include "core/ve_error.h"
#include "plugin/delivery.h"
#include "plugin/help_topics.h"
#include "plugin/menu_builder.h"
#include "plugin/messages.h"
#include "plugin/message_builder.h"

#include <string.h>

namespace {

// Ends the command's share sources however the command returns, so that none of them (COM,
// the XML document, netapi32) stays on the host's thread until the next command.
template <class Converter>
class CommandSources {
public:
    explicit CommandSources(Converter& converter) : converter_(converter) {}
    CommandSources(const CommandSources&) = delete;
    CommandSources& operator=(const CommandSources&) = delete;
    ~CommandSources() { converter_.endCommand(); }

private:
    Converter& converter_;
};

// A path for a box line: one that is too long keeps its start and end around "...".
template <class C>
typename CoreOf<C>::Text shortenedPath(const typename CoreOf<C>::Text& path) {
    const int kMax = 60;
    if (path.length() <= kMax) return path;
    const int kept = kMax - 3;
    const int head = kept / 2;
    typename CoreOf<C>::Text text = path.left(head);
    text.append(CoreOf<C>::ascii("..."));
    text.append(path.tail(path.length() - (kept - head)));
    return text;
}

// The system's text of an error code in the panel's texts, without its line break; empty when
// the system has none.
inline SharedString systemErrorText(DWORD code, char*) {
    char text[512] = {};
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                        0, text, sizeof(text), nullptr))
        return SharedString();
    return SharedString(text).toOem();
}
inline WideString systemErrorText(DWORD code, WCHAR*) {
    WCHAR text[512] = {};
    if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                        0, text, 512, nullptr))
        return WideString();
    return WideString(text);
}

// The message with %1 and %2 replaced: paths may hold any character, so no printf format.
template <class C>
typename CoreOf<C>::Text reasonMessage(const BasicHost<C>& host, int message,
                                       const typename CoreOf<C>::Text& first,
                                       const typename CoreOf<C>::Text& second) {
    typename CoreOf<C>::Text text;
    const C* format = host.message(message);
    for (int i = 0; format[i] != 0; ++i) {
        if (format[i] == '%' && (format[i + 1] == '1' || format[i + 1] == '2')) {
            const typename CoreOf<C>::Text& value = format[i + 1] == '1' ? first : second;
            text.append(value.data(), value.length());
            ++i;
            continue;
        }
        text.append(format + i, 1);
    }
    return text;
}

// The line that says why an item of folder did not convert.
template <class C>
typename CoreOf<C>::Text reasonLine(const BasicHost<C>& host,
                                    const BasicFailureReason<C>& reason,
                                    const typename CoreOf<C>::Text& folder) {
    using Core = CoreOf<C>;
    using Text = typename Core::Text;
    const Text where = shortenedPath<C>(folder);
    const Text none;
    switch (reason.kind) {
        case kFailHiddenOnly:
            return reasonMessage<C>(host, kMsgReasonHiddenOnly, where, none);
        case kFailSpecialOnly:
            return reasonMessage<C>(host, kMsgReasonSpecialOnly, where, none);
        case kFailNotLocal:
            return reasonMessage<C>(host, kMsgReasonNotLocal, where, none);
        case kFailListUnread: {
            Text error = systemErrorText(reason.error, static_cast<C*>(nullptr));
            int length = error.length();
            while (length > 0 && (error.data()[length - 1] == '\r' ||
                                  error.data()[length - 1] == '\n' ||
                                  error.data()[length - 1] == ' '))
                --length;
            return reasonMessage<C>(host, kMsgReasonListUnread, where, error.left(length));
        }
        case kFailNoShare:
            break;
    }
    Text line = reasonMessage<C>(host, kMsgReasonNoShare, where, none);
    if (!reason.nearestName.isEmpty()) {
        line.append(Core::ascii(" "));
        line.append(reasonMessage<C>(host, kMsgReasonNearest, reason.nearestName,
                                     shortenedPath<C>(reason.nearestPath)));
    }
    return line;
}

// After a failed item: 0 (the first button) means go on with the next one.
template <class C>
bool askToContinue(BasicHost<C>& host, const typename CoreOf<C>::Text& failedItem,
                   const typename CoreOf<C>::Text& reason) {
    BasicMessageBuilder<C> question(host, kBoxWarning, kHelpItemFailed);
    question.addLine(kMsgErrorTitle);
    question.addLine(kMsgAskContinue);
    question.addText(shortenedPath<C>(failedItem).data());
    question.addText(reason.data());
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

template <class C>
void showErrorBox(BasicHost<C>& host, bool enumNet, ConversionFailure error, int failures,
                  int total, const typename CoreOf<C>::Text& reason) {
    BasicMessageBuilder<C> box(host, kBoxWarning, errorBoxTopic(error, enumNet));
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
    // Why the item that ended the command did not convert.
    if (!reason.isEmpty()) box.addText(reason.data());
    box.addButton(kMsgOk);
    box.show();
}

// The name the profile menu shows: a built-in profile's comes from the language file now.
template <class C>
const C* profileName(const BasicHost<C>& host, const typename CoreOf<C>::Profile& profile) {
    return profile.nameMessage >= 0 ? host.message(profile.nameMessage) : profile.name.data();
}

}  // namespace

template <class C>
void runConvertCommand(BasicHost<C>& host, const Settings& options,
                       const typename CoreOf<C>::Profiles& profiles,
                       typename CoreOf<C>::Converter& converter,
                       const typename CoreOf<C>::Text& configFilePath) {
    using Core = CoreOf<C>;
    using Text = typename Core::Text;
    BasicPanelView<C> panel;
    if (!host.activePanel(panel) || !panel.isFilePanel) return;

    BasicMenuBuilder<C> menu(host, kMsgTitle, kMenuWrap, kHelpProfileMenu);
    for (int i = 0; i < profiles.size(); ++i) {
        if (i == 2) menu.addSeparator();
        menu.addItem(profileName<C>(host, profiles[i]), 0, 0);
    }
    int k = menu.show();
    if (k < 0 || k > profiles.size()) return;
    // Entries below the separator sit one place lower than their profiles.
    int chosen = k > 2 ? k - 1 : k;
    // A menu without a separator has no entry at its count: such an answer names no profile.
    if (chosen >= profiles.size()) return;
    const typename Core::Profile& profile = profiles[chosen];

    Text result;
    int total = 0;
    int failures = 0;
    bool inItem = false;  // a conversion is running: its veShareEnum fails that item
    Text failedReason;    // why the last failed item did not convert, until it is shown
    CommandSources<typename Core::Converter> sources(converter);
    try {
        converter.setEnumerator(Core::shareSources(profile, options, configFilePath));
        MatchRules rules;
        rules.allowHidden = options.allowHidden != 0;
        rules.allowSpecial = options.allowSpecial != 0;
        rules.isFirstMatch = options.isFirstMatch != 0;
        converter.setRules(rules, options.useAdminShare != 0);

        Text separator = Core::ascii(profile.toCommandLine ? " " : "\r\n");
        const Text& folder = panel.folder;
        const int selected = panel.selected.size();
        Text failedItem;  // the last item that failed, for the question
        for (int i = 0; i < selected; ++i) {
            ++total;
            if (!failedItem.isEmpty()) {
                Text asked = failedItem;
                Text why = failedReason;
                failedItem = Text();
                failedReason = Text();
                if (!askToContinue<C>(host, asked, why)) {
                    // The items the user stopped before did not arrive either.
                    failures += selected - i;
                    total = selected;
                    break;
                }
            }
            const C* name = panel.selected.text(i);
            inItem = true;
            bool converted = converter.convert(folder, name, profile, separator, result);
            inItem = false;
            if (!converted) {
                ++failures;
                failedItem = Text::joinPath(folder, Text(name, panel.selected.length(i)));
                failedReason = reasonLine<C>(host, converter.whyNotConverted(folder, name), folder);
            }
        }
        // The host reports no selection while the cursor stands on "..": the folder itself.
        if (result.isEmpty() && panel.cursorOnParent) {
            ++total;
            inItem = true;
            bool converted = converter.convert(folder, nullptr, profile, separator, result);
            inItem = false;
            if (!converted) {
                ++failures;
                failedReason = reasonLine<C>(host, converter.whyNotConverted(folder, nullptr), folder);
            }
        }
        if (failures != 0) throw veNotConverted;
    } catch (ConversionFailure error) {
        // A listing that broke down during an item leaves that item unconverted.
        if (error == veShareEnum && inItem) {
            ++failures;
            failedReason = reasonLine<C>(host, converter.whyNotConverted(panel.folder, nullptr),
                                         panel.folder);
        }
        showErrorBox<C>(host, options.enumNet != 0, error, failures, total, failedReason);
    }

    if (profile.toCommandLine)
        deliverToCommandLine(host, result.data());
    else
        deliverToClipboard(host, result.data());
}
