// The convert command's code for either character type;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "plugin/convert_command.h"

#include "core/platform_text.h"
#include "core/road.h"
#include "core/version_record.h"
#include "enumerators/net_share_enumerator.h"
#include "enumerators/registry_enumerator.h"
#include "enumerators/xml_share_enumerator.h"
#include "core/conversion_failure.h"
#include "plugin/box_lines.h"
#include "plugin/delivery.h"
#include "plugin/help_topics.h"
#include "plugin/menu_builder.h"
#include "plugin/messages.h"
#include "plugin/message_builder.h"

#include <stdarg.h>
#include <stdint.h>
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

// A share's name takes at most half a box line beside its folder.
constexpr int kLongestShareName = kBoxTextWidth / 2;

// The message laid out with %1 and %2 replaced: paths may hold any character, so no printf
// format. A value is kept whole on one line (shortened to fit it, the first at most firstMost
// characters) unless it is made of words, as the system's text of an error is.
template <class C>
void addReasonMessage(BoxLines<C>& lines, const BasicHost<C>& host, int message,
                      const typename Road<C>::Text& first, const typename Road<C>::Text& second,
                      bool secondIsWords = false, int firstMost = kBoxTextWidth) {
    const C* format = host.message(message);
    int literal = 0;
    for (int i = 0; format[i] != 0; ++i) {
        if (format[i] != '%' || (format[i + 1] != '1' && format[i + 1] != '2')) continue;
        lines.addWords(format + literal, i - literal);
        literal = i + 2;
        const bool isFirst = format[i + 1] == '1';
        const typename Road<C>::Text& value = isFirst ? first : second;
        if (!isFirst && secondIsWords) {
            lines.addWords(value.data(), value.length());
        } else {
            // What sticks to it: the characters up to the next space.
            int glue = 0;
            while (format[literal + glue] != 0 && format[literal + glue] != ' ' &&
                   format[literal + glue] != '%' && format[literal + glue] != '\n')
                ++glue;
            lines.addValue(value, glue, isFirst ? firstMost : kBoxTextWidth);
        }
        ++i;
    }
    lines.addWords(format + literal, textLength(format + literal));
}

// The lines that say why an item of folder did not convert, each part on a line of its own.
template <class C>
typename Road<C>::Text reasonLine(const BasicHost<C>& host,
                                    const BasicFailureReason<C>& reason,
                                    const typename Road<C>::Text& folder) {
    using R = Road<C>;
    using Text = typename R::Text;
    const Text none;
    BoxLines<C> lines;
    switch (reason.kind) {
        case kFailHiddenOnly:
            addReasonMessage<C>(lines, host, kMsgReasonHiddenOnly, folder, none);
            break;
        case kFailSpecialOnly:
            addReasonMessage<C>(lines, host, kMsgReasonSpecialOnly, folder, none);
            break;
        case kFailNotLocal:
            addReasonMessage<C>(lines, host, kMsgReasonNotLocal, folder, none);
            break;
        case kFailLostCharacters:
            addReasonMessage<C>(lines, host, kMsgReasonLostCharacters, folder, none);
            lines.addWords(R::ascii("\n").data(), 1);
            addReasonMessage<C>(lines, host, kMsgReasonLostCharactersKept, folder, none);
            break;
        case kFailListUnread: {
            Text error = systemErrorText(reason.error, static_cast<C*>(nullptr));
            int length = error.length();
            while (length > 0 && (error.data()[length - 1] == '\r' ||
                                  error.data()[length - 1] == '\n' ||
                                  error.data()[length - 1] == ' '))
                --length;
            // A code the system has no text for is given by its number.
            if (length == 0) {
                char digits[12];
                int at = 11;
                digits[at] = 0;
                DWORD code = reason.error;
                do digits[--at] = static_cast<char>('0' + code % 10); while ((code /= 10) != 0);
                error = R::ascii(digits + at);
                length = error.length();
            }
            addReasonMessage<C>(lines, host, kMsgReasonListUnread, folder, error.left(length), true);
            break;
        }
        case kFailNoShare:
            addReasonMessage<C>(lines, host, kMsgReasonNoShare, folder, none);
            if (!reason.nearestName.isEmpty()) {
                lines.addWords(R::ascii("\n").data(), 1);
                addReasonMessage<C>(lines, host, kMsgReasonNearest, reason.nearestName,
                                    reason.nearestPath, false, kLongestShareName);
            }
            break;
    }
    return lines.finish();
}

