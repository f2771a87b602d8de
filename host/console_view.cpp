/*
 * Turns recorded host calls and panel setups into text for a person at a console. Texts from the
 * plug-in are OEM bytes and are converted to UTF-8 before they are measured, so widths count
 * characters and not bytes. Panels, menus, messages and help pages become rows that frame() puts
 * in a box, while a dialog is painted on a grid because its items carry coordinates. The draw
 * functions return lines, and say and sayLines do the writing. compactCall gives one line for a
 * call, and for panels it parses the text that HostDouble::describePanel wrote.
 */
#include "console_view.h"

#include "machine.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

const DWORD kSelectedFlag = 0x40000000;
const DWORD kDirectoryAttribute = 0x10;

// The piece is a string because a frame character such as "═" takes three bytes in UTF-8, so the
// count-and-char constructor of std::string cannot repeat it.
std::string repeat(const char* piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The width is in characters, as columns() counts them. A text that is already wider is returned
// whole, not cut.
std::string padRight(const std::string& text, int width) {
    int used = columns(text);
    return used >= width ? text : text + std::string(static_cast<size_t>(width - used), ' ');
}

// An odd space goes to the right: "abc" in a width of 8 has 5 to spare, 2 before it and 3 after.
std::string centred(const std::string& text, int width) {
    int used = columns(text);
    if (used >= width) return text;
    int left = (width - used) / 2;
    return std::string(static_cast<size_t>(left), ' ') + padRight(text, width - left);
}

// A record's field may be full with no zero at its end, so the size bounds the search.
std::string boundedText(const char* data, size_t size) {
    size_t n = 0;
    while (n < size && data[n]) ++n;
    return std::string(data, n);
}

// A framed box: the title in the top edge, rows padded to the widest (a row "-" is a
// separator across the frame).
std::vector<std::string> frame(const std::string& title, const std::vector<std::string>& rows,
                               const std::string& bottom = std::string(), int minWidth = 0) {
    // Counts the characters between the two side edges. The 4 covers a space and at least one line
    // character on either side of the title: "Menu" needs 8, drawn as "═ Menu ═". Rows need 2, for
    // the space at each side.
    int inner = std::max(minWidth, columns(title) + 4);
    inner = std::max(inner, columns(bottom) + 4);
    for (const std::string& row : rows) {
        if (row != "-") inner = std::max(inner, columns(row) + 2);
    }
    // Centres the label in the edge and gives an odd character to the right: for "Menu" in 9 the
    // label takes 6, with 1 before and 2 after. An empty text gives an unbroken line.
    auto edge = [inner](const std::string& text, const char* left, const char* right) {
        if (text.empty()) return left + repeat("═", inner) + right;
        std::string label = " " + text + " ";
        int before = (inner - columns(label)) / 2;
        int after = inner - columns(label) - before;
        return left + repeat("═", before) + label + repeat("═", after) + right;
    };
    std::vector<std::string> out;
    out.push_back(edge(title, "╔", "╗"));
    for (const std::string& row : rows) {
        // The test is on the whole row, so a caller with a real text of one dash has to change it
        // first, as drawHelpPage does.
        if (row == "-") {
            out.push_back("╟" + repeat("─", inner) + "╢");
        } else {
            out.push_back("║ " + padRight(row, inner - 2) + " ║");
        }
    }
    out.push_back(edge(bottom, "╚", "╝"));
    return out;
}

// HostDouble::quote undone: the bytes of a quoted text.
std::string unquote(const std::string& quoted) {
    std::string out;
    // Starts at 1 and stops before the last character, which leaves out the surrounding quotation
    // marks.
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        // A backslash right before the closing quotation mark has nothing left to escape and is
        // taken as it stands.
        if (c != '\\' || i + 2 >= quoted.size()) {
            out += c;
            continue;
        }
        char next = quoted[++i];
        switch (next) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'x':
            // Exactly two hex digits belong to the escape: for \x41, i stands on the x, "41" gives
            // the byte 0x41, and skipping 2 leaves the loop's own step to move on to the next
            // character.
            out += static_cast<char>(strtol(quoted.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
            break;
        default: out += next;
        }
    }
    return out;
}

// Reads the number right behind the first occurrence of the key; strtol stops at the first
// character that is no digit. A missing key gives 0, which the caller cannot tell from a written
// 0.
int numberAfter(const std::string& text, const char* key, int base = 10) {
    size_t at = text.find(key);
    return at == std::string::npos
               ? 0
               : static_cast<int>(strtol(text.c_str() + at + strlen(key), nullptr, base));
}

std::string shownText(const HostText& text) {
    return text.null ? std::string("null") : "\"" + oemToUtf8(text.text) + "\"";
}

// A negative result is shown as Esc. The item's text is added when the result is a valid index; a
// larger one is printed as a bare number.
std::string menuChoice(const MenuCall& call) {
    if (call.result < 0) return format("%d (Esc)", call.result);
    std::string text;
    if (call.result < static_cast<int>(call.items.size())) {
        const FarMenuItem& item = call.items[call.result];
        text = " \"" + oemToUtf8(boundedText(item.Text, sizeof(item.Text))) + "\"";
    }
    return format("%d", call.result) + text;
}

}  // namespace

