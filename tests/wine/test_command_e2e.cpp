// The convert command and the options dialog end to end: the real Ravelin.dll, copied with its
// language files beside a config.xml, run by the host double on the real registry, SUBST drives,
// clipboard and our netapi32 double; the Win9x family in a child process; the host's
// pointer-sized values above 4 GB.
#include "../common/dialog_cases.h"
#include "core/owners.h"
#include "support/clipboard_holder.h"
#include "support/held_net_double.h"
#include "support/plugin_session.h"
#include "support/wine_check.h"

#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

// The plug-in's options for these tests, under the current user. The two keys below are the
// machine's own, so only the names a test wrote there may be removed.
const char kRoot[] = "Software\\Ravelin Command Tests\\Plugins";
const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
const char kWin9xKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\LanMan";

// The REG_MULTI_SZ layout: a zero after each line and one more at the end, so {"a", "b"} becomes
// five bytes. The zeros are part of the string, so its length must come from size().
std::string multiString(const std::vector<std::string>& lines) {
    std::string data;
    for (const std::string& line : lines) data += line + '\0';
    return data + '\0';
}

// Shares written into the server's registry keys for one case, removed again at its end.
class RegistryShares {
public:
    // Names are noted before the write is tried, so a write that failed costs only a delete that
    // finds nothing.
    ~RegistryShares() {
        for (const std::string& name : ntValues)
            wc::regDeleteValue(HKEY_LOCAL_MACHINE, kNtKey, name.c_str());
        for (const std::string& name : win9xKeys)
            wc::regDeleteTree(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\" + name).c_str());
    }
    // Here a share is one value named after it, a list of lines in which only Path differs between
    // the tests' shares.
    bool nt(const char* name, const char* path) {
        ntValues.push_back(name);
        std::string data = multiString({"CSCFlags=0", "MaxUses=4294967295",
                                        std::string("Path=") + path, "Permissions=0", "Type=0"});
        return wc::regSetValue(HKEY_LOCAL_MACHINE, kNtKey, name, REG_MULTI_SZ, data.data(),
                               static_cast<DWORD>(data.size()));
    }
    // Here a share is a key of its own with a Path value, which is why the destructor removes a
    // whole tree for it.
    bool win9x(const char* name, const char* path) {
        win9xKeys.push_back(name);
        return wc::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\" + name).c_str(),
                                "Path", path);
    }

private:
    std::vector<std::string> ntValues, win9xKeys;
};

class Session : public PluginSession {
public:
    Session(const std::string& configXml, const char* options = "------",
            const char* language = nullptr)
        : PluginSession(kRoot, configXml, options, "", language) {}

    // Message 19 is itself the format and must take two ints in this order; failedOf(2, 3) fills
    // in 2 failures of 3 items. Anything past 511 characters would be cut.
    std::string failedOf(int failures, int total) const {
        char line[512];
        snprintf(line, sizeof line, message(19).c_str(), failures, total);
        return line;
    }
};

// One way of closing the options dialog from the table the native tests run as well: what
// Configure returns, the dialog's records, what is stored after it, and what the dialog shows
// when opened again.
void checkDialogCase(const dialogcases::DialogCase& c) {
    using namespace dialogcases;
    SCOPE("%s", c.name);
    // Without a stored string the session starts with seven dashes, that is, with nothing stored.
    Session session("", c.storedBefore ? c.storedBefore : "-------");
    HostDouble& host = *session.host;
    // The answer has to wait in the queue before Configure is called, because Configure returns
    // only after the dialog has closed.
    host.queueAnswer(c.closedBy, c.toggles);
    CHECK_EQ_INT(host.configure(0), c.result);
    REQUIRE(host.dialogs.size() == 1);
    const DialogCall& dialog = host.dialogs[0];
    // The items are read by fixed index below, so a dialog of another size ends the case here.
    REQUIRE(dialog.itemsNumber == kItemCount && dialog.items.size() == kItemCount);
    CHECK_EQ_INT(dialog.y2, 16);
    // The first item's right edge sets the width: the dialog reaches four columns past it.
    CHECK_EQ_INT(dialog.x2, dialog.items[0].X2 + 4);
    CHECK_EQ_INT(dialog.items[kHidden].Focus, 1);
    CHECK_EQ_INT(dialog.items[kOk].DefaultButton, 1);
    // The administrative share's box closes the first group.
    CHECK_EQ_INT(dialog.items[kAdminShare].Type, DI_CHECKBOX);
    CHECK_EQ_STR(dialog.items[kAdminShare].Data, session.message(22));
    CHECK_EQ_INT(dialog.items[kAdminShare].Y1, 5);
    // Goes through the whole dialog, so a box disabled by mistake is found as well as one left
    // enabled. Only the two network boxes may be disabled, and only on Win9x; the mask leaves the
    // other flags out of the comparison.
    for (int i = 0; i < kItemCount; ++i) {
        SCOPE("item %d", i);
        const bool ntOnly = i == kNet || i == kDnsName;
        DWORD disabled = c.win9x && ntOnly ? static_cast<DWORD>(DIF_DISABLE) : 0;
        CHECK_EQ_INT(dialog.items[i].Flags & DIF_DISABLE, disabled);
    }
    // Being disabled is not enough: a 1 stored earlier must not show as a ticked box that the user
    // cannot clear.
    if (c.win9x) CHECK_EQ_INT(dialog.items[kNet].Selected, 0);

    if (!c.storedAfter) {
        // A case without storedAfter expects no write at all, so even the plug-in's key must not
        // have been created.
        CHECK(!wc::regKeyExists(HKEY_CURRENT_USER, (std::string(kRoot) + "\\Ravelin").c_str()));
    } else {
        std::vector<StoredOption> stored = readStoredOptions(kRoot);
        REQUIRE(stored.size() == 8);  // the table's seven, then useDnsName
        for (int i = 0; i < 7; ++i) {
            SCOPE("%s", kOptionNames[i]);
            // A '-' in storedAfter means the value must be absent, and then it has no type or
            // number to compare. A digit is the expected DWORD: '1' - '0' is 1.
            CHECK_EQ_INT(stored[i].present, c.storedAfter[i] != '-');
            if (!stored[i].present) continue;
            CHECK_EQ_INT(stored[i].type, REG_DWORD);
            CHECK_EQ_INT(stored[i].data.size(), 4);
            CHECK_EQ_INT(stored[i].number(), c.storedAfter[i] - '0');
        }
    }

    // The second opening is cancelled, so it shows what the plug-in now holds without changing it.
    host.queueAnswer(-1);
    host.configure(0);
    REQUIRE(host.dialogs.size() == 2);
    std::string held;
    // One digit per box in the order of kBoxItems: ticked, clear, ticked reads "101".
    for (int item : kBoxItems)
        held += static_cast<char>('0' + host.dialogs[1].items[item].Selected);
    CHECK_EQ_STR(held, c.held);
}