// After a failed item: 0 (the first button) means go on with the next one.
template <class C>
bool askToContinue(BasicHost<C>& host, const typename Road<C>::Text& failedItem,
                   const typename Road<C>::Text& reason) {
    BasicMessageBuilder<C> question(host, kBoxWarning, kHelpItemFailed);
    question.addLine(kMsgErrorTitle);
    question.addLine(kMsgAskContinue);
    question.addText(shortenedText(failedItem, kBoxTextWidth).data());
    question.addText(reason.data());
    question.addButton(kMsgContinue);
    question.addButton(kMsgStop);
    return question.show() == 0;
}

// The help page about the lines the error box shows.
const char* errorBoxTopic(ConversionFailure error, bool enumNet) {
    if (error == kShareListFailed && enumNet) return kHelpShareListFailed;
    if (error == kShareListFailed || error == kSomeNotConverted) return kHelpNotConverted;
    if (error == kNotLocalPath) return kHelpNotLocalDrive;
    return kHelpMessages;
}

template <class C>
void showErrorBox(BasicHost<C>& host, bool enumNet, ConversionFailure error, int failures,
                  int total, const typename Road<C>::Text& reason) {
    BasicMessageBuilder<C> box(host, kBoxWarning, errorBoxTopic(error, enumNet));
    box.addLine(kMsgErrorTitle);
    if (error == kShareListFailed && enumNet) {
        box.addLine(kMsgShareEnum1);
        box.addLine(kMsgShareEnum2);
    } else if (error == kShareListFailed || error == kSomeNotConverted) {
        if (failures == total)
            box.addLine(kMsgAllFailed);
        else
            box.addFormattedLine(kMsgSomeFailed, 2, failures, total);
    } else if (error == kNotLocalPath) {
        box.addLine(kMsgNotLocalPath);
    }
    // Why the item that ended the command did not convert.
    if (!reason.isEmpty()) box.addText(reason.data());
    box.addButton(kMsgOk);
    box.show();
}

// The name the profile menu shows: a built-in profile's comes from the language file now.
template <class C>
const C* profileName(const BasicHost<C>& host, const typename Road<C>::Profile& profile) {
    return profile.nameMessage >= 0 ? host.message(profile.nameMessage) : profile.name.data();
}

// The chain of share sources that the profile and the options call for.
template <class C>
Owned<BasicShareEnumerator<C>> shareSources(const typename Road<C>::Profile& profile,
                                            const Settings& options,
                                            const typename Road<C>::Text& configFilePath) {
    using Source = BasicShareEnumerator<C>;
    const typename Road<C>::Text configPath = Road<C>::shareOfPanel(configFilePath);
    Owned<Source> xml, net, reg;
    if (profile.hasShares) {
        // A profile with its own share list sees those shares and nothing else.
        xml.reset(new BasicXmlShareEnumerator<C>(configPath.data(), "/profiles/profile",
                                                 profile.elementIndex, "shares/share"));
    } else {
        if (platformId() == VER_PLATFORM_WIN32_NT) {
            if (options.enumNet) net.reset(new BasicNetShareEnumerator<C>());
            if (options.enumReg) reg.reset(new BasicNtRegistryEnumerator<C>());
        } else if (options.enumReg) {
            reg = win9xRegistryShares(static_cast<C*>(nullptr));
        }
        if (options.enumXML)
            xml.reset(new BasicXmlShareEnumerator<C>(configPath.data(), "/profiles/shares/share"));
    }
    return Owned<Source>(new BasicCompositeEnumerator<C>(static_cast<Owned<Source>&&>(xml),
                                                         static_cast<Owned<Source>&&>(net),
                                                         static_cast<Owned<Source>&&>(reg)));
}

