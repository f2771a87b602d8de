// ravelin-host interactive: the console host at the keyboard. A person picks the folder and
// the items of the panel, runs the plug-in or its options dialog, and answers the menu, the
// boxes and the dialog by typing; every answer is one line of stdin.
#include "console_commands.h"
#include "console_view.h"
#include "demo_machine.h"
#include "host_double.h"
#include "machine.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

const char* const kHelp =
    "  N [N ...]       select or unselect items by their numbers (e.g. 1 3)\n"
    "  NAME            select or unselect an item by its name; a name not in the folder\n"
    "                  is added to the panel as a file (\"sel NAME\" for names like commands)\n"
    "  all, none       select every item, or none\n"
    "  cursor N|NAME   put the cursor on an item (0: on \"..\")\n"
    "  cd N|NAME|PATH  open a folder: its number, its name, \"..\" or a full path (C:\\Data)\n"
    "  ls              show the panel again\n"
    "  go  (or F11)    run the plug-in on the selection, as from the plug-ins menu\n"
    "  config (or F9)  the plug-in's configuration dialog\n"
    "  f1 (or F1)      the plug-in's help, at its contents; \"help TOPIC\" opens a topic\n"
    "  q               quit (so does the end of the input)\n"
    "In the menu, the boxes and the dialog: a number chooses, Enter takes the default,\n"
    "c cancels as Esc does, help (or F1) shows the help page the plug-in named for it.\n"
    "In a help page: a link's number opens it, Enter goes back.\n";

// Columns of the help window's text, as the host shows it on its usual 80x25 console.
const int kHelpWidth = 68;

std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Changes ASCII letters alone, so the bytes of accented letters in UTF-8 or OEM text stay as they
// are.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// "help", or F1 as terminals send it: ESC O P (xterm, tmux), ESC [ 1 1 ~, ESC [ [ A (the
// Linux console).
bool isHelpKey(const std::string& line) {
    // The line is lowered before the comparison, so the escape sequences below are spelled in
    // lower case too: ESC O P is looked for as ESC o p.
    std::string word = lower(trim(line));
    return word == "help" || word == "f1" || word.find("\x1bop") != std::string::npos ||
           word.find("\x1b[11~") != std::string::npos || word.find("\x1b[[a") != std::string::npos;
}

// A line that starts with ESC counts as a cancel, and F1 arrives as such a line. A question that
// offers help therefore has to test isHelpKey first.
bool isCancel(const std::string& line) {
    std::string word = lower(trim(line));
    return word == "c" || word == "esc" || word == "cancel" || (!line.empty() && line[0] == 0x1B);
}