// A share list whose second element lacks its path: the listing breaks down.
const char kBrokenShares[] =
    "<profiles><shares><share name='WIN' path='C:\\windows'/><share name='NOPATH'/>"
    "</shares></profiles>";

const char kTwoProfiles[] =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<profiles>\n"
    " <profile name='Slashes' resultTo='CommandLine' QuoteSpaces='false' pattern='file://$1'>\n"
    "  <replace what='\\' to='/'/>\n"
    " </profile>\n"
    " <profile name='Bare' resultTo='Clipboard' QuoteSpaces='true'/>\n"
    "</profiles>\n";

// Committed memory above 4 GB in a 64-bit process (anywhere in a 32-bit one): a pointer-sized
// value that keeps only its low half no longer names the same place there.
void* memoryAbove4Gb(size_t bytes) {
    if (sizeof(void*) == 8) {
        // Bit 31 of the low half set too: cut to an int, the value would also change its sign.
        const unsigned long long step = 0x4000000000ull;
        // The first address has 5 in its high half and 0x87650000 in its low half. The step
        // changes the high half only, so the low half keeps bit 31 and its 64 KB alignment through
        // all sixteen tries.
        for (unsigned long long at = 0x587650000ull; at < 16 * step; at += step) {
            void* wanted = reinterpret_cast<void*>(static_cast<uintptr_t>(at));
            void* memory = VirtualAlloc(wanted, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (memory) return memory;
        }
    }
    // In a 64-bit process this is the fallback when the sixteen places are taken. It promises no
    // address above 4 GB and may return null, so the caller checks both.
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
}

}  // namespace

// With the host double above 4 GB in a 64-bit process, ModuleNumber has a high half: every
// service call brings it back whole, and OpenPlugin answers INVALID_HANDLE_VALUE in all bits.
TEST_CASE(pointer_sized_values_keep_their_high_half) {
    void* memory = memoryAbove4Gb(sizeof(HostDouble));
    REQUIRE(memory != nullptr);
    // Held in 64 bits in either build, because shifting a 32-bit value by 32 would be undefined.
    unsigned long long address = reinterpret_cast<uintptr_t>(memory);
    if (sizeof(void*) == 8) REQUIRE(address >> 32 != 0);
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    // The DLL and both language files are copied to a fresh folder without a config.xml, so the
    // menu has the built-in entries only.
    std::string folder = wc::makeTempDir();
    for (const char* file : {"Ravelin.dll", "RavelinEng.lng", "RavelinRus.lng"})
        CHECK(CopyFileA(wc::besideExe(file).c_str(), (folder + "\\" + file).c_str(), FALSE));
    clearStoredOptions(kRoot);
    // Built in place, so the host's own address is the one above 4 GB, and that address is the
    // ModuleNumber expected below. Such an object must be ended by an explicit destructor call,
    // not by delete.
    HostDouble* host = new (memory) HostDouble(checkedDll(folder + "\\Ravelin.dll"));
    host->setRootKey(kRoot);
    // A failed load skips the checks but not the cleanup, which has to run either way.
    if (CHECK(host->load())) {
        CHECK_EQ_INT(host->moduleNumber(), address);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        host->setPanel(panel("C:\\windows", {"win.ini"}));
        host->queueAnswer(0);
        HANDLE converted = host->openPlugin(1, 0);
        // Compared at pointer width: a result cut to 32 bits and widened with zeros would be
        // 4294967295 in a 64-bit process, not -1.
        CHECK_EQ_INT(reinterpret_cast<intptr_t>(converted), -1);
        CHECK(converted == INVALID_HANDLE_VALUE);
        CHECK_EQ_STR(clipboard(), unc("WIN\\win.ini"));
        // An item no share holds: the menu, then the box.
        host->setPanel(panel("C:\\WORK", {"A.TXT"}));
        host->queueAnswer(0);
        host->queueAnswer(0);
        CHECK_EQ_INT(reinterpret_cast<intptr_t>(host->openPlugin(1, 0)), -1);
        host->queueAnswer(-1);
        CHECK_EQ_INT(host->configure(0), 0);

        // Two commands opened a menu each, the second of them also a box, and Configure the
        // dialog. The counts matter because the loops below would pass on empty records.
        CHECK_EQ_INT(host->menus.size(), 2);
        CHECK_EQ_INT(host->messageBoxes.size(), 1);
        CHECK_EQ_INT(host->dialogs.size(), 1);
        CHECK(!host->getMsgs.empty());
        CHECK_EQ_INT(host->wrongModuleNumbers, 0);
        for (const MenuCall& call : host->menus) CHECK_EQ_INT(call.moduleNumber, address);
        for (const MessageCall& call : host->messageBoxes) CHECK_EQ_INT(call.moduleNumber, address);
        for (const DialogCall& call : host->dialogs) CHECK_EQ_INT(call.moduleNumber, address);
        for (const GetMsgCall& call : host->getMsgs) CHECK_EQ_INT(call.moduleNumber, address);
        host->exitFar();
    }
    // The destructor runs while its memory is still there; only then is the block given back, with
    // size 0 as MEM_RELEASE demands.
    host->~HostDouble();
    VirtualFree(memory, 0, MEM_RELEASE);
    clearStoredOptions(kRoot);
}