// Readies the converter for a command with profile: its share sources and the options' rules.
template <class C>
void startCommand(typename Road<C>::Converter& converter, const typename Road<C>::Profile& profile,
                  const Settings& options, const typename Road<C>::Text& configFilePath) {
    converter.setEnumerator(shareSources<C>(profile, options, configFilePath));
    MatchRules rules;
    rules.allowHidden = options.allowHidden != 0;
    rules.allowSpecial = options.allowSpecial != 0;
    rules.isFirstMatch = options.isFirstMatch != 0;
    converter.setRules(rules, options.useAdminShare != 0);
}

// A menu item made of a message with one number in it.
template <class C>
void addCountItem(BasicMenuBuilder<C>& menu, const C* format, int count, ...) {
    va_list values;
    va_start(values, count);
    if (!takesIntegers(format, 1)) {
        menu.addItem(format, 0, 0);
    } else {
        ModuleBuffer buffer(1025 * sizeof(C));
        formatIntegers(buffer.as<C>(), format, 1, values);
        menu.addItem(buffer.as<C>(), 0, 0);
    }
    va_end(values);
}

// The first item's result tells the size of the whole well enough: the text takes its room
// once rather than growing item by item (a hint only: a longer item still grows it).
template <class Text>
void makeRoomForAll(Text& result, int separatorLength, int items) {
    const int64_t kMostRoom = int64_t(1) << 26;  // units; past it the text grows as it goes
    const int have = result.length();
    const int64_t room = (int64_t(have) + separatorLength) * items;
    if (items < 2 || have == 0 || room >= kMostRoom) return;
    result.setLength(static_cast<int>(room));
    result.setLength(have);
}

// A name that is itself a full path, as the temporary panel and the find results give them: a
// drive-letter path with its backslash, or a network path.
template <class C>
bool isFullPathName(const C* name, int length) {
    if (length >= 3 && name[1] == ':' && name[2] == '\\') {
        const C letter = static_cast<C>(name[0] | 0x20);
        return letter >= 'a' && letter <= 'z';
    }
    return length >= 3 && name[0] == '\\' && name[1] == '\\' &&
           isNetworkPath<C>(typename Road<C>::Text(name, length));
}

// The ".." under the cursor stands for the panel's folder only where that is a folder of files.
template <class C>
bool convertsFolder(const BasicPanelView<C>& panel) {
    return panel.cursorOnParent && !panel.folder.isEmpty() && !panel.pluginItems;
}

// A plug-in's panel whose items asked for are not files: nothing of it converts.
template <class C>
bool showsPluginItems(const BasicPanelView<C>& panel) {
    if (!panel.pluginItems) return false;
    for (int i = 0; i < panel.selected.size(); ++i)
        if (!isFullPathName(panel.selected.text(i), panel.selected.length(i))) return true;
    return panel.selected.size() == 0 && panel.cursorOnParent && !panel.folder.isEmpty();
}

template <class C>
void showPluginItemsBox(BasicHost<C>& host) {
    BasicMessageBuilder<C> box(host, kBoxWarning, kHelpPluginItems);
    box.addLine(kMsgErrorTitle);
    box.addLine(kMsgPluginItems);
    box.addButton(kMsgOk);
    box.show();
}

// Where each selected item lies: a full-path name stands on its own, split at its last
// backslash (a drive's root keeps it), any other name follows its folder (the panel's).
template <class C>
class PanelItems {
public:
    using Text = typename Road<C>::Text;
    explicit PanelItems(const BasicPanelView<C>& panel) : panel_(panel), folder_(&panel.folder) {}
    PanelItems(const PanelItems&) = delete;
    PanelItems& operator=(const PanelItems&) = delete;