// The numbers of a line such as "1 3,4"; false when it holds anything else.
bool numbers(const std::string& line, std::vector<int>* out) {
    // The list is emptied first and may hold the leading numbers even when the result is false: "3
    // x" fails with 3 already in it. Use it after a true result only. A blank line is false as
    // well.
    out->clear();
    const char* p = line.c_str();
    while (*p) {
        if (*p == ' ' || *p == ',' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        long value = strtol(p, &end, 10);
        // With end == p nothing was read, so a letter was met. The upper limit also keeps the cast
        // to int in range.
        if (end == p || value < 0 || value > 100000) return false;
        out->push_back(static_cast<int>(value));
        p = end;
    }
    return !out->empty();
}

// A fixed-size field may be filled to its last byte with no terminating zero, so the copy stops at
// the first zero or at size, whichever comes first.
std::string boundedText(const char* data, size_t size) {
    size_t n = 0;
    while (n < size && data[n]) ++n;
    return std::string(data, n);
}

// Answers the plug-in's questions from the keyboard.
class KeyboardResponder : public HostResponder {
public:
    // Once set it stays set: later questions are answered as Esc without reading, and
    // InteractiveHost::command returns false so that the session closes.
    bool ended = false;  // the input ended during a question
    // Borrowed, not owned. While it is null, showHelp reports that there is no help file.
    const HostDouble* host = nullptr;  // whose help file F1 opens

    // F1 on a window: the page it named; then, page by page, the links the person follows.
    void showHelp(const HostText& topic) {
        if (topic.null || topic.text.empty()) {
            say("  (no help topic given: F1 shows nothing here)\n");
            return;
        }
        const HelpFile* help = host ? &host->helpFile() : nullptr;
        if (!help || help->path.empty()) {
            say("  (no help file beside the plug-in: F1 shows nothing)\n");
            return;
        }
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
        // whole path as the name.
        std::string name = help->path.substr(help->path.find_last_of("\\/") + 1);
        std::string current = topic.text;
        // Each pass of this loop shows one page, and the inner loop reads answers until a local
        // link is picked. Its break leaves the inner loop alone, so the next pass looks up the new
        // topic.
        while (true) {
            const HelpTopic* page = help->find(current);
            if (!page) {
                say("  (%s has no topic %s)\n", name.c_str(), oemToUtf8(current).c_str());
                return;
            }
            HelpPage shown = layOutTopic(*page, kHelpWidth);
            say("Help %s, topic %s:\n", name.c_str(), oemToUtf8(page->name).c_str());
            sayLines(drawHelpPage(shown, true), "  ");
            int links = static_cast<int>(shown.links.size());
            while (true) {
                if (links > 0) {
                    say("Open a link 1-%d, Enter goes back: ", links);
                } else {
                    say("Enter goes back: ");
                }
                std::string line;
                // Leaves help altogether, back to the question or prompt it was opened from. The
                // pages passed on the way are not remembered, so Enter on a third page does not
                // return to the second.
                if (!read(&line) || trim(line).empty() || isCancel(line)) return;
                std::vector<int> picked;
                if (numbers(line, &picked) && picked.size() == 1 && picked[0] >= 1 &&
                    picked[0] <= links) {
                    const HelpLink& link = shown.links[picked[0] - 1];
                    if (link.local()) {
                        // The target is copied into current because link points into shown, which
                        // is gone when the next page is laid out.
                        current = link.target;
                        break;
                    }
                    say("  (%s is outside this help file)\n", oemToUtf8(link.target).c_str());
                    continue;
                }
                say("  a link's number, or Enter\n");
            }
        }
    }

    HostAnswer answerMenu(const MenuCall& call) override {
        // Separators get no number, so typed numbers and menu indexes drift apart: for an item, a
        // separator and an item this holds {0, 2}, and typing 2 answers 2, while typing 1 answers
        // 0.
        std::vector<int> choices;  // menu index of each number, from 1
        int preselected = -1;
        for (size_t i = 0; i < call.items.size(); ++i) {
            if (call.items[i].Separator) continue;
            choices.push_back(static_cast<int>(i));
            if (preselected < 0 && call.items[i].Selected) preselected = static_cast<int>(i);
        }
        // With no item marked, Enter takes the first real one. A menu without any choice keeps -1,
        // so Enter then answers as Esc does.
        if (preselected < 0 && !choices.empty()) preselected = choices[0];
        sayLines(drawMenu(call, true), "  ");
        while (true) {
            // Turns the preselected menu index back into the number on the screen: with choices
            // {0, 2} and index 2 preselected, the position is 1 and the prompt says 2.
            say("Choose 1-%d (Enter: %d), c cancels: ", static_cast<int>(choices.size()),
                static_cast<int>(std::find(choices.begin(), choices.end(), preselected) -
                                 choices.begin()) + 1);
            std::string line;
            if (!read(&line)) return answer(-1);
            if (isHelpKey(line)) {
                showHelp(call.helpTopic);
                // The input may have ended inside the help page. The question is then closed as
                // Esc instead of being drawn again.
                if (ended) return answer(-1);
                sayLines(drawMenu(call, true), "  ");
                continue;
            }
            if (isCancel(line)) return answer(-1);
            if (trim(line).empty()) return answer(preselected);
            std::vector<int> picked;
            if (numbers(line, &picked) && picked.size() == 1 && picked[0] >= 1 &&
                picked[0] <= static_cast<int>(choices.size())) {
                return answer(choices[picked[0] - 1]);
            }
            say("  a number from 1 to %d, or c\n", static_cast<int>(choices.size()));
        }
    }

    HostAnswer answerMessage(const MessageCall& call) override {
        sayLines(drawMessage(call, call.buttonsNumber > 1), "  ");
        int buttons = call.buttonsNumber;
        while (true) {
            if (buttons > 1) {
                say("Press 1-%d (Enter: 1), c for Esc: ", buttons);
            } else {
                say("Press Enter%s, c for Esc: ", buttons == 1 ? " for the button" : "");
            }
            std::string line;
            if (!read(&line)) return answer(-1);
            if (isHelpKey(line)) {
                showHelp(call.helpTopic);
                if (ended) return answer(-1);
                sayLines(drawMessage(call, call.buttonsNumber > 1), "  ");
                continue;
            }
            if (isCancel(line)) return answer(-1);
            // Enter presses the first button, index 0. A message without buttons has none to
            // report, so Enter gives -1, the same as Esc.
            if (trim(line).empty()) return answer(buttons > 0 ? 0 : -1);
            std::vector<int> picked;
            if (numbers(line, &picked) && picked.size() == 1 && picked[0] >= 1 &&
                picked[0] <= buttons) {
                // Buttons are numbered from 1 on the screen and from 0 in the answer, so typing 2
                // answers 1.
                return answer(picked[0] - 1);
            }
            say("  a number from 1 to %d, Enter, or c\n", buttons);
        }
    }

    HostAnswer answerDialog(const DialogCall& call) override {
        // A working copy: flips are made here so that the next drawing shows them, while the
        // plug-in's own items in call stay untouched. What reaches the host is the list in
        // result.toggles.
        std::vector<FarDialogItem> items = call.items;
        std::vector<int> boxes;  // item index of each check box number, from 1
        // Both are item indexes, not button numbers. The first button marked as default wins.
        int okButton = -1, firstButton = -1;  // Enter presses the default button
        for (size_t i = 0; i < items.size(); ++i) {
            int index = static_cast<int>(i);
            if (items[i].Type == DI_CHECKBOX) boxes.push_back(index);
            if (items[i].Type != DI_BUTTON) continue;
            if (firstButton < 0) firstButton = index;
            if (okButton < 0 && items[i].DefaultButton) okButton = index;
        }
        // Without a default button Enter presses the first one. A dialog with no button at all
        // keeps -1, and the prompt then says "close".
        if (okButton < 0) okButton = firstButton;
        HostAnswer result;
        while (true) {
            sayLines(drawDialog(call, items, true), "  ");
            say("Toggle a box by its number; Enter or 0: %s, c cancels: ",
                okButton >= 0 ? screenText(boundedText(items[okButton].Data,
                                                       sizeof(items[okButton].Data)))
                                    .c_str()
                              : "close");
            std::string line;
            // If reading fails, ended is set and control falls through to the cancel below. The
            // same happens when the input ends inside the help page, so the dialog is not drawn
            // again in either case.
            if (read(&line) && isHelpKey(line)) {
                showHelp(call.helpTopic);
                if (!ended) continue;
            }
            if (ended || isCancel(line)) {
                result.index = -1;
                // Flips made before a cancel are dropped, so an Esc answer carries no changes.
                result.toggles.clear();
                return result;
            }
            std::vector<int> picked;
            // Just a lone 0 closes the dialog. In "0 1" the 0 is reported as an unknown box and
            // box 1 is still flipped.
            if (trim(line).empty() || (numbers(line, &picked) && picked == std::vector<int>{0})) {
                result.index = okButton;
                return result;
            }
            if (!numbers(line, &picked)) {
                say("  numbers of boxes, Enter, or c\n");
                continue;
            }
            // Numbers are taken one at a time, and a bad one is skipped without undoing the
            // others: with two enabled boxes, "1 5 2" flips 1 and 2 and complains about 5.
            for (int number : picked) {
                if (number < 1 || number > static_cast<int>(boxes.size())) {
                    say("  there is no box %d\n", number);
                    continue;
                }
                FarDialogItem& box = items[boxes[number - 1]];
                if (box.Flags & DIF_DISABLE) {
                    say("  box %d is disabled\n", number);
                    continue;
                }
                box.Selected = box.Selected ? 0 : 1;
                // Records the item index, not the typed number. A box flipped twice is back in its
                // first state here and stands in the list twice.
                result.toggles.push_back(boxes[number - 1]);
            }
        }
    }

private:
    bool read(std::string* line) {
        // After the end of the input no further read is tried, so a plug-in that keeps asking gets
        // Esc each time instead of waiting for the keyboard.
        if (ended || !machine::readLine(line)) {
            ended = true;
            say("\n(end of input: Esc)\n");
            return false;
        }
        return true;
    }
    static HostAnswer answer(int index) {
        HostAnswer result;
        result.index = index;
        return result;
    }
};

// One session at the prompt. It keeps its own panel, which commands edit freely and convert hands
// to the host, and lends the host its keyboard_ to answer questions. The host is borrowed and has
// to outlive the session.
class InteractiveHost {
public:
    InteractiveHost(HostDouble& host, const ConsoleOptions& options)
        : host_(host), verbose_(options.verbose) {
        host_.setResponder(&keyboard_);
        keyboard_.host = &host_;
    }
    // The host holds a pointer to keyboard_, which dies with this object, so the pointer is taken
    // back first.
    ~InteractiveHost() { host_.setResponder(nullptr); }

    // Expects the path in OEM bytes. When a drive path cannot be listed, a panel that has a folder
    // stays as it was. Another path, such as a network one, still opens, and its items can then be
    // typed by name.
    void open(const std::string& oemFolder) {
        std::vector<PanelEntry> items;
        bool local = oemFolder.size() >= 2 && oemFolder[1] == ':';
        if (!listPanel(oemFolder, &items)) {
            if (local && !panel_.curDir.empty()) {
                say("  cannot read the folder %s\n", oemToUtf8(oemFolder).c_str());
                return;
            }
            say("  (%s cannot be listed here: type the names of its items)\n",
                oemToUtf8(oemFolder).c_str());
        }
        // Starting from a fresh setup drops the old cursor name, which belonged to the folder
        // being left.
        panel_ = PanelSetup();
        panel_.curDir = oemFolder;
        panel_.items = items;
        show();
    }

    void show() { sayLines(drawPanel(panel_, true), "  "); }
    std::string folder() const { return oemToUtf8(panel_.curDir); }

    // False when the person is done.
    bool command(const std::string& input) {
        // Command words are tried first, then numbers, and what remains is taken as an item name.
        // That order is why an item called "all" needs "sel all". Only the first word is lowered
        // for the comparison; the rest keeps its case for names and paths.
        std::string line = trim(input);
        std::string word = lower(line.substr(0, line.find(' ')));
        std::string rest = line.find(' ') == std::string::npos ? std::string()
                                                                : trim(line.substr(line.find(' ')));
        std::vector<int> picked;
        if (line.empty() || word == "ls") {
            // An empty line just draws the panel again, while "ls" lists the folder anew before
            // drawing.
            if (word == "ls") reread();
            show();
        } else if (word == "q" || word == "quit" || word == "exit") {
            return false;
        } else if ((word == "help" || word == "?" || word == "h") && rest.empty()) {
            say("%s", kHelp);
        } else if (word == "help") {
            // Typed text is UTF-8, while topic names are handled in OEM bytes, so it is converted
            // before the lookup.
            keyboard_.showHelp(HostText::of(utf8ToOem(rest).c_str()));
        } else if (isHelpKey(line)) {
            // As the host's list of plug-in help opens it.
            keyboard_.showHelp(HostText::of("Contents"));
        } else if (word == "go" || word == "f11" || word == "convert") {
            convert();
        } else if (word == "config" || word == "f9" || word == "configure") {
            configure();
        } else if (word == "cd" && !rest.empty()) {
            changeFolder(rest);
        } else if (word == "all" || word == "none") {
            for (PanelEntry& item : panel_.items) item.selected = word == "all";
            show();
        } else if (word == "cursor" && !rest.empty()) {
            placeCursor(rest);
        } else if (word == "sel" && !rest.empty()) {
            toggleName(rest);
        } else if (numbers(line, &picked)) {
            // Each number flips its own item, so "1 1" leaves item 1 as it was. Item 1 is the
            // first after "..", which has no entry in panel_.items.
            for (int number : picked) {
                if (number >= 1 && number <= static_cast<int>(panel_.items.size())) {
                    panel_.items[number - 1].selected = !panel_.items[number - 1].selected;
                } else {
                    say("  there is no item %d (\"..\" cannot be selected)\n", number);
                }
            }
            show();
        } else {
            toggleName(line);
        }
        // A question or help page opened by the command may have met the end of the input, and the
        // session closes then too.
        return !keyboard_.ended;
    }

private:
    // A drive's root already ends in a backslash and other folders do not: "C:\" gives "C:\Data",
    // and "C:\Data" gives "C:\Data\Sub".
    std::string childPath(const std::string& name) const {
        const std::string& folder = panel_.curDir;
        if (!folder.empty() && folder.back() == '\\') return folder + name;
        return folder + "\\" + name;
    }

    std::string parentPath() const {
        std::string folder = panel_.curDir;
        size_t slash = folder.find_last_of('\\');
        if (slash == std::string::npos) return folder;
        // The root keeps its backslash: for "C:\Data" the last one is at 2, so the first three
        // characters, "C:\", are returned. For "C:\Data\Sub" it is at 7 and the result is
        // "C:\Data". The root itself is its own parent.
        if (slash == 2 && folder[1] == ':') return folder.substr(0, 3);  // the drive's root
        return slash == 0 ? folder : folder.substr(0, slash);
    }

    // Compares OEM bytes exactly, case included. The pointer leads into panel_.items and is good
    // only until that list grows or is replaced.
    PanelEntry* find(const std::string& oemName) {
        for (PanelEntry& item : panel_.items) {
            if (item.name == oemName) return &item;
        }
        return nullptr;
    }

    void reread() {
        std::vector<PanelEntry> items;
        // A folder that cannot be listed now keeps its present items, including names typed by
        // hand.
        if (!listPanel(panel_.curDir, &items)) return;
        for (PanelEntry& item : items) {
            // Selections are carried over by name, since positions may have shifted. find still
            // searches the old list, so the replacement below has to come last. Typed names that
            // the new listing lacks disappear with it.
            if (PanelEntry* old = find(item.name)) item.selected = old->selected;
        }
        panel_.items = items;
    }

    void changeFolder(const std::string& utf8) {
        std::vector<int> picked;
        std::string target;
        // A single number is an item number even if a folder bears that name: a folder called
        // "2024" is opened by its position or its full path.
        if (numbers(utf8, &picked) && picked.size() == 1) {
            int number = picked[0];
            if (number == 0) {
                target = parentPath();
            } else if (number <= static_cast<int>(panel_.items.size()) &&
                       (panel_.items[number - 1].attributes & 0x10)) {
                target = childPath(panel_.items[number - 1].name);
            } else {
                say("  item %d is no folder\n", number);
                return;
            }
        } else if (utf8 == "..") {
            target = parentPath();
        } else if ((utf8.size() >= 2 && utf8[1] == ':') || utf8.compare(0, 2, "\\\\") == 0) {
            target = utf8ToOem(utf8);
            // "C:" becomes "C:\", and "C:\Data\" loses its last backslash, while the three
            // characters of "C:\" are left alone. This is the form that childPath and parentPath
            // work with.
            if (target.size() == 2) target += '\\';
            if (target.size() > 3 && target.back() == '\\') target.pop_back();
        } else {
            target = childPath(utf8ToOem(utf8));
        }
        open(target);
    }

    void placeCursor(const std::string& utf8) {
        std::vector<int> picked;
        if (numbers(utf8, &picked) && picked.size() == 1) {
            int number = picked[0];
            if (number == 0) {
                // An empty cursor name stands for the first item, which is ".." in this panel.
                panel_.cursor.clear();
            } else if (number <= static_cast<int>(panel_.items.size())) {
                // The cursor is kept by name, so it stays on its item when "ls" lists the folder
                // in another order.
                panel_.cursor = panel_.items[number - 1].name;
            } else {
                say("  there is no item %d\n", number);
                return;
            }
        } else if (find(utf8ToOem(utf8))) {
            panel_.cursor = utf8ToOem(utf8);
        } else {
            say("  there is no item %s here\n", utf8.c_str());
            return;
        }
        show();
    }

    // An unknown name is added already selected, which lets a person try names the folder does not
    // hold. Typing the same name again finds the added entry and unselects it.
    void toggleName(const std::string& utf8) {
        std::string name = utf8ToOem(utf8);
        if (PanelEntry* listed = find(name)) {
            listed->selected = !listed->selected;
        } else {
            PanelEntry item;
            item.name = name;
            item.selected = true;
            // The directory bit 0x10 is not set, so "cd" by number refuses this entry.
            item.attributes = 0x20;
            panel_.items.push_back(item);
            say("  (%s is not in the folder: added to the panel as a file)\n", utf8.c_str());
        }
        show();
    }

    void printCalls() {
        if (!verbose_) return;
        for (const HostCallRef& ref : host_.sequence) {
            std::string line = compactCall(host_, ref);
            // A call that compactCall gives no text for is left out of the list.
            if (!line.empty()) say("  . %s\n", line.c_str());
        }
    }

    void convert() {
        std::string before;
        // Read before the plug-in runs, because the text alone tells later whether the clipboard
        // changed. A plug-in that stores the very same text is thus reported as leaving it
        // unchanged.
        bool hadText = hostClipboardText(CF_OEMTEXT, &before);
        // Clearing comes before the run, so that commandLineSet and the printed calls belong to
        // this run and not to an earlier one.
        host_.clearRecords();
        host_.setPanel(panel_);
        // The plug-in runs inside this call, and its menus, boxes and dialogs come back through
        // keyboard_ before it returns.
        HANDLE result = host_.openPlugin(1, 0);
        printCalls();
        say("OpenPlugin -> %s\n",
            result == INVALID_HANDLE_VALUE ? "INVALID_HANDLE_VALUE" : "a panel");
        // A command line set by the run is the result to show, and the clipboard is then not
        // reported.
        if (host_.commandLineSet) {
            say("command line:\n  %s>%s\n", oemToUtf8(panel_.curDir).c_str(),
                oemToUtf8(host_.commandLine).c_str());
            return;
        }
        std::string after;
        bool hasText = hostClipboardText(CF_OEMTEXT, &after);
        if (!hasText) {
            say("the clipboard holds no text\n");
            return;
        }
        say(hadText && after == before ? "the clipboard is unchanged:\n"
                                       : "the clipboard now holds:\n");
        // Prints the text line by line, split at CR LF. For "a\r\nb" the first end is 1 and start
        // moves to 3; then no end is found and the rest, "b", closes the loop. A text ending in CR
        // LF shows an empty last line.
        size_t start = 0;
        while (true) {
            size_t end = after.find("\r\n", start);
            say("  %s\n", oemToUtf8(after.substr(start, end == std::string::npos
                                                              ? end
                                                              : end - start)).c_str());
            if (end == std::string::npos) break;
            start = end + 2;
        }
    }

    void configure() {
        host_.clearRecords();
        int result = host_.configure(0);
        printCalls();
        say("Configure -> %d: %s\n", result, result ? "the options were stored" : "nothing stored");
        if (!result) return;
        std::string text;
        // Read back from the registry rather than from the dialog's answer, so it shows what was
        // really stored. A value that is not there appears as "-".
        for (const StoredOption& option : readStoredOptions(host_.rootKey())) {
            text += std::string(text.empty() ? "" : ", ") + option.name + "=" +
                    (option.present ? std::to_string(option.number()) : std::string("-"));
        }
        say("  %s\n", text.c_str());
    }

    HostDouble& host_;
    bool verbose_;
    KeyboardResponder keyboard_;
    // The session's working panel, in OEM bytes. convert passes it to the host at each run, so
    // changes made between runs take effect at the next one.
    PanelSetup panel_;
};

}  // namespace