// ---- texts ---------------------------------------------------------------------------------

std::string encodeUtf8(const std::u16string& text) { return fromUtf16(CP_UTF8, text); }

// These conversions go through UTF-16, the common ground between the code pages. CP_OEMCP and
// CP_ACP are the system's own settings, so the same bytes can give other characters on another
// machine.
std::string oemToUtf8(const std::string& oem) { return encodeUtf8(toUtf16(CP_OEMCP, oem)); }
std::string ansiToUtf8(const std::string& ansi) { return encodeUtf8(toUtf16(CP_ACP, ansi)); }
std::string utf8ToOem(const std::string& utf8) { return fromUtf16(CP_OEMCP, decodeUtf8(utf8)); }
std::string utf8ToAnsi(const std::string& utf8) { return fromUtf16(CP_ACP, decodeUtf8(utf8)); }
std::string ansiToOem(const std::string& ansi) {
    return fromUtf16(CP_OEMCP, toUtf16(CP_ACP, ansi));
}
std::string oemToAnsi(const std::string& oem) {
    return fromUtf16(CP_ACP, toUtf16(CP_OEMCP, oem));
}

// Adds no line break; the format has to bring its own.
void say(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatV(fmt, args);
    va_end(args);
    machine::write(text);
}

// Joins the lines first, so that a whole screen goes out in a single write.
void sayLines(const std::vector<std::string>& lines, const std::string& indent) {
    std::string text;
    for (const std::string& line : lines) text += indent + line + "\n";
    machine::write(text);
}

// A single & marks a hot key and is dropped, while a double one stands for the character itself:
// "&Save && quit" becomes "Save & quit". Use it for texts the host would draw, and oemToUtf8 for
// names, where an & is part of the name.
std::string screenText(const std::string& oem) {
    std::string plain;
    for (size_t i = 0; i < oem.size(); ++i) {
        if (oem[i] == '&' && i + 1 < oem.size() && oem[i + 1] == '&') {
            plain += '&';
            ++i;
        } else if (oem[i] != '&') {
            plain += oem[i];
        }
    }
    return oemToUtf8(plain);
}