    // Readies item i for folder() and name().
    void at(int i) {
        const C* name = panel_.selected.text(i);
        const int length = panel_.selected.length(i);
        name_ = name;
        whole_ = nullptr;
        folder_ = &panel_.folderOf(i);
        if (!isFullPathName(name, length)) return;
        whole_ = name;
        wholeLength_ = length;
        int cut = lastBackslashIn(name, length, Road<C>::kPanelPage);
        int folderLength = cut == 2 && name[1] == ':' ? 3 : cut;
        if (cut < 2) folderLength = cut = length;  // "\\SERVER": the server itself
        // The items of one folder share its text, as the converter compares it by content.
        if (own_.length() != folderLength ||
            memcmp(own_.data(), name, static_cast<size_t>(folderLength) * sizeof(C)) != 0)
            own_ = Text(name, folderLength);
        folder_ = &own_;
        name_ = cut + 1 < length ? name + cut + 1 : nullptr;
    }
    const Text& folder() const { return *folder_; }
    const C* name() const { return name_; }  // null: the folder itself
    // The item's whole path, for the question after it failed.
    Text path(int i) const {
        if (whole_) return Text(whole_, wholeLength_);
        return Text::joinPath(panel_.folderOf(i),
                              Text(panel_.selected.text(i), panel_.selected.length(i)));
    }
    // Back to the panel's own folder.
    void atPanelFolder() {
        folder_ = &panel_.folder;
        name_ = nullptr;
    }

private:
    const BasicPanelView<C>& panel_;
    const Text* folder_;
    const C* name_ = nullptr;
    const C* whole_ = nullptr;
    int wholeLength_ = 0;
    Text own_;
};

// What the preview's answer asks for.
enum class PreviewAnswer { back, deliver, deliverChosen };

// The preview at most shows this many result lines.
constexpr int kPreviewLines = 20;

// A menu item's text as a line that is no item: the hot-key mark left out ("&&" shows "&").
template <class C>
typename Road<C>::Text withoutHotKey(const C* text) {
    typename Road<C>::Text shown;
    for (int i = 0; text[i] != 0; ++i) {
        if (text[i] == '&' && text[++i] == 0) break;
        shown.append(text + i, 1);
    }
    return shown;
}

// Whether lines already holds text, letters of either case being the same (compared as the
// system upper-cases them, in the shares' code page).
template <class C>
bool holdsAnyCase(const ModuleVector<typename Road<C>::Text>& lines,
                  const typename Road<C>::Text& text) {
    typename Road<C>::Text key = Road<C>::shareOfPanel(text);
    key.makeUpper();
    for (int i = 0; i < lines.size(); ++i) {
        typename Road<C>::Text other = Road<C>::shareOfPanel(lines[i]);
        other.makeUpper();
        if (other.length() == key.length() && other.equals(key.data())) return true;
    }
    return false;
}