// Answers are positions in the menu and the separator takes one: 0 and 1 are built in, 2 is the
// line, 3 and 4 are the file's profiles. Position 5 lies past the end and must act like a
// cancelled menu.
TEST_CASE(menu_offers_the_profiles_and_maps_the_entries) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    struct Row {
        const char* label;
        int answer;
        // HOST in these strings stands for the computer's name, which is put in when the row is
        // checked.
        const char* commandLine;  // nullptr: untouched
        std::string clipboard;
    } rows[] = {
        {"cancelled", -1, nullptr, "old"},
        {"first built-in", 0, nullptr, unc("WIN\\win.ini")},
        {"second built-in", 1, "\\\\HOST\\WIN\\win.ini", "old"},
        {"below the separator", 3, "file://HOST/WIN/win.ini", "old"},
        {"last entry", 4, nullptr, computerName() + "\\WIN\\win.ini"},
        {"past the last entry", 5, nullptr, "old"},
    };
    Session session(kTwoProfiles);
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        HANDLE result = session.convert(panel("C:\\windows", {"win.ini"}), row.answer);
        // The same answer for a cancelled menu as for a delivered path, since the command never
        // opens a panel.
        CHECK(result == INVALID_HANDLE_VALUE);
        HostDouble& host = *session.host;
        REQUIRE(host.menus.size() == 1);
        const MenuCall& menu = host.menus[0];
        CHECK_EQ_STR(menu.title.text, session.message(0));
        CHECK_EQ_INT(menu.flags, FMENU_WRAPMODE);
        CHECK_EQ_INT(menu.itemsNumber, 5);
        CHECK_EQ_STR(menu.items[0].Text, session.message(1));
        CHECK_EQ_STR(menu.items[1].Text, session.message(2));
        CHECK_EQ_INT(menu.items[2].Separator, 1);
        CHECK_EQ_STR(menu.items[3].Text, "Slashes");
        CHECK_EQ_STR(menu.items[4].Text, "Bare");
        CHECK(host.messageBoxes.empty());
        CHECK_EQ_STR(clipboard(), row.clipboard);
        if (row.commandLine) {
            std::string expected = row.commandLine;
            // The four letters of HOST are replaced once, so a row with a command line must
            // contain them, and contain them first where the name belongs.
            size_t at = expected.find("HOST");
            expected.replace(at, 4, computerName());
            CHECK(host.commandLineSet);
            CHECK_EQ_STR(host.commandLine, expected);
        } else {
            // Delivery to the clipboard must not also touch the command line; setting it to the
            // same text would count as touching it.
            CHECK(!host.commandLineSet);
        }
    }
}

// F3 in the profile menu: the preview of the real DLL, its items through every share of one
// item, Esc back to the same profile, Enter delivering the chosen path, the count past 20.
TEST_CASE(preview_lists_every_share_and_delivers_the_chosen_path) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    net.add(L"SYS", L"C:\\windows\\system32");
    net.add(L"ROOTC", L"C:\\");
    Session session("");
    // The three shares lie one inside the other and all hold the item. The deepest folder comes
    // first, since it leaves the shortest rest: SYS, then WIN, then ROOTC.
    const std::vector<std::string> through = {unc("SYS\\kernel32.dll"),
                                              unc("WIN\\system32\\kernel32.dll"),
                                              unc("ROOTC\\windows\\system32\\kernel32.dll")};
    std::vector<std::string> many, manyLines;
    // f10.txt to f32.txt: the first 20 get a line each, and the 21st line is message 31 with the 3
    // left over.
    for (int i = 0; i < 23; ++i) {
        many.push_back("f" + std::to_string(i + 10) + ".txt");
        if (i < 20) manyLines.push_back(unc("SYS\\f" + std::to_string(i + 10) + ".txt"));
    }
    char more[256];
    snprintf(more, sizeof more, session.message(31).c_str(), 3);
    manyLines.push_back(more);
    struct Row {
        const char* label;
        std::vector<std::string> selected;
        std::vector<std::pair<int, bool>> answers;  // each menu's answer; true: closed by F3
        std::vector<std::string> preview;
        // The highlight is read from the third menu recorded, as the preview comes between the two
        // profile menus.
        int highlightedAfter;  // the second profile menu's selected entry (-2: no second menu)
        // Empty means that the text is not compared as a whole; the row with many items counts its
        // line ends instead.
        std::string clipboard;
        // Only a part that must occur; the full text is then compared with the third path.
        const char* commandLine;
    } rows[] = {
        {"Enter on the second share", {"kernel32.dll"}, {{0, true}, {1, false}}, through, -2,
         through[1], nullptr},
        {"to the command line", {"kernel32.dll"}, {{1, true}, {2, false}}, through, -2, "old",
         "ROOTC"},
        {"Esc back to the same profile, then Esc", {"kernel32.dll"},
         {{1, true}, {-1, false}, {-1, false}}, through, 1, "old", nullptr},
        {"twenty lines and the rest counted; Enter delivers", many, {{0, true}, {0, false}},
         manyLines, -2, "", nullptr},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        HostDouble& host = *session.host;
        host.clearRecords();
        host.setPanel(panel("C:\\windows\\system32", row.selected));
        for (const auto& answer : row.answers) {
            // The extra {0} closes the menu by its break key number 0, which is F3, with the given
            // entry highlighted. Without it the entry is chosen by Enter, or the menu is left by
            // Esc at -1.
            if (answer.second)
                host.queueAnswer(answer.first, {0});
            else
                host.queueAnswer(answer.first);
        }
        host.openPlugin(1, 0);
        CHECK(host.messageBoxes.empty());
        // One menu for each queued answer: fewer would mean that a step was skipped, more that a
        // menu opened unasked.
        REQUIRE(host.menus.size() == row.answers.size());
        CHECK_EQ_STR(host.menus[0].bottom.text, session.message(30));
        REQUIRE(host.menus[0].breakKeys.size() == 1);
        CHECK_EQ_INT(host.menus[0].breakKeys[0], 0x72);  // VK_F3
        CHECK_EQ_INT(host.menus[0].breakCode, 0);
        const MenuCall& preview = host.menus[1];
        CHECK_EQ_STR(preview.helpTopic.text, "Preview");
        // The preview takes no break keys, so F3 cannot open a further preview from inside it.
        CHECK(preview.breakKeysNull);
        REQUIRE(preview.items.size() == row.preview.size());
        for (size_t i = 0; i < row.preview.size(); ++i)
            CHECK_EQ_STR(preview.items[i].Text, row.preview[i]);
        if (row.highlightedAfter != -2) {
            CHECK_EQ_INT(host.menus[2].items[row.highlightedAfter].Selected, 1);
            // Entry 0 is checked as well, because a menu that always highlights the first entry,
            // or two at once, must not pass.
            CHECK_EQ_INT(host.menus[2].items[0].Selected, 0);
        }
        if (!row.clipboard.empty()) CHECK_EQ_STR(clipboard(), row.clipboard);
        if (row.selected.size() > 1) {
            std::string pasted = clipboard();
            // 23 paths have 22 line ends between them and none at the end. So Enter delivers all
            // the items, including the three the preview only counted.
            CHECK_EQ_INT(std::count(pasted.begin(), pasted.end(), '\n'), 22);
        }
        if (row.commandLine) {
            CHECK(host.commandLineSet);
            CHECK(host.commandLine.find(row.commandLine) != std::string::npos);
            CHECK_EQ_STR(host.commandLine, through[2]);
        } else {
            CHECK(!host.commandLineSet);
        }
    }
}