int columns(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the three bytes
        // of "═" count as 1. A double-width character also counts as 1.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// ---- screens -------------------------------------------------------------------------------

std::vector<std::string> drawPanel(const PanelSetup& panel, bool numbered) {
    // As the host's panel: the cursor on the named item, else on the first one.
    int cursor = 0, index = panel.parentEntry ? 1 : 0;
    for (const PanelEntry& item : panel.items) {
        if (!panel.cursor.empty() && item.name == panel.cursor) cursor = index;
        ++index;
    }
    int nameWidth = 24;
    for (const PanelEntry& item : panel.items) {
        nameWidth = std::max(nameWidth, columns(oemToUtf8(item.name)));
    }
    std::vector<std::string> rows;
    // The row lambda compares this index with the cursor and moves it on, so it must start again
    // from 0 after the search above.
    index = 0;
    int selected = 0;
    auto row = [&](const std::string& number, bool marked, const std::string& name,
                   const char* kind) {
        std::string mark = index == cursor ? ">" : " ";
        mark += marked ? "*" : " ";
        std::string text = numbered ? format("%3s ", number.c_str()) : std::string();
        rows.push_back(text + mark + " " + padRight(name, nameWidth) + format(" %6s", kind));
        ++index;
    };
    if (panel.parentEntry) row("", false, "..", "Up");
    // Numbers count the real items from 1 and leave ".." without one, so they do not depend on
    // whether the parent entry is shown.
    int number = 1;
    for (const PanelEntry& item : panel.items) {
        if (item.selected) ++selected;
        bool folder = (item.attributes & kDirectoryAttribute) != 0;
        row(format("%d", number++), item.selected, oemToUtf8(item.name), folder ? "Folder" : "");
    }
    if (panel.items.empty() && !panel.parentEntry) rows.push_back("(empty)");
    std::string bottom = selected ? format("%d selected", selected) : std::string();
    return frame(oemToUtf8(panel.curDir), rows, bottom);
}

// The value -2 for chosen leaves out the marker column. Any other value adds it, and -1, which
// matches no item, draws it without a mark.
std::vector<std::string> drawMenu(const MenuCall& call, bool numbered, int chosen) {
    std::vector<std::string> rows;
    int number = 1;
    for (size_t i = 0; i < call.items.size(); ++i) {
        const FarMenuItem& item = call.items[i];
        if (item.Separator) {
            rows.push_back("-");
            continue;
        }
        std::string text = screenText(boundedText(item.Text, sizeof(item.Text)));
        // Separators get no number, whereas chosen is an index into all items. For A, a separator
        // and B the numbers are 1 and 2, but the indexes are 0 and 2.
        std::string lead = numbered ? format("%d  ", number++) : std::string();
        if (chosen != -2) lead += static_cast<int>(i) == chosen ? "> " : "  ";
        rows.push_back(lead + text);
    }
    return frame(screenText(call.title.text), rows, screenText(call.bottom.text));
}

std::vector<std::string> drawMessage(const MessageCall& call, bool numbered) {
    int firstButton = call.itemsNumber - call.buttonsNumber;
    std::vector<std::string> lines;
    std::string buttons;
    // Starts at 1 because entry 0 is the title, which goes into the frame's edge.
    for (int i = 1; i < static_cast<int>(call.lines.size()); ++i) {
        std::string text = screenText(call.lines[i].text);
        if (i < firstButton) {
            lines.push_back(text);
        } else {
            if (!buttons.empty()) buttons += "  ";
            // Button numbers start at 1: with 5 items and 2 buttons firstButton is 3, so entry 3
            // shows as 1 and entry 4 as 2.
            buttons += numbered ? format("%d [ %s ]", i - firstButton + 1, text.c_str())
                                : "[ " + text + " ]";
        }
    }
    // Lines and buttons share the width of the widest of them, so they are centred on the same
    // axis.
    int width = columns(buttons);
    for (const std::string& line : lines) width = std::max(width, columns(line));
    std::vector<std::string> rows;
    for (const std::string& line : lines) rows.push_back(centred(line, width));
    if (!buttons.empty()) rows.push_back(centred(buttons, width));
    std::string title = call.lines.empty() ? std::string() : screenText(call.lines[0].text);
    return frame(title, rows, std::string(), width + 2);
}

std::vector<std::string> drawHelpPage(const HelpPage& page, bool numbered) {
    // A row "-" would draw a rule: a text line of one dash keeps a space after it.
    auto row = [](const std::string& oem) { return oem == "-" ? std::string("- ") : oemToUtf8(oem); };
    std::vector<std::string> rows;
    for (const std::string& line : page.title) rows.push_back(row(line));
    if (!page.title.empty()) rows.push_back("-");
    for (const std::string& line : page.text) rows.push_back(row(line));
    // The link list is added just for the numbered form; its numbers are the positions in
    // page.links plus 1.
    if (numbered && !page.links.empty()) {
        rows.push_back("-");
        for (size_t i = 0; i < page.links.size(); ++i) {
            rows.push_back(format("%2d  ", static_cast<int>(i) + 1) +
                           oemToUtf8(page.links[i].text));
        }
    }
    // With the two side edges, 78 makes a box of 80 columns; a wider row still widens it.
    return frame("Help", rows, std::string(), 78);
}

// The items are passed apart from the call, so a caller can draw their current state. The call
// itself supplies nothing but the size.
std::vector<std::string> drawDialog(const DialogCall& call, const std::vector<FarDialogItem>& items,
                                    bool numbered) {
    // The numbered form shifts everything right by 4 columns: three for a check box's number and
    // one to keep it off the dialog.
    const int gutter = numbered ? 4 : 0;
    int width = std::max(call.x2, 1) + gutter, height = std::max(call.y2, 1);
    for (const FarDialogItem& item : items) {
        // Grows the grid for an item that reaches beyond the dialog's size. With x2 = 76 and the
        // gutter the width is 80, and an item ending at 72 asks for 77, so 80 stays.
        width = std::max(width, item.X2 + 1 + gutter);
        height = std::max(height, std::max(item.Y1, item.Y2) + 1);
    }
    std::vector<std::u16string> grid(static_cast<size_t>(height),
                                     std::u16string(static_cast<size_t>(width), u' '));
    // Clips at the grid's edges, so an item placed partly outside loses those characters instead
    // of writing out of bounds. Each UTF-16 unit takes one cell.
    auto put = [&](int x, int y, const std::u16string& text) {
        if (y < 0 || y >= height) return;
        for (size_t i = 0; i < text.size(); ++i) {
            int col = x + static_cast<int>(i);
            if (col >= 0 && col < width) grid[y][col] = text[i];
        }
    };
    auto wide = [](const std::string& utf8) { return decodeUtf8(utf8); };
    int boxLeft = gutter, boxRight = width - 1;
    // Boxes are drawn in a pass of their own, so the other items lie on top of them whatever their
    // order. The last box also sets the edges that separators join.
    for (const FarDialogItem& item : items) {
        if (item.Type != DI_DOUBLEBOX && item.Type != DI_SINGLEBOX) continue;
        bool twin = item.Type == DI_DOUBLEBOX;
        int x1 = item.X1 + gutter, x2 = item.X2 + gutter;
        boxLeft = x1;
        boxRight = x2;
        for (int x = x1 + 1; x < x2; ++x) {
            put(x, item.Y1, twin ? u"═" : u"─");
            put(x, item.Y2, twin ? u"═" : u"─");
        }
        for (int y = item.Y1 + 1; y < item.Y2; ++y) {
            put(x1, y, twin ? u"║" : u"│");
            put(x2, y, twin ? u"║" : u"│");
        }
        put(x1, item.Y1, twin ? u"╔" : u"┌");
        put(x2, item.Y1, twin ? u"╗" : u"┐");
        put(x1, item.Y2, twin ? u"╚" : u"└");
        put(x2, item.Y2, twin ? u"╝" : u"┘");
        std::string text = screenText(boundedText(item.Data, sizeof(item.Data)));
        std::u16string title = wide(" " + text + " ");
        // Painted over the finished top edge. For x1 = 3 and x2 = 72 the box is 70 wide, so a
        // title of 6 starts at 3 + 64 / 2 = 35.
        put(x1 + (x2 - x1 + 1 - static_cast<int>(title.size())) / 2, item.Y1, title);
    }
    // Buttons of a centred group share their row, centred together in the dialog.
    std::vector<std::pair<int, std::u16string>> group;
    // The first member of each pair is the row. The group is emptied after drawing, so the next
    // row starts a new one, and an empty group returns early because it has no front.
    auto flushGroup = [&]() {
        if (group.empty()) return;
        std::u16string row;
        for (const auto& button : group) row += (row.empty() ? u"" : u" ") + button.second;
        put(gutter + (width - gutter - static_cast<int>(row.size())) / 2, group.front().first, row);
        group.clear();
    };
    int checkBox = 0;
    for (const FarDialogItem& item : items) {
        std::string text = screenText(boundedText(item.Data, sizeof(item.Data)));
        int x = item.X1 + gutter;
        if (item.Type == DI_TEXT && (item.Flags & DIF_SEPARATOR)) {
            // The line fills the space between the two joints: for edges 3 and 72 it is 68 long,
            // and the joints land exactly on the box's sides.
            std::u16string line(static_cast<size_t>(boxRight - boxLeft - 1), u'─');
            put(boxLeft, item.Y1, u"╟" + line + u"╢");
        } else if (item.Type == DI_TEXT) {
            put(x, item.Y1, wide(text));
        } else if (item.Type == DI_CHECKBOX) {
            // A disabled box is counted as well, though it shows "--", so the numbers of the
            // others stay put: with the second of three disabled they read 1, -- and 3.
            ++checkBox;
            bool off = (item.Flags & DIF_DISABLE) != 0;
            put(x, item.Y1, wide(std::string(item.Selected ? "[x] " : "[ ] ") + text));
            if (numbered) put(0, item.Y1, wide(off ? " --" : format("%3d", checkBox)));
        } else if (item.Type == DI_BUTTON) {
            std::u16string label =
                wide(item.DefaultButton ? "{ " + text + " }" : "[ " + text + " ]");
            if (item.Flags & DIF_CENTERGROUP) {
                // A centred button on another row closes the group collected so far, since a group
                // is drawn on a single row.
                if (!group.empty() && group.front().first != item.Y1) flushGroup();
                group.emplace_back(item.Y1, label);
            } else {
                put(x, item.Y1, label);
            }
        }
    }
    // The last group has no later button to trigger its drawing, so without this call it would be
    // missing.
    flushGroup();
    std::vector<std::string> out;
    // Blank rows above and below the dialog are cut, while those between are kept. On a blank grid
    // top stays at height and bottom at 0, so the loop below adds nothing.
    int top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        if (grid[y].find_first_not_of(u' ') == std::u16string::npos) continue;
        top = std::min(top, y);
        bottom = y;
    }
    for (int y = top; y <= bottom; ++y) {
        std::u16string line = grid[y];
        while (!line.empty() && line.back() == u' ') line.pop_back();
        out.push_back(encodeUtf8(line));
    }
    return out;
}

