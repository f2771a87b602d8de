#!/usr/bin/env python3
"""Writes the seeds of panel_record_fuzz into tests/fuzz/seeds/panel_record_fuzz.

Each seed is a script in the target's byte layout (readScript in panel_record_fuzz.cpp): every
profile of the target's config.xml, the command line, the administrative shares, a folder on
the network, the cursor on "..", the temporary panel, a plug-in's panel with and without real
names, failing listings, the other platform, the dialog, a refused
clipboard format, and allocations refused in the first of two commands. The inputs that found
faults are kept as they were found. Run it again when the layout changes.
"""
import base64
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "panel_record_fuzz")

# Indexes into the target's kFolders and kNames.
FOLDERS = {"C:\\": 0, "S:\\": 1, "C:\\Data": 2, "C:\\Data\\": 3, "S:\\Reports\\": 4,
           "\\\\PC\\DATA": 5, "c:": 6, "C:\\Hid": 7}
NAMES = {"..": 0, "Reports": 1, "Annual Reports": 2, "Private": 3, "": 4, "a b": 5}
# The options' bits, as the target stores them.
HIDDEN, SYSTEM, FIRST, XML, NET, REG = 1, 2, 4, 8, 16, 32
# Where the host opens the plug-in from, and the indexes of kWindowFiles and kCommandTexts.
EDITOR, VIEWER, LINE = 1, 2, 3
WINDOW_FILES, COMMAND_TEXTS = 6, 8
# The panel's kind: a plug-in's, without real names, the temporary panel's full-path names.
PLUGIN, NO_REAL_NAMES, FULL_PATHS = 1, 2, 4
# Menu entries: the two built-in profiles, the separator, then config.xml's three.
CLIPBOARD, COMMAND_LINE, QUOTED, OWN, BROKEN = 0, 1, 3, 4, 5

# The inputs that showed a refused allocation spoiling the next command.
FOUND = {
    "found_command_line_loses_computer": "LqzKqAEBAAWoBYABHQUF",
    "found_admin_share_loses_host": "Lv/uAIKeA+b//zoQ/xAKgAM=",
    "found_clipboard_neither_text": "JjDmAIIDguZABQv6AB8AAQ==",
}


def script(folder="S:\\", selected=(), items=(), profile=CLIPBOARD, options=None,
           commands=2, refused=0, for_good=False, win9x=False, configure=False,
           refused_format=None, net_result=None, admin_share=False, current=0,
           toggles=0, dialog_answer=0, box_answer=0, entry=None, window_open=True,
           entry_text=0, kind=0):
    flags = (1 if win9x else 0) | (2 if options is not None else 0) | \
            (4 if commands == 2 else 0) | (8 if configure else 0) | \
            (0x20 if refused else 0) | (0x40 if for_good else 0) | \
            (0x80 if refused_format is not None else 0)
    out = [flags]
    if options is not None:
        out.append(options)
    if refused:
        k = refused - 1
        out += [k & 0xFF, k >> 8]
    if refused_format is not None:
        out.append(refused_format)  # 0 OEM, 1 ANSI, 2 Unicode text
    out.append(0)  # a file panel
    out.append(FOLDERS[folder])
    out += [len(items) + 4, len(selected) + 4, current & 0xFF, current >> 8, 0]
    for name, is_folder in list(items) + list(selected):
        out += [NAMES[name], 1 if is_folder else 0]
    # The menu's answer picks the profile; every box's first button goes on.
    answers = [profile + 1] + [box_answer + 1] * 11
    out += answers
    out += [toggles & 0xFF, toggles >> 8, dialog_answer]
    more = (1 if net_result is not None else 0) | (8 if admin_share else 0) | \
           (0x10 if entry is not None else 0)
    out.append(more)
    if net_result is not None:
        out.append(net_result)  # 0 denied, 1 no path, 2 server not started
    if entry is not None:
        # Where it is opened from, whether the window names a file, and which text.
        out += [entry | (0 if window_open else 0x80), entry_text]
    if kind:
        out.append(kind)
    return bytes(out)


REPORTS = [("Reports", True), ("Annual Reports", True), ("Private", True)]
ALL = XML | NET | REG