TEST_CASE(built_in_menu_has_two_entries_without_a_file) {
    Session session("");
    // The menu is cancelled, as only its contents matter here.
    session.convert(panel("C:\\windows", {"win.ini"}), -1);
    REQUIRE(session.host->menus.size() == 1);
    CHECK_EQ_INT(session.host->menus[0].itemsNumber, 2);
    // The separator belongs to the file's profiles; without them the second entry has to be a real
    // one.
    CHECK_EQ_INT(session.host->menus[0].items[1].Separator, 0);
}

TEST_CASE(item_runs_count_what_did_not_arrive) {
    HeldNetDouble net;
    net.add(L"ONE", L"C:\\WORK\\ONE.TXT");
    net.add(L"THREE", L"C:\\WORK\\THREE.TXT");
    Session session("");
    const std::string longName = std::string(58, 'L') + ".TXT";  // 70 with its folder
    // Both shares have C: and WORK in common with the items: the first one is named.
    const std::string why = session.noShare("C:\\WORK", "ONE", "C:\\WORK\\ONE.TXT");
    struct Row {
        const char* label;
        std::vector<std::string> selected;
        std::vector<int> answers;
        std::vector<std::vector<std::string>> boxes;
        std::string clipboard;
    } rows[] = {
        // With nothing converted, the cursor on ".." then converts the folder itself: it fails
        // for the same reason, and the count box gives it.
        {"second of three fails, the user stops", {"ONE.TXT", "TWO.TXT", "THREE.TXT"}, {1},
         {session.question("C:\\WORK\\TWO.TXT", why), session.box({session.failedOf(2, 3)})},
         unc("ONE")},
        {"both fail, the user stops", {"A.TXT", "B.TXT"}, {1},
         {session.question("C:\\WORK\\A.TXT", why), session.box({session.message(20), why})},
         "old"},
        {"all fail, the user goes on", {"A.TXT", "B.TXT", "C.TXT"}, {0, 0},
         {session.question("C:\\WORK\\A.TXT", why), session.question("C:\\WORK\\B.TXT", why),
          session.box({session.message(20), why})},
         "old"},
        {"a long item is shortened in the middle", {longName, "B.TXT"}, {1},
         {session.question("C:\\WORK\\" + std::string(25, 'L') + "..." + std::string(29, 'L') +
                           ".TXT", why),
          session.box({session.message(20), why})},
         "old"},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        session.convert(panel("C:\\WORK", row.selected), 0, row.answers);
        checkBoxes(session.boxes(), row.boxes);
        CHECK_EQ_STR(clipboard(), row.clipboard);
    }
}

TEST_CASE(two_successes_on_the_clipboard_and_the_command_line) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    Session session("");
    session.convert(panel("C:\\windows", {"system.ini", "win.ini"}), 0);
    CHECK(session.boxes().empty());
    // Lines are separated by CR LF, with none after the last path. Both text formats must hold the
    // same.
    std::string joined = unc("WIN\\system.ini") + "\r\n" + unc("WIN\\win.ini");
    CHECK_EQ_STR(clipboard(CF_OEMTEXT), joined);
    CHECK_EQ_STR(clipboard(CF_TEXT), joined);

    // On the command line the same two paths are separated by a space, as a line break would not
    // fit there.
    session.convert(panel("C:\\windows", {"system.ini", "win.ini"}), 1);
    CHECK(session.host->commandLineSet);
    CHECK_EQ_STR(session.host->commandLine, unc("WIN\\system.ini") + " " + unc("WIN\\win.ini"));
}

// Another program holds the clipboard: the user hears of it, and the old text stays.
TEST_CASE(clipboard_held_by_another_program_is_reported) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    Session session("");
    // The old text has to be in place before the holder takes the clipboard, since nobody else can
    // write to it after that.
    CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
    wc::ClipboardHolder holder;
    REQUIRE(holder.holding());
    session.convert(panel("C:\\windows", {"win.ini"}), 0);
    // Released before the checks, because reading the clipboard needs it to be free too.
    holder.letGo();
    checkBoxes(session.boxes(), {session.box({session.message(23)})});
    REQUIRE(session.host->messageBoxes.size() == 1);
    CHECK_EQ_STR(session.host->messageBoxes[0].helpTopic.text, "ClipboardBusy");
    CHECK_EQ_STR(clipboard(CF_OEMTEXT), "old");
    // Once the other program let go, the next command copies.
    session.convert(panel("C:\\windows", {"win.ini"}), 0);
    CHECK(session.boxes().empty());
    CHECK_EQ_STR(clipboard(CF_OEMTEXT), unc("WIN\\win.ini"));
}

// The host refuses the command line: the paths go to the clipboard instead, and a box says so.
TEST_CASE(a_refused_command_line_goes_to_the_clipboard) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    Session session("");
    CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
    session.host->refuseCommandLine = true;
    session.convert(panel("C:\\windows", {"system.ini", "win.ini"}), 1);
    session.host->refuseCommandLine = false;
    checkBoxes(session.boxes(), {session.box({session.message(38), session.message(39)})});
    REQUIRE(session.host->messageBoxes.size() == 1);
    CHECK_EQ_STR(session.host->messageBoxes[0].helpTopic.text, "CommandLineRefused");
    CHECK(!session.host->commandLineSet);
    CHECK_EQ_STR(clipboard(CF_OEMTEXT), unc("WIN\\system.ini") + " " + unc("WIN\\win.ini"));
}