// F3 in the profile menu: the results profile would give, nothing delivered, each once. A
// single item that several shares contain is listed through each of them, and the chosen one
// goes in chosen. When nothing converts, the preview says why.
template <class C>
PreviewAnswer showPreview(BasicHost<C>& host, const Settings& options,
                          const typename Road<C>::Profile& profile,
                          typename Road<C>::Converter& converter,
                          const typename Road<C>::Text& configFilePath,
                          const BasicPanelView<C>& panel, typename Road<C>::Text& chosen) {
    using R = Road<C>;
    using Text = typename R::Text;
    ModuleVector<Text> lines{8};
    const int selected = panel.selected.size();
    bool single = selected == 1 || (selected == 0 && convertsFolder(panel));
    Text why;  // the last failed item's reason
    int whyMessage = kMsgAllFailed;
    ModuleVector<Text> found{8};
    {
        CommandSources<typename R::Converter> sources(converter);
        PanelItems<C> items(panel);
        try {
            startCommand<C>(converter, profile, options, configFilePath);
            if (single) {
                if (selected) items.at(0);
                converter.convertEvery(items.folder(), items.name(), profile, found);
                if (found.size() == 0)
                    why = reasonLine<C>(host, converter.whyNotConverted(items.folder(), items.name()),
                                        items.folder());
            } else {
                const Text none;
                for (int i = 0; i < selected; ++i) {
                    Text one;
                    items.at(i);
                    if (converter.convert(items.folder(), items.name(), profile, none, one))
                        found.append(one);
                    else
                        why = reasonLine<C>(host, converter.whyNotConverted(items.folder(), items.name()),
                                            items.folder());
                }
            }
        } catch (ConversionFailure error) {
            // What converted so far is shown; Enter then says why the rest did not.
            if (error == kNotLocalPath) whyMessage = kMsgNotLocalPath;
            if (error == kShareListFailed)
                why = reasonLine<C>(host, converter.whyNotConverted(items.folder(), nullptr),
                                    items.folder());
        }
    }
    // One item through several shares can repeat a path; several items give what Enter gives.
    for (int i = 0; i < found.size(); ++i)
        if (!single || !holdsAnyCase<C>(lines, found[i])) lines.append(found[i]);
    BasicMenuBuilder<C> menu(host, kMsgTitle, kMenuWrap, kHelpPreview);
    menu.setBottomText(withoutHotKey<C>(profileName<C>(host, profile)).data());
    const int shown = lines.size() < kPreviewLines ? lines.size() : kPreviewLines;
    for (int i = 0; i < shown; ++i) menu.addItem(lines[i].data(), 0, 0);
    if (lines.size() > shown)
        addCountItem<C>(menu, host.message(kMsgPreviewMore), 1, lines.size() - shown);
    if (lines.size() == 0) {
        menu.addItem(host.message(whyMessage), 0, 0);
        // The reason's lines as the box gives them.
        int from = 0;
        for (int at = 0; at <= why.length(); ++at) {
            if (at < why.length() && why.data()[at] != '\n') continue;
            if (at > from) menu.addItem(why.left(at).tail(from).data(), 0, 0);
            from = at + 1;
        }
    }
    int k = menu.show();
    if (k < 0) return PreviewAnswer::back;
    if (single && lines.size() > 1 && k < shown) {
        chosen = lines[k];
        return PreviewAnswer::deliverChosen;
    }
    return PreviewAnswer::deliver;
}

// Whether a command may ask the user and show boxes: a macro's may not, since the host lets
// the macro go on while a box waits.
enum class Asking { user, nobody };

// The result delivered as profile says (boxes, when tell, say what went wrong). A command typed
// on the command line replaces that line, which the host emptied when it ran it, with what
// converted, and leaves it when nothing did.
template <class C>
void deliverResult(BasicHost<C>& host, const typename Road<C>::Profile& profile,
                   const typename Road<C>::Text& result, bool fromCommandLine, bool tell = true) {
    if (!profile.toCommandLine)
        deliverToClipboard(host, result.data(), tell);
    else
        deliverToCommandLine(host, result.data(), tell, fromCommandLine);
}

// How a command's items went: how many it tried, how many failed, and why the last one did.
template <class C>
struct CommandTally {
    int total = 0;
    int failures = 0;
    bool inItem = false;  // a conversion is running: its kShareListFailed fails that item
    typename Road<C>::Text failedReason;  // why the last failed item did not convert, until shown
};

// One item of folder (name null: the folder itself) converted onto result; a failed one is
// counted with its reason.
template <class C>
bool convertItem(BasicHost<C>& host, const typename Road<C>::Profile& profile,
                 typename Road<C>::Converter& converter, const typename Road<C>::Text& folder,
                 const C* name, const typename Road<C>::Text& separator,
                 typename Road<C>::Text& result, CommandTally<C>& tally) {
    tally.inItem = true;
    bool converted = converter.convert(folder, name, profile, separator, result);
    tally.inItem = false;
    if (!converted) {
        ++tally.failures;
        tally.failedReason = reasonLine<C>(host, converter.whyNotConverted(folder, name), folder);
    }
    return converted;
}

