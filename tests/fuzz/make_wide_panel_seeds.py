#!/usr/bin/env python3
"""Writes the seeds of wide_panel_fuzz into tests/fuzz/seeds/wide_panel_fuzz.

Each seed is a script in the target's byte layout (readScript in wide_panel_fuzz.cpp): a
selection of three items converting through a share, the cursor on "..", the preview (F3, then
Enter), a macro call by number and by name, the dialog storing the options, a name past the 520
units the binding first offers room for, the ANSI plug-in's options taken into the store, the
temporary panel of full-path names with and without real names, a plug-in's items, and
each of them with an allocation refused. The inputs that found faults are kept as they were
found. Run it again when the layout changes; RAVELIN_FUZZ_SHOW=1 build/fuzz/wide_panel_fuzz SEED
shows what a seed shows the host.
"""
import base64
import os

from make_panel_record_seeds import write_seeds

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "wide_panel_fuzz")

# Indexes into the target's kFolders, kNames and kProfileNames.
FOLDERS = {"C:\\Data": 0, "S:\\": 1, "C:\\": 2, "S:\\Reports\\": 4, "\\\\?\\C:\\Data": 8,
           "\\\\?\\UNC\\PC\\DATA\\Reports": 9, "Z:\\Docs": 10}
NAMES = {"Reports": 0, "..": 1, "Annual Reports": 2, "Private": 3, "Journal": 6}
PROFILE_NAMES = {"&Clipboard": 0, "Clipboard": 1, "Quoted": 4, "Own": 5}
LONG_600 = 0xF1  # a text of 600 units
SELECTED, PARENT, FOLDER = 1, 2, 4
# The panel's kind: the temporary panel's full-path names, a plug-in's panel with real names
# and one without.
FULL_PATHS, PLUGIN_REAL_NAMES, PLUGIN_NO_REAL_NAMES = 1, 2, 4
# Call kinds and macro value types.
MENU, MACRO, ODD, INFO = 0, 1, 2, 3
INTEGER, STRING, DOUBLE = 1, 2, 3
# Where a menu call comes from (bits 5 and 6 of its kind): the editor, the viewer, the command
# line; the window's byte: no window, a name that grows between the asks, no line record.
EDITOR, VIEWER, COMMAND_LINE = 0x20, 0x40, 0x60
NO_WINDOW, GROWS, NO_RECORD = 0x80, 0x40, 0x20
# Indexes into the target's kLineTexts.
LINE_TEXTS = 9
# The dialog's OK button and its eight check boxes.
DIALOG_OK = 12
CHECK_BOXES = 8

# The inputs that found faults.
FOUND = {
    # A refused allocation while the start-up read the ANSI plug-in's key: the settings handle
    # stayed open.
    "found_startup_leaves_settings_open": "Awg=",
    # A selected count of 2^31 - 1: the list reserved 8 GB.
    "found_selection_count_reserves_gigabytes": "AABv4ic=",
    # A folder size of 2^62: the binding asked the heap for it.
    "found_folder_size_asked_of_heap": "IACKIAB13t4AiiA=",
    # A command line whose copy the heap refused before the options were read: the next call
    # read them, which the first run had done a call earlier.
    "found_command_line_copy_before_options":
        "AScAAAcC7ycAV05ldEdgV05ldEdgdFUCAAAAAAACYHRVAgAAAAAAAgAAAW5vdgD/8AEAAAA2AA==",
}


def menu_answer(entry, f3=False):
    """The two bytes of a menu's answer: the entry, and F3 or no break key."""
    return [entry + 1, 0 if f3 else 1]