// Prepares the demo machine and the SUBST drives, loads the plug-in, serves commands until the
// person quits or the input ends, then undoes the setup. Returns 1 when the demo machine or the
// plug-in cannot be set up, else 0.
int runInteractive(const ConsoleOptions& options) {
    machine::startTerminal();
    say("Ravelin console host, interactive. \"help\" lists the commands, \"q\" quits.\n");
    std::string dll = options.dll;
    std::string folder = options.folder;
    DemoMachine demo;
    if (options.demoMachine) {
        std::string error;
        if (!setUpDemoMachine(options.dll, options.rootKey, &demo, &error)) {
            say("cannot set up the demo machine: %s\n", error.c_str());
            // A setup that failed midway may have left parts behind, so it is torn down before
            // leaving.
            tearDownDemoMachine();
            return 1;
        }
        dll = demo.pluginDll;
        if (folder.empty()) folder = kDemoStartFolder;
        say("The demo machine is ready: the plug-in with its config.xml in %s\n",
            ansiToUtf8(dll.substr(0, dll.find_last_of("\\/"))).c_str());
    }
    // folder is UTF-8 up to this point, whichever source it came from, and is turned into OEM
    // bytes only when the session opens it.
    if (folder.empty()) folder = ansiToUtf8(machine::currentFolder());
    for (const auto& subst : options.substs) {
        // A drive that cannot be defined is reported, and the run goes on without it.
        if (!machine::defineSubst(subst.first, subst.second))
            say("cannot define the SUBST drive %s\n", subst.first.c_str());
    }

    int status = 0;
    {
        // The inner block ends the host's life before the SUBST drives and the demo machine are
        // removed below.
        HostDouble host(makePluginModule(dll));
        // The settings key and the language are given before load(), which reads the language
        // files.
        host.setRootKey(options.rootKey);
        host.setLanguage(options.language);
        if (!host.load()) {
            say("cannot load %s: %s\n", dll.c_str(), host.module().error().c_str());
            status = 1;
        } else {
            std::string language = host.languageFile();
            say("Plug-in %s, language file %s\n", oemToUtf8(host.module().moduleName()).c_str(),
                language.empty() ? "none"
                                 : language.substr(language.find_last_of("\\/") + 1).c_str());
            InteractiveHost session(host, options);
            session.open(utf8ToOem(folder));
            say("Numbers select items, \"go\" runs the plug-in, \"config\" opens its dialog.\n");
            std::string line;
            while (true) {
                say("%s> ", session.folder().c_str());
                if (!machine::readLine(&line)) {
                    say("\n(end of input)\n");
                    break;
                }
                if (!session.command(line)) break;
            }
            // The plug-in is told of the exit while it is still loaded, and unloaded after that.
            host.exitFar();
            host.unload();
            say("ExitFAR; the plug-in is unloaded. Bye.\n");
        }
    }
    // Reached after a failed load too, since that only sets status, so the drives and the demo
    // machine are cleaned up either way.
    for (const auto& subst : options.substs) machine::removeSubst(subst.first, subst.second);
    if (options.demoMachine) tearDownDemoMachine();
    return status;
}