// The host reports no selection while the cursor stands on "..": then the folder itself.
template <class C>
void convertParentStep(BasicHost<C>& host, const typename Road<C>::Profile& profile,
                       typename Road<C>::Converter& converter, const BasicPanelView<C>& panel,
                       const typename Road<C>::Text& separator, typename Road<C>::Text& result,
                       CommandTally<C>& tally) {
    if (!result.isEmpty() || !convertsFolder(panel)) return;
    ++tally.total;
    convertItem<C>(host, profile, converter, panel.folder, nullptr, separator, result, tally);
}

// The failure that ended the command, told in the error box (when show): a listing that broke
// down during an item (of folder) leaves that item unconverted too.
template <class C>
void reportFailure(BasicHost<C>& host, const Settings& options,
                   typename Road<C>::Converter& converter, const typename Road<C>::Text& folder,
                   ConversionFailure error, CommandTally<C>& tally, bool show) {
    if (error == kShareListFailed && tally.inItem) {
        ++tally.failures;
        tally.failedReason =
            reasonLine<C>(host, converter.whyNotConverted(folder, nullptr), folder);
    }
    if (show)
        showErrorBox<C>(host, options.enumNet != 0, error, tally.failures, tally.total,
                        tally.failedReason);
}

// The selection converted with profile and delivered as it says; the result is returned too.
template <class C>
CommandOutcome<C> convertAndDeliver(BasicHost<C>& host, const Settings& options,
                                    const typename Road<C>::Profile& profile,
                                    typename Road<C>::Converter& converter,
                                    const typename Road<C>::Text& configFilePath,
                                    const BasicPanelView<C>& panel, bool fromCommandLine = false,
                                    Asking asking = Asking::user) {
    using R = Road<C>;
    using Text = typename R::Text;
    const bool ask = asking == Asking::user;
    Text result;
    CommandTally<C> tally;
    int arrived = 0;  // selected items that converted
    CommandSources<typename R::Converter> sources(converter);
    PanelItems<C> items(panel);
    try {
        startCommand<C>(converter, profile, options, configFilePath);

        Text separator = Road<C>::ascii(profile.toCommandLine ? " " : "\r\n");
        const int selected = panel.selected.size();
        Text failedItem;  // the last item that failed, for the question
        for (int i = 0; i < selected; ++i) {
            ++tally.total;
            if (ask && !failedItem.isEmpty()) {
                Text asked = failedItem;
                Text why = tally.failedReason;
                failedItem = Text();
                tally.failedReason = Text();
                if (!askToContinue<C>(host, asked, why)) {
                    // The items the user stopped before did not arrive either.
                    tally.failures += selected - i;
                    tally.total = selected;
                    break;
                }
            }
            items.at(i);
            bool converted = convertItem<C>(host, profile, converter, items.folder(), items.name(),
                                            separator, result, tally);
            if (i == 0) makeRoomForAll(result, separator.length(), selected);
            if (converted)
                ++arrived;
            else
                failedItem = items.path(i);
        }
        items.atPanelFolder();
        convertParentStep<C>(host, profile, converter, panel, separator, result, tally);
        if (tally.failures != 0) throw kSomeNotConverted;
    } catch (ConversionFailure error) {
        reportFailure<C>(host, options, converter, items.folder(), error, tally, ask);
    }

    deliverResult<C>(host, profile, result, fromCommandLine, ask);
    CommandOutcome<C> outcome;
    outcome.text = result;
    // Every selected item that did not arrive, the ones a broken-down listing left unread too.
    const int selected = panel.selected.size();
    if (selected > 0)
        outcome.unconverted = selected - arrived;
    else if (panel.cursorOnParent && result.isEmpty())
        outcome.unconverted = 1;  // the folder of the ".." step
    return outcome;
}

}  // namespace

template <class C>
void runConvertCommand(BasicHost<C>& host, const Settings& options,
                       const typename Road<C>::Profiles& profiles,
                       typename Road<C>::Converter& converter,
                       const typename Road<C>::Text& configFilePath, bool fromCommandLine) {
    BasicPanelView<C> panel;
    if (!host.activePanel(panel) || !panel.isFilePanel) return;
    if (showsPluginItems(panel)) {
        showPluginItemsBox(host);
        return;
    }
    runConvertCommandOn<C>(host, options, profiles, converter, configFilePath, panel,
                           fromCommandLine);
}