TEST_CASE(cursor_on_parent_converts_the_folder_and_elsewhere_nothing) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    Session session("");
    PanelSetup onParent = panel("C:\\windows\\system32", {});
    onParent.items.push_back({"drivers", false, FILE_ATTRIBUTE_DIRECTORY});
    session.convert(onParent, 0);
    CHECK(session.boxes().empty());
    CHECK_EQ_STR(clipboard(), unc("WIN\\system32\\"));

    // Nothing selected, the cursor on ".." in a folder no share holds: one item, failed.
    CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
    onParent.curDir = "D:\\nowhere";
    session.convert(onParent, 0);
    checkBoxes(session.boxes(), {session.box({session.message(20), session.noShare("D:\\nowhere")})});
    CHECK_EQ_STR(clipboard(), "old");

    // No ".." entry and an empty panel: nothing to convert, the command line keeps what the
    // user typed, as the clipboard keeps its text.
    PanelSetup empty = panel("C:\\windows", {});
    empty.parentEntry = false;
    session.host->setPanel(empty);
    session.host->typeCommandLine("dir ");
    session.host->clearRecords();
    session.host->queueAnswer(1);
    session.host->openPlugin(1, 0);
    CHECK(session.boxes().empty());
    CHECK(!session.host->commandLineSet);
    CHECK_EQ_STR(session.host->commandLine, "dir ");
}

// A UNC folder is a network path already (test_network_paths); a device path is no path.
TEST_CASE(device_path_is_no_local_path) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    Session session("");
    CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
    // The share would fit if the prefix were stripped, but the folder is refused as a whole: one
    // box for both items and no question about either.
    session.convert(panel("\\\\?\\C:\\windows", {"a.txt", "b.txt"}), 0);
    checkBoxes(session.boxes(), {session.box({session.message(21)})});
    CHECK_EQ_STR(clipboard(), "old");
}

TEST_CASE(subst_drive_is_resolved_before_matching) {
    HeldNetDouble net;
    // Written in capitals while the SUBST target is in small letters, so the match also has to
    // ignore case.
    net.add(L"WIN", L"C:\\WINDOWS");
    char letter = wc::freeDriveLetter();
    REQUIRE(letter != 0);
    std::string drive = std::string(1, letter) + ":";
    // Declared before the session, so the drive is removed only after the session has ended.
    wc::SubstDrive subst(drive.c_str(), "C:\\windows");
    REQUIRE(subst.ok());
    Session session("");
    session.convert(panel(drive + "\\system32", {"drivers"}), 0);
    CHECK(session.boxes().empty());
    CHECK_EQ_STR(clipboard(), unc("WIN\\system32\\drivers"));
}

TEST_CASE(sources_follow_the_options) {
    HeldNetDouble net;
    // Each source holds one folder of its own, so the letters in the result tell which sources
    // were asked: X the config file, N the network, R the registry.
    net.add(L"N", L"C:\\N");
    RegistryShares registry;
    CHECK(registry.nt("RavelinE2E_R", "C:\\R"));
    const std::string xml =
        "<profiles><shares><share name='X' path='C:\\X'/></shares></profiles>";
    struct Row {
        // Positions 3 to 5 switch the sources. The first row stores none of them and shows the
        // defaults: file and network on, registry off.
        const char* options;
        const char* converted;
    } rows[] = {
        {"------", "XN"}, {"---111", "XNR"}, {"---001", "R"}, {"---100", "X"}, {"---000", ""},
    };
    for (const Row& row : rows) {
        SCOPE("options %s", row.options);
        Session session(xml, row.options);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        // Two answers are enough for three items, as the last one to fail brings no question.
        session.convert(panel("C:\\", {"X", "N", "R"}), 0, {0, 0});
        std::string expected;
        for (const char* p = row.converted; *p; ++p) {
            if (!expected.empty()) expected += "\r\n";
            // The registry share has a longer name, to stay apart from the machine's real shares
            // in the same key.
            expected += unc(*p == 'R' ? "RavelinE2E_R" : std::string(1, *p));
        }
        CHECK_EQ_STR(clipboard(), expected.empty() ? std::string("old") : expected);
        // With every source off all three items fail, and as there is no share at all, the reason
        // names the folder alone.
        if (expected.empty()) {
            const std::string why = session.noShare("C:\\");
            checkBoxes(session.boxes(), {session.question("C:\\X", why), session.question("C:\\N", why),
                                         session.box({session.message(20), why})});
        }
    }
}

// The share sources end with the command: after it, and after ExitFAR, netapi32 is not loaded
// and the host's own multithreaded start of COM on this thread succeeds.
TEST_CASE(share_sources_end_with_the_command) {
    // A library loaded before the first command would make the later checks fail for a reason that
    // is not the plug-in's, so this is required at the start.
    REQUIRE(GetModuleHandleA("netapi32") == nullptr);
    Session session("<profiles><shares><share name='WIN' path='C:\\windows'/></shares></profiles>",
                    "---110");
    auto expectReleased = [](const char* when) {
        SCOPE("%s", when);
        CHECK(GetModuleHandleA("netapi32") == nullptr);
        // S_OK needs a thread on which COM is not running. A left-over apartment start would give
        // RPC_E_CHANGED_MODE, and a left-over multithreaded one S_FALSE.
        ComInitialization hostCom(true, COINIT_MULTITHREADED);
        CHECK_EQ_INT(hostCom.result(), S_OK);
    };
    // Run twice, because the second command has to load its sources again after the first one let
    // them go.
    for (const char* when : {"after a command", "after a second command"}) {
        session.convert(panel("C:\\windows", {"win.ini"}), 0);
        CHECK(session.host->messageBoxes.empty());
        CHECK_EQ_STR(clipboard(), unc("WIN\\win.ini"));
        expectReleased(when);
    }
    session.host->exitFar();
    session.started = false;  // ExitFAR has run
    expectReleased("after ExitFAR");
}