def seeds():
    s = {}
    for label, profile in [("clipboard", CLIPBOARD), ("command_line", COMMAND_LINE),
                           ("quoted", QUOTED), ("own_shares", OWN), ("broken_list", BROKEN)]:
        s[f"profile_{label}"] = script(selected=REPORTS, profile=profile, options=ALL)
        for k in (40, 160, 320):
            s[f"profile_{label}_refused_{k}"] = script(selected=REPORTS, profile=profile,
                                                       options=ALL, refused=k)
        s[f"profile_{label}_refused_for_good"] = script(selected=REPORTS, profile=profile,
                                                        options=ALL, refused=200, for_good=True)
    # ADMIN$ and HID$ of the listing, with the hidden and special shares let through.
    for folder in ("c:", "C:\\", "C:\\Hid"):
        tag = {"c:": "drive", "C:\\": "root", "C:\\Hid": "hidden"}[folder]
        for profile, where in ((COMMAND_LINE, "command_line"), (CLIPBOARD, "clipboard")):
            base = dict(folder=folder, selected=[("", True), ("Private", False)],
                        profile=profile, options=HIDDEN | SYSTEM | NET)
            s[f"admin_{tag}_{where}"] = script(**base)
            s[f"admin_{tag}_{where}_refused"] = script(refused=120, **base)
    # The option that lets C$ serve a folder no share holds.
    for k in (0, 60, 140):  # 0: none refused
        s[f"admin_option_refused_{k}"] = script(folder="C:\\", selected=[("Private", True)],
                                                profile=COMMAND_LINE, options=NET,
                                                admin_share=True, refused=k)
    # A folder on the network already, and a SUBST drive's folder.
    for folder, tag in (("\\\\PC\\DATA", "network_folder"), ("S:\\Reports\\", "subst_folder"),
                        ("C:\\Data", "data_folder")):
        for profile in (CLIPBOARD, COMMAND_LINE, QUOTED):
            s[f"{tag}_{profile}"] = script(folder=folder, selected=[("a b", False),
                                                                  ("Reports", True)],
                                           profile=profile, options=ALL)
            s[f"{tag}_{profile}_refused"] = script(folder=folder, selected=[("a b", False)],
                                                   profile=profile, options=ALL, refused=90)
    # No selection: the cursor on "..", the folder itself.
    s["cursor_on_parent"] = script(folder="S:\\Reports\\", items=[("..", True)], options=ALL)
    s["cursor_on_parent_refused"] = script(folder="S:\\Reports\\", items=[("..", True)],
                                           options=ALL, refused=100)
    # Listings that fail: the box, and the question after a failed item.
    for code in range(3):
        s[f"listing_fails_{code}"] = script(selected=REPORTS, options=NET, net_result=code)
    s["question_stops"] = script(selected=REPORTS, profile=OWN, options=ALL, box_answer=1)
    # The other platform: its registry's shares only.
    s["win9x_registry"] = script(folder="C:\\Data", selected=REPORTS, options=REG | XML,
                                 win9x=True)
    s["win9x_registry_refused"] = script(folder="C:\\Data", selected=REPORTS, options=REG,
                                         win9x=True, refused=80)
    # The dialog after the commands, every box flipped, OK.
    s["configure"] = script(selected=REPORTS, configure=True, toggles=0xFFFF, dialog_answer=12)
    s["configure_refused"] = script(selected=REPORTS, configure=True, toggles=0xFFFF,
                                    dialog_answer=12, refused=300)
    # The clipboard refuses a format.
    for fmt in range(3):
        s[f"clipboard_refuses_{fmt}"] = script(selected=REPORTS, options=ALL, refused_format=fmt)
    # The find results' temporary panel (full paths, the folder ""), its safe mode without
    # real names, and a plug-in's items that are no files (an archive's).
    for tag, kind in (("temporary", PLUGIN | FULL_PATHS),
                      ("safe_mode", PLUGIN | NO_REAL_NAMES | FULL_PATHS),
                      ("plugin_items", PLUGIN | NO_REAL_NAMES)):
        for folder in ("S:\\Reports\\", "C:\\Data", "\\\\PC\\DATA"):
            for profile in (CLIPBOARD, COMMAND_LINE):
                base = dict(folder=folder, selected=[("a b", False), ("Reports", True)],
                            profile=profile, options=ALL, kind=kind)
                name = f"{tag}_{FOLDERS[folder]}_{profile}"
                s[name] = script(**base)
                s[name + "_refused"] = script(refused=90, **base)
        s[f"{tag}_cursor_on_parent"] = script(folder="C:\\Data", items=[("..", True)],
                                              options=ALL, kind=kind)
    # The editor's and the viewer's file, one without a name, no window; the command line.
    for i in range(WINDOW_FILES):
        s[f"editor_file_{i}"] = script(selected=REPORTS, options=ALL, entry=EDITOR, entry_text=i)
        s[f"viewer_file_{i}"] = script(selected=REPORTS, options=ALL, entry=VIEWER, entry_text=i,
                                       profile=COMMAND_LINE)
    s["editor_no_window"] = script(options=ALL, entry=EDITOR, window_open=False)
    s["editor_file_refused"] = script(options=ALL, entry=EDITOR, entry_text=1, refused=60)
    for i in range(COMMAND_TEXTS):
        s[f"command_line_{i}"] = script(selected=REPORTS, options=ALL, entry=LINE, entry_text=i)
    s["command_line_refused"] = script(selected=REPORTS, options=ALL, entry=LINE, entry_text=3,
                                       refused=90, profile=COMMAND_LINE)
    s["command_line_long"] = script(selected=REPORTS, options=ALL, entry=LINE, entry_text=0xF5)
    for name, text in FOUND.items():
        s[name] = base64.b64decode(text)
    return s


def write_seeds(out, named):
    """The folder out holds exactly the seeds named (name -> bytes)."""
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        os.remove(os.path.join(out, old))
    for name, data in sorted(named.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def main():
    write_seeds(OUT, seeds())


if __name__ == "__main__":
    main()