// Takes an OEM folder name and fills the list with OEM names, but asks the machine in ANSI. On
// failure it returns false with the list already emptied.
bool listPanel(const std::string& oemFolder, std::vector<PanelEntry>* items) {
    items->clear();
    std::string folder = oemToAnsi(oemFolder);
    std::vector<DiskEntry> entries;
    bool listed = machine::listFolder(folder, &entries);
    // A second try for a path with a drive letter: if the drive is a substituted one, the folder
    // behind it is listed directly.
    if (!listed && folder.size() >= 2 && folder[1] == ':') {
        char target[MAX_PATH] = {};
        std::string drive = folder.substr(0, 2);
        if (QueryDosDeviceA(drive.c_str(), target, MAX_PATH) &&
            strncmp(target, "\\??\\", 4) == 0) {
            // A drive substituted for a network folder: \??\UNC\SERVER\SHARE stands for \\SERVER\SHARE.
            std::string real = strncmp(target + 4, "UNC\\", 4) == 0
                                   ? std::string("\\\\") + (target + 8)
                                   : std::string(target + 4);
            // Drops the drive's two characters and puts the real folder in front: if R: stands for
            // C:\Work, "R:\sub" is listed as "C:\Work\sub".
            listed = machine::listFolder(real + folder.substr(2), &entries);
        }
    }
    if (!listed) return false;
    // Works on a copy, so the entry keeps its own case. The empty check is there because the call
    // needs a buffer to write to.
    auto upper = [](std::string text) {
        if (!text.empty()) CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
        return text;
    };
    // Folders come first, then names by their upper-case form, so "b" sorts after "A". Names equal
    // in that form keep the order in which they were listed.
    std::stable_sort(entries.begin(), entries.end(),
                     [&upper](const DiskEntry& a, const DiskEntry& b) {
                         if (a.folder != b.folder) return a.folder;
                         return upper(a.name) < upper(b.name);
                     });
    for (const DiskEntry& entry : entries) {
        PanelEntry item;
        item.name = ansiToOem(entry.name);
        item.attributes = entry.folder ? kDirectoryAttribute : 0x20;
        items->push_back(item);
    }
    return true;
}