def script(folder="C:\\Data", items=(), selected_number=None, calls=((MENU, 0),), tape=(),
           refused=0, for_good=False, configure=None, ansi_options=None, store=None, panel_kind=0):
    flags = (0x01 if refused else 0) | (0x02 if for_good else 0) | \
            (0x10 if ansi_options is not None else 0) | (0x20 if store is not None else 0) | \
            (0x80 if configure is not None else 0)
    out = [flags]
    if refused:
        k = refused - 1
        out += [k & 0xFF, k >> 8]
    if ansi_options is not None:
        out.append(ansi_options)
    if store is not None:
        mask = 0
        for i in store:
            mask |= 1 << i
        out.append(mask)
        out += [store[i] for i in sorted(store)]
    if configure is not None:
        out += [configure, 0]  # its answers' start in the tape; the config item's GUID
    if selected_number is None:
        selected_number = sum(1 for _, flags_ in items if flags_ & SELECTED)
    # A file panel, its usual flags, the counts, the cursor on the first item.
    out += [0, 0, selected_number, len(items), 0]
    out += [0, 0, 0, FOLDERS[folder]]  # the folder as the host answers it
    out.append(len(items))
    for name, item_flags in items:
        out.append(name if isinstance(name, int) else NAMES[name])
        out += [item_flags, 0, 0, 0]
    out.append(len(tape))
    out += tape
    out.append(len(calls) - 1)
    for kind, start, *rest in calls:
        out += [kind, start]
        if kind & 3 == MENU and kind & 0x60:
            out += rest[0]  # the window's byte and the text's choice
        if kind == MACRO:
            values = rest[0]
            out += [0, len(values)]
            for value in values:
                out += value
    if panel_kind:
        out.append(panel_kind)
    return bytes(out)


REPORTS = [("Reports", SELECTED | FOLDER), ("Annual Reports", SELECTED | FOLDER),
           ("Private", SELECTED)]