template <class C>
void runConvertCommandOn(BasicHost<C>& host, const Settings& options,
                         const typename Road<C>::Profiles& profiles,
                         typename Road<C>::Converter& converter,
                         const typename Road<C>::Text& configFilePath,
                         const BasicPanelView<C>& panel, bool fromCommandLine) {
    using Text = typename Road<C>::Text;
    static const int kProfileMenuKeys[] = {kKeyF3, 0};
    int highlighted = -1;  // the entry a preview returned from
    int chosen = -1;
    for (;;) {
        BasicMenuBuilder<C> menu(host, kMsgTitle, kMenuWrap, kHelpProfileMenu);
        menu.setBottom(kMsgMenuBottom);
        menu.setBreakKeys(kProfileMenuKeys);
        for (int i = 0; i < profiles.size(); ++i) {
            if (i == 2) menu.addSeparator();
            const int entry = i >= 2 ? i + 1 : i;
            menu.addItem(profileName<C>(host, profiles[i]), entry == highlighted, 0);
        }
        int breakCode = -1;
        int k = menu.show(&breakCode);
        if (k < 0 || k > profiles.size()) return;
        // Entries below the separator sit one place lower than their profiles.
        chosen = k > 2 ? k - 1 : k;
        // A menu without a separator has no entry at its count: such an answer names no profile.
        if (chosen >= profiles.size()) return;
        if (breakCode != 0) break;
        Text picked;
        PreviewAnswer answer = showPreview<C>(host, options, profiles[chosen], converter,
                                              configFilePath, panel, picked);
        if (answer == PreviewAnswer::deliver) break;
        if (answer == PreviewAnswer::deliverChosen) {
            deliverResult<C>(host, profiles[chosen], picked, fromCommandLine);
            return;
        }
        highlighted = k;
    }
    convertAndDeliver<C>(host, options, profiles[chosen], converter, configFilePath, panel,
                         fromCommandLine);
}

template <class C>
CommandOutcome<C> runProfileCommand(BasicHost<C>& host, const Settings& options,
                                    const typename Road<C>::Profiles& profiles,
                                    typename Road<C>::Converter& converter,
                                    const typename Road<C>::Text& configFilePath, int chosen) {
    BasicPanelView<C> panel;
    if (chosen < 0 || chosen >= profiles.size()) return CommandOutcome<C>();
    if (!host.activePanel(panel) || !panel.isFilePanel) return CommandOutcome<C>();
    if (showsPluginItems(panel)) {
        // A macro's call shows no box: its count says that nothing of the panel converted.
        CommandOutcome<C> none;
        none.unconverted = panel.selected.size() > 0 ? panel.selected.size() : 1;
        return none;
    }
    return convertAndDeliver<C>(host, options, profiles[chosen], converter, configFilePath, panel,
                                false, Asking::nobody);
}

template <class C>
int profileNamed(const BasicHost<C>& host, const typename Road<C>::Profiles& profiles,
                 const C* name) {
    const int length = textLength(name);
    for (int i = 0; i < profiles.size(); ++i) {
        const C* shown = profileName<C>(host, profiles[i]);
        // The menu's hot-key marks count or not: "&Clipboard" and "Clipboard" both name it.
        int at = 0;
        int unmarked = 0;
        bool same = true;
        for (const C* c = shown; *c; ++c) {
            if (same && (at >= length || name[at] != *c)) same = false;
            ++at;
        }
        if (same && at == length) return i;
        bool plain = true;
        for (const C* c = shown; *c; ++c) {
            if (*c == '&') continue;
            if (unmarked >= length || name[unmarked] != *c) {
                plain = false;
                break;
            }
            ++unmarked;
        }
        if (plain && unmarked == length) return i;
    }
    return -1;
}