TEST_CASE(profile_with_its_own_shares_sees_only_them) {
    HeldNetDouble net;
    // The same folder as the profile's own share, as are G and the registry share below. Whichever
    // of them was let in could win and change the result.
    net.add(L"N", L"C:\\windows\\system32");
    net.add(L"ND", L"C:\\windows");
    RegistryShares registry;
    CHECK(registry.nt("RavelinE2E_S", "C:\\windows\\system32"));
    Session session(
        "<profiles>"
        "<shares><share name='G' path='C:\\windows\\system32'/></shares>"
        "<profile name='Own' resultTo='Clipboard' QuoteSpaces='false' pattern='\\\\$1'>"
        "<shares><share name='OWN' path='C:\\windows\\system32'/></shares></profile>"
        "</profiles>",
        "111111");
    // Entry 3 is the file's profile, after two built-in entries and the separator. All six options
    // are on, so no source is missing merely because it was switched off.
    session.convert(panel("C:\\windows\\system32", {"drivers"}), 3);
    CHECK(session.boxes().empty());
    CHECK_EQ_STR(clipboard(), unc("OWN\\drivers"));
    // The network is not even asked, which a correct path alone would not show.
    CHECK_EQ_INT(net.control.counters().listCalls, 0);

    CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
    // This folder is held only by a share from outside the profile. So it fails, and the nearest
    // share named is the profile's own, though it lies deeper.
    session.convert(panel("C:\\windows", {"win.ini"}), 3);
    checkBoxes(session.boxes(), {session.box({session.message(20),
                                              session.noShare("C:\\windows", "OWN",
                                                              "C:\\windows\\system32")})});
    CHECK_EQ_STR(clipboard(), "old");
}

// The reason of a share list that could not be read: the system's own text of the error,
// invalid data unless another is named.
std::string unread(const PluginSession& session, const std::string& folder,
                   DWORD code = ERROR_INVALID_DATA) {
    char text[512] = {};
    CHECK(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof(text), nullptr) != 0);
    std::string error = text;
    while (!error.empty() && (error.back() == '\r' || error.back() == '\n' || error.back() == ' '))
        error.pop_back();
    return session.reason(28, folder, ansiToOem(error.c_str()));
}

// Why an item did not convert, for each kind the shares give: the question after the first
// item and the count box after the second name the reason with the item's folder.
TEST_CASE(the_reason_for_each_kind_of_failure) {
    const DWORD kSpecial = 0x80000000u;
    struct Share {
        const wchar_t* name;
        const wchar_t* path;
        DWORD type;
    };
    struct Row {
        const char* label;
        std::vector<Share> shares;
        const char* options;
        const char* folder;
        int message;  // 24 (no share), 26 (hidden only) or 27 (special only)
        const char* nearestName;
        const char* nearestPath;
    } rows[] = {
        {"no share, the nearest named", {{L"TOP", L"C:\\Other", 0}, {L"DEEP", L"C:\\Work\\X\\Y", 0}},
         "000010", "C:\\Work\\X\\Z", 24, "DEEP", "C:\\Work\\X\\Y"},
        {"of equally near ones the one fewest folders away",
         {{L"DEEPER", L"C:\\Work\\X\\A\\B", 0}, {L"NEAR", L"C:\\Work\\X\\Y", 0}}, "000010",
         "C:\\Work\\X\\Z", 24, "NEAR", "C:\\Work\\X\\Y"},
        {"no share and none near", {{L"DD", L"D:\\Data", 0}}, "000010", "C:\\Private", 24, "", ""},
        {"the drive alone in common names none",
         {{L"DATA", L"C:\\Data", 0}, {L"ARCHIVE", L"C:\\Data\\Archive", 0}}, "000010",
         "C:\\Private", 24, "", ""},
        {"a hidden share is never the nearest",
         {{L"N$", L"C:\\Work2\\H", 0}, {L"TOP", L"C:\\Work2\\Sub", 0}}, "000010", "C:\\Work2", 24,
         "TOP", "C:\\Work2\\Sub"},
        {"hidden shares only", {{L"DATA$", L"C:\\Data", 0}}, "000010", "C:\\Data", 26, "", ""},
        {"special shares only", {{L"ADMIN", L"C:\\Data", kSpecial}}, "000010", "C:\\Data", 27, "", ""},
        {"the administrative share is hidden", {{L"C$", L"C:\\", kSpecial}}, "000010", "C:\\Data", 26,
         "", ""},
        {"with hidden ones allowed it is special", {{L"C$", L"C:\\", kSpecial}}, "100010", "C:\\Data",
         27, "", ""},
    };
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        HeldNetDouble net;
        for (const Share& share : row.shares) net.add(share.name, share.path, share.type);
        Session session("", row.options);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        session.convert(panel(row.folder, {"a.txt", "b.txt"}), 0, {0});
        const std::string why = row.message == 24
                                    ? session.noShare(row.folder, row.nearestName, row.nearestPath)
                                    : session.reason(row.message, row.folder);
        checkBoxes(session.boxes(), {session.question(std::string(row.folder) + "\\a.txt", why),
                                     session.box({session.message(20), why})});
        CHECK_EQ_STR(clipboard(), "old");
    }
}

// A listing the system refuses counts as no shares, and the reason says it could not be read,
// with the system's text, rather than that no share contains the folder.
TEST_CASE(a_refused_listing_is_the_reason) {
    HeldNetDouble net;
    net.add(L"DATA", L"C:\\Data");
    REQUIRE(net.control);
    net.control.setResult(ERROR_ACCESS_DENIED);
    Session session("", "000010");
    CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
    session.convert(panel("C:\\Data", {"a.txt", "b.txt"}), 0, {0});
    const std::string why = unread(session, "C:\\Data", ERROR_ACCESS_DENIED);
    checkBoxes(session.boxes(), {session.question("C:\\Data\\a.txt", why),
                                 session.box({session.message(20), why})});
    CHECK_EQ_STR(clipboard(), "old");
}

TEST_CASE(share_element_without_path_is_a_listing_failure) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    const std::string xml = kBrokenShares;
    {
        Session session(xml);
        CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
        session.convert(panel("C:\\windows", {"win.ini", "system.ini"}), 0);
        // The network's WIN could hold both items, and so could the list's first element, yet
        // nothing is converted. A list that breaks off is not used in part, and one box stands for
        // the whole command.
        checkBoxes(session.boxes(), {session.box({session.message(16), session.message(17),
                                                  unread(session, "C:\\windows")})});
        CHECK_EQ_STR(clipboard(), "old");
    }
    {
        // Without the network listing the box counts the item whose listing broke.
        Session session(xml, "----0-");
        session.convert(panel("C:\\windows", {"win.ini", "system.ini"}), 0);
        // Here the failure appears in the ordinary count box, with the unread list as the reason.
        // Two items were selected, but no question comes before it.
        checkBoxes(session.boxes(),
                   {session.box({session.message(20), unread(session, "C:\\windows")})});
    }
}