def seeds():
    s = {}
    # The start-up reads the store: a handle, eight values that are not there, the free. The
    # commands' answers begin past those ten.
    startup = [0] * 10
    base = len(startup)
    # Three items through the share DATA to the clipboard.
    s["three_selected"] = script(items=REPORTS, tape=startup + menu_answer(0) + [0],
                                 calls=[(MENU, base)])
    s["three_selected_command_line"] = script(items=REPORTS, tape=startup + menu_answer(1),
                                              calls=[(MENU, base)])
    # The cursor on "..": the folder itself.
    s["cursor_on_parent"] = script(folder="S:\\Reports\\", items=[("..", PARENT | FOLDER)],
                                   tape=startup + menu_answer(0) + [0], calls=[(MENU, base)])
    # F3 in the profile menu, then Enter in the preview.
    s["preview_then_enter"] = script(items=REPORTS,
                                     tape=startup + menu_answer(0, f3=True) + menu_answer(0) + [0],
                                     calls=[(MENU, base)])
    s["preview_single_item"] = script(items=[("Reports", SELECTED | FOLDER)],
                                      tape=startup + menu_answer(3, f3=True) + menu_answer(0) + [0],
                                      calls=[(MENU, base)])
    # Plugin.Call by number and by name.
    by_number = [INTEGER, 0]          # the integer 1: the first profile
    by_name = [STRING, 0, PROFILE_NAMES["Quoted"]]
    s["macro_by_number"] = script(items=REPORTS, tape=startup + [0],
                                  calls=[(MACRO, base, [by_number])])
    s["macro_by_name"] = script(items=REPORTS, tape=startup + [0],
                                calls=[(MACRO, base, [by_name])])
    s["macro_by_hot_key_name"] = script(items=REPORTS, tape=startup + [0],
                                        calls=[(MACRO, base, [[STRING, 0, PROFILE_NAMES["&Clipboard"]]])])
    # The dialog: a handle, OK, every box flipped, then the store's handle, eight values, free.
    dialog = [0, DIALOG_OK + 1] + [1] * CHECK_BOXES + [0] * 10
    s["dialog_stores_options"] = script(items=REPORTS, tape=startup + dialog, configure=base,
                                        calls=[(INFO, 0)])
    s["dialog_after_a_command"] = script(items=REPORTS, tape=startup + menu_answer(0) + [0] + dialog,
                                         configure=base + 3, calls=[(MENU, base)])
    # A name past the 520 units first offered room for: asked for again in a block its size.
    s["long_name"] = script(items=[("Reports", SELECTED), (LONG_600, SELECTED)],
                            tape=startup + menu_answer(0) + [0], calls=[(MENU, base)])
    # Folders the system writes with a prefix, and a drive of the network provider.
    for folder, tag in (("\\\\?\\C:\\Data", "long_path_prefix"),
                        ("\\\\?\\UNC\\PC\\DATA\\Reports", "unc_prefix"), ("Z:\\Docs", "network_drive")):
        s[f"folder_{tag}"] = script(folder=folder, items=REPORTS,
                                    tape=startup + menu_answer(0) + [0], calls=[(MENU, base)])
    # The ANSI plug-in's options, stored once (the handle, eight misses, eight values, free).
    migration = [0] * 19
    s["ansi_options_taken"] = script(items=REPORTS, ansi_options=0x29, tape=migration + menu_answer(0) + [0],
                                     calls=[(MENU, len(migration))])
    # Values of the store: the hidden and system shares allowed, the registry's shares.
    s["stored_options"] = script(folder="C:\\", items=[("Private", SELECTED)],
                                 store={0: 1, 1: 1, 5: 1}, tape=startup + menu_answer(0) + [0],
                                 calls=[(MENU, base)])
    # A language switch between two announcements.
    s["language_switch"] = script(items=REPORTS, tape=startup, calls=[(INFO, 0), (INFO | 0x10, 0)])
    # The editor's and the viewer's file: named, a SUBST drive's, none, one that grows.
    for tag, place, window, choice in (("editor_file", EDITOR, 0, FOLDERS["C:\\Data"]),
                                       ("editor_no_name", EDITOR, NO_WINDOW, 0),
                                       ("editor_name_grows", EDITOR, GROWS, 0),
                                       ("viewer_subst_file", VIEWER, 0, FOLDERS["S:\\Reports\\"]),
                                       ("viewer_long_name", VIEWER, 0, LONG_600),
                                       ("viewer_prefixed_name", VIEWER, 0, FOLDERS["\\\\?\\C:\\Data"])):
        s[tag] = script(items=REPORTS, tape=startup + menu_answer(0) + [0] * 4,
                        calls=[(MENU | place, base, [window, choice])])
    # The command line: every text of the target's table, and no record at all.
    for i in range(LINE_TEXTS):
        s[f"command_line_{i}"] = script(items=REPORTS, tape=startup + menu_answer(0) + [0] * 4,
                                        calls=[(MENU | COMMAND_LINE, base, [0, i])])
    s["command_line_no_record"] = script(items=REPORTS, tape=startup + menu_answer(0),
                                         calls=[(MENU | COMMAND_LINE, base, [NO_RECORD, 3])])
    # The find results' temporary panel, its safe mode, and a plug-in's items that are no files.
    for tag, kind in (("temporary", FULL_PATHS | PLUGIN_REAL_NAMES),
                      ("safe_mode", FULL_PATHS | PLUGIN_NO_REAL_NAMES),
                      ("plugin_items", PLUGIN_NO_REAL_NAMES)):
        for folder in ("C:\\Data", "S:\\Reports\\", "\\\\?\\UNC\\PC\\DATA\\Reports"):
            for entry in (0, 1):
                s[f"{tag}_{FOLDERS[folder]}_{entry}"] = script(
                    folder=folder, items=[("..", PARENT | FOLDER)] + REPORTS,
                    tape=startup + menu_answer(entry) + [0], calls=[(MENU, base)], panel_kind=kind)
        s[f"{tag}_cursor_on_parent"] = script(items=[("..", PARENT | FOLDER), ("Reports", FOLDER)],
                                              tape=startup + menu_answer(0) + [0],
                                              calls=[(MENU, base)], panel_kind=kind)
    # The same with allocations refused: once, and for good.
    for name in ("three_selected", "preview_then_enter", "macro_by_name", "dialog_stores_options",
                 "long_name", "ansi_options_taken", "cursor_on_parent", "editor_file",
                 "command_line_3", "temporary_0_1", "safe_mode_4_0", "plugin_items_0_0"):
        data = s[name]
        for k in (5, 40, 120):
            s[f"{name}_refused_{k}"] = bytes([data[0] | 0x01, (k - 1) & 0xFF, (k - 1) >> 8]) + data[1:]
        s[f"{name}_refused_for_good"] = bytes([data[0] | 0x03, 59, 0]) + data[1:]
    for name, text in FOUND.items():
        s[name] = base64.b64decode(text)
    return s


def main():
    write_seeds(OUT, seeds())


if __name__ == "__main__":
    main()