// ---- calls ---------------------------------------------------------------------------------

std::string compactCall(const HostDouble& host, const HostCallRef& ref) {
    switch (ref.kind) {
    case HostCallKind::GetMsg: return std::string();
    case HostCallKind::Menu: {
        const MenuCall& call = host.menus[ref.index];
        return format("Menu(%s, %d items) -> %s", shownText(call.title).c_str(), call.itemsNumber,
                      menuChoice(call).c_str());
    }
    case HostCallKind::Message: {
        const MessageCall& call = host.messageBoxes[ref.index];
        std::string text;
        for (size_t i = 0; i < call.lines.size(); ++i) {
            bool button = static_cast<int>(i) >= call.itemsNumber - call.buttonsNumber;
            std::string line = oemToUtf8(call.lines[i].text);
            text += (i ? " | " : "") + (button ? "[" + line + "]" : "\"" + line + "\"");
        }
        std::string flags = call.flags == FMSG_WARNING ? "FMSG_WARNING"
                                                       : format("0x%lX", (unsigned long)call.flags);
        return format("Message(%s, %s) -> %d", flags.c_str(), text.c_str(), call.result);
    }
    case HostCallKind::Dialog: {
        const DialogCall& call = host.dialogs[ref.index];
        std::string closing;
        // Names the item that closed the dialog when the result is a valid index; a negative
        // result is shown as Esc.
        if (call.result >= 0 && call.result < static_cast<int>(call.items.size())) {
            const FarDialogItem& item = call.items[call.result];
            closing = " \"" + oemToUtf8(boundedText(item.Data, sizeof(item.Data))) + "\"";
        } else if (call.result < 0) {
            closing = " (Esc)";
        }
        return format("Dialog(%d, %d, %d, %d, %d items) -> %d%s", call.x1, call.y1, call.x2,
                      call.y2, call.itemsNumber, call.result, closing.c_str());
    }
    case HostCallKind::Control: {
        const ControlCall& call = host.controls[ref.index];
        if (call.command == FCTL_SETCMDLINE || call.command == FCTL_INSERTCMDLINE) {
            return format("Control(%s, %s) -> %d",
                          call.command == FCTL_SETCMDLINE ? "FCTL_SETCMDLINE" : "FCTL_INSERTCMDLINE",
                          shownText(call.text).c_str(), call.result);
        }
        if (call.command == FCTL_GETPANELINFO && call.panelGiven) {
            const std::string& panel = call.panel;
            // The keys are looked for in the first line alone, since the lines after it list item
            // names that could hold the same words.
            std::string head = panel.substr(0, panel.find('\n'));
            size_t start = head.find("CurDir=");
            size_t end = head.find(" items=");
            std::string curDir;
            if (start != std::string::npos && end != std::string::npos) {
                // The 7 is the length of "CurDir=". What lies between the two keys is still
                // quoted, and unquoting gives back OEM bytes, which are converted when printed.
                curDir = unquote(head.substr(start + 7, end - start - 7));
            }
            int type = numberAfter(head, "type=");
            const bool plugin = head.find(" plugin=1") != std::string::npos;
            // describePanel leaves this key out for an ordinary file panel, so the value reads as
            // false there. That does no harm, because kind looks at it only after the plug-in
            // test.
            const bool realNames = (numberAfter(head, " flags=0x", 16) & PFLAGS_REALNAMES) != 0;
            const char* kind = type != PTYPE_FILEPANEL ? "panel of another kind"
                               : !plugin               ? "file panel"
                               : realNames             ? "plug-in's panel of real names"
                                                       : "plug-in's panel, no real names";
            return format("Control(FCTL_GETPANELINFO) -> %s \"%s\", %d items, %d selected", kind,
                          oemToUtf8(curDir).c_str(), numberAfter(head, " items="),
                          numberAfter(head, " selected="));
        }
        // Reached by other commands, and by a panel request that got no record to fill, so there
        // is no panel text to parse.
        return format("Control(%d) -> %d", call.command, call.result);
    }
    case HostCallKind::Window: {
        const WindowCall& call = host.windowCalls[ref.index];
        return format("%s(%s) -> %d, FileName \"%s\"",
                      call.editor ? "EditorControl" : "ViewerControl",
                      call.editor ? "ECTL_GETINFO" : "VCTL_GETINFO", static_cast<int>(call.result),
                      oemToUtf8(call.name).c_str());
    }
    default: break;  // kinds of the Unicode face
    }
    return std::string();
}