TEST_CASE(oem_names_reach_the_clipboard_in_every_format) {
    HeldNetDouble net;
    // The share's name and folder come in ANSI (here from UTF-8 in the file); the panel in OEM.
    Session session(
        "<?xml version='1.0' encoding='utf-8'?>"
        "<profiles><shares><share name='DONN\xC3\x89" "ES' path='C:\\caf\xC3\xA9'/></shares>"
        "</profiles>");
    // \xE9 is the ANSI byte; the panel gives names in OEM, so the folder and the item are
    // converted first, and matching has to bring both sides to one code page.
    std::string folderOem = ansiToOem("C:\\caf\xE9");
    std::string itemOem = ansiToOem("r\xE9sum\xE9.txt");
    session.convert(panel(folderOem, {itemOem}), 0);
    CHECK(session.boxes().empty());
    // The OEM, ANSI and Unicode texts in turn. The byte strings are split after \xC9 because the E
    // that follows is a hex digit and would be read as part of the escape.
    checkClipboard(unc(ansiToOem("DONN\xC9" "ES\\r\xE9sum\xE9.txt")),
                   "\\\\" + wc::computerName(CP_ACP) + "\\DONN\xC9" "ES\\r\xE9sum\xE9.txt",
                   L"\\\\" + wc::computerNameWide() + L"\\DONN\u00C9ES\\r\u00E9sum\u00E9.txt");
}

TEST_CASE(dialog_closed_in_each_way) {
    // The Win9x cases are left to the child process, as they need the other platform's answer from
    // Windows.
    for (const dialogcases::DialogCase& c : dialogcases::dialogCases())
        if (!c.win9x) checkDialogCase(c);
}

TEST_CASE(dialog_options_count_from_the_next_command) {
    HeldNetDouble net;
    net.add(L"WIN$", L"C:\\windows");
    Session session("");
    CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
    session.convert(panel("C:\\windows", {"win.ini"}), 0);
    // A single item that fails brings no question, only the count box with the reason.
    checkBoxes(session.boxes(), {session.box({session.message(20), session.reason(26, "C:\\windows")})});
    session.host->queueAnswer(dialogcases::kOk, {1});  // isHidden on
    CHECK_EQ_INT(session.host->configure(0), 1);
    // The same session and the same loaded DLL: the option must count without a restart.
    session.convert(panel("C:\\windows", {"win.ini"}), 0);
    CHECK(session.boxes().empty());
    CHECK_EQ_STR(clipboard(), unc("WIN$\\win.ini"));
}

CHILD_CASE(win9x_child) {
    // The child case makes sense only in Win9x mode; started without it, it ends here instead of
    // testing the wrong platform.
    REQUIRE(wc::platformId() == VER_PLATFORM_WIN32_WINDOWS);
    // The dialog: a stored enumNet 1 is read as 0, its box is disabled and OK writes 0.
    for (const dialogcases::DialogCase& c : dialogcases::dialogCases())
        if (c.win9x) checkDialogCase(c);

    RegistryShares registry;
    CHECK(registry.win9x("RAVW9X", "C:\\windows"));
    {
        // The Win9x share key is the registry source; no network listing is loaded, though
        // enumNet is stored as 1.
        Session session("", "----11");
        session.convert(panel("C:\\windows", {"win.ini"}), 0);
        CHECK(session.boxes().empty());
        CHECK_EQ_STR(clipboard(CF_OEMTEXT), unc("RAVW9X\\win.ini"));
        CHECK_EQ_STR(clipboard(CF_TEXT), unc("RAVW9X\\win.ini"));
        // The right path could also come from the registry alone, so the library is checked for
        // separately.
        CHECK(GetModuleHandleA("netapi32") == nullptr);
    }
    {
        // A stored useDnsName is read as 0: the NetBIOS name.
        Session session("", "-----1-1");
        session.convert(panel("C:\\windows", {"win.ini"}), 0);
        CHECK_EQ_STR(clipboard(CF_OEMTEXT), unc("RAVW9X\\win.ini"));
    }
}

// The DNS name option: off, the NetBIOS name; on, the name Windows gives as fully qualified (the
// NetBIOS name where it gives none); on under Windows 9x (in the child below), the NetBIOS name.
std::string dnsNameOrNetBios() {
    char name[256] = {};
    DWORD size = sizeof name;
    // A call that succeeds may still give an empty name, on a machine without one, so both are
    // tested before the name is used.
    if (GetComputerNameExA(ComputerNameDnsFullyQualified, name, &size) && name[0])
        return ansiToOem(name);
    return computerName();
}

TEST_CASE(the_dns_name_option_picks_the_computer_name) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    // Only position 7 is stored; the sources keep their defaults, which is how the network share
    // is found.
    for (const char* options : {"-------0", "-------1"}) {
        SCOPE("%s", options);
        Session session("", options);
        session.convert(panel("C:\\windows", {"win.ini"}), 0);
        CHECK(session.boxes().empty());
        const std::string name = options[7] == '1' ? dnsNameOrNetBios() : computerName();
        // The path is spelled out because the computer's name is the part that changes between the
        // rows.
        CHECK_EQ_STR(clipboard(), "\\\\" + name + "\\WIN\\win.ini");
    }
}

// The name must match the child case above. The child reports through its exit code, and 0 means
// that its checks passed.
TEST_CASE(win9x_family) { CHECK_EQ_INT(wc::runSelfInWin9xMode("win9x_child"), 0); }

TEST_CASE(every_window_names_its_help_page) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    const std::string brokenShares = kBrokenShares;
    struct Row {
        const char* label;
        std::string config;
        const char* options;
        const char* folder;
        // One topic for each window in the order it opens. The menu is first in each row, even
        // where the conversion then fails.
        std::vector<std::string> topics;  // the menu's, then the boxes'
    } rows[] = {
        {"converted", "", "------", "C:\\windows", {"ProfileMenu"}},
        {"a failed item, then the count", "", "------", "C:\\nowhere",
         {"ProfileMenu", "ItemFailed", "NotConverted"}},
        {"a device path", "", "------", "\\\\?\\C:\\windows", {"ProfileMenu", "NotLocalDrive"}},
        {"a broken listing", brokenShares, "------", "C:\\windows",
         {"ProfileMenu", "ShareListFailed"}},
        {"a broken listing, no network source", brokenShares, "----0-", "C:\\windows",
         {"ProfileMenu", "NotConverted"}},
    };
    // Gathers the topics the windows really gave, starting with the dialog's, for the search in
    // the help files at the end.
    std::vector<std::string> named{"Config"};
    for (const Row& row : rows) {
        SCOPE("%s", row.label);
        Session session(row.config, row.options);
        // The answer 0 is for the one row that asks a question; the others leave it unused.
        session.convert(panel(row.folder, {"win.ini", "system.ini"}), 0, {0});
        std::vector<std::string> topics;
        for (const MenuCall& call : session.host->menus) topics.push_back(call.helpTopic.text);
        for (const MessageCall& call : session.host->messageBoxes)
            topics.push_back(call.helpTopic.text);
        CHECK_EQ_INT(topics.size(), row.topics.size());
        // Bounded by both lists, since a wrong count is reported above without ending the case.
        for (size_t i = 0; i < topics.size() && i < row.topics.size(); ++i)
            CHECK_EQ_STR(topics[i], row.topics[i]);
        named.insert(named.end(), topics.begin(), topics.end());
    }
    {
        Session session("");
        session.host->queueAnswer(-1);
        session.host->configure(0);
        REQUIRE(session.host->dialogs.size() == 1);
        // A missing topic is recorded apart from its text, so it is checked first and not mistaken
        // for an empty one.
        CHECK(!session.host->dialogs[0].helpTopic.null);
        CHECK_EQ_STR(session.host->dialogs[0].helpTopic.text, "Config");
    }
    // The package's help files, read through Windows' file functions, hold every page named,
    // and the host of each language finds its own.
    const std::string lang = std::string("Z:") + RAVELIN_SOURCE_DIR + "/lang";
    for (const char* language : {"English", "Russian"}) {
        SCOPE("%s", language);
        HelpFile help;
        REQUIRE(chooseHelpFile(lang, language, &help));
        // A file in another language could be chosen as a fallback and still hold the pages, so
        // the language itself is compared.
        CHECK_EQ_STR(help.language, language);
        CHECK(help.problems.empty());
        // A topic named by several windows is simply looked up again; a page missing in just one
        // language fails under that language's name.
        for (const std::string& topic : named) {
            SCOPE("%s", topic.c_str());
            CHECK(help.find(topic) != nullptr);
        }
    }
}

// No line of any box is wider than the 69 characters an 80-column console shows, in both
// languages: each part of the reason on a line of its own, long folders and names shortened.
TEST_CASE(every_box_line_fits_an_80_column_console) {
    const std::string longFolder =
        "C:\\Work\\Quarterly reports for the board 2026 and the committee of auditors";
    struct Case {
        const char* label;
        std::vector<std::pair<std::wstring, std::wstring>> shares;
        std::string folder;
        int opens;  // the message the reason begins with
        bool nearest;
    };
    const Case cases[] = {
        {"two shares, the drive alone in common",
         {{L"DATA", L"C:\\data"}, {L"ARCHIVE", L"C:\\data\\archive"}}, "C:\\private", 24, false},
        {"a long folder", {{L"DATA", L"C:\\data"}}, "C:\\private\\Quarterly reports for the board 2026",
         24, false},
        {"a long folder, a long share name and folder nearest",
         {{std::wstring(70, L'N'), L"C:\\Work\\Archive of the quarterly reports for the board 2025 and before"}},
         longFolder, 24, true},
        {"hidden shares only", {{L"D$", L"C:\\Work"}}, longFolder, 26, false},
    };
    for (const char* language : {"English", "Russian"}) {
        for (const Case& c : cases) {
            SCOPE("%s: %s", language, c.label);
            HeldNetDouble net;
            for (const auto& share : c.shares) net.add(share.first.c_str(), share.second.c_str());
            Session session("", "000010", language);
            session.convert(panel(c.folder, {"a.txt", "b.txt"}), 0, {0});
            const std::string opens = session.message(c.opens).substr(0, session.message(c.opens).find('%'));
            const std::string nearPrefix = session.message(25).substr(0, session.message(25).find('%'));
            const std::vector<std::vector<std::string>> boxes = session.boxes();
            REQUIRE(boxes.size() == 2);
            for (const std::vector<std::string>& box : boxes) {
                bool opened = false, named = false;
                for (const std::string& line : box) {
                    SCOPE("%s", line.c_str());
                    CHECK(line.size() <= 69);
                    if (line.compare(0, opens.size(), opens) == 0) opened = true;
                    if (line.compare(0, nearPrefix.size(), nearPrefix) == 0) named = true;
                }
                CHECK(opened);
                CHECK(named == c.nearest);
            }
        }
    }
}

// The preview: its bottom line names the profile without the hot-key mark, two sources that
// name one share give one line whatever the letter case, and when nothing converts it says why.
TEST_CASE(the_preview_lists_each_result_once_and_says_why_nothing_converts) {
    HeldNetDouble net;
    net.add(L"WIN", L"C:\\windows");
    net.add(L"win", L"C:\\WINDOWS");
    net.add(L"SHARED", L"C:\\Work\\Shared");
    Session session("", "000010");
    std::string bottom = session.message(1);
    bottom.erase(bottom.find('&'), 1);
    struct Case {
        const char* label;
        std::string folder;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"two shares of one name and folder", "C:\\windows", {unc("WIN\\win.ini")}},
        {"nothing converts", "C:\\Work\\Private",
         {session.message(20), session.reason(24, "C:\\Work\\Private"),
          session.reason(25, "SHARED", "C:\\Work\\Shared")}},
    };
    for (const Case& c : cases) {
        SCOPE("%s", c.label);
        HostDouble& host = *session.host;
        host.clearRecords();
        host.setPanel(panel(c.folder, {"win.ini"}));
        host.queueAnswer(0, {0});
        host.queueAnswer(-1);
        host.queueAnswer(-1);
        host.openPlugin(1, 0);
        REQUIRE(host.menus.size() == 3);
        CHECK_EQ_STR(host.menus[1].bottom.text, bottom);
        REQUIRE(host.menus[1].items.size() == c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i)
            CHECK_EQ_STR(std::string(host.menus[1].items[i].Text), c.items[i]);
    }
}
