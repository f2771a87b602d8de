#!/usr/bin/env bash
# The demo end to end: runs "ravelin-host ... demo" and checks the lines that show what each
# profile delivered, the SUBST drives, the non-ASCII folder, the unshared folder's box with its
# reason, the network folder, the preview of an item two shares contain, the editor's and the
# viewer's file, unc: on the command line, the administrative share and the DNS name. With
# --far3 it runs "ravelin-host ... demo-far3" under ANSI 1251 / OEM 866 instead and checks that every name arrives whole on the
# Unicode road, that the ANSI road converts no name that lost letters to "?" and that its replaced names are shown as not the
# file's path.
#   demo_test.sh [--far3] HOST-COMMAND...   (the ravelin-host command line before the command)
set -uo pipefail
far3=0
if [[ ${1:-} == --far3 ]]; then
  far3=1
  shift
fi
if ((far3)); then
  # Wine takes the code pages from the locale's name, installed or not.
  output=$(LC_ALL=ru_RU.UTF-8 "$@" demo-far3 2>&1)
else
  # Wine names Unix files in the locale's character set: UTF-8 keeps "Données" a name.
  export LC_ALL=C.UTF-8
  output=$("$@" demo 2>&1)
fi
status=$?
[[ -n "${RAVELIN_WINEPREFIX:-}" ]] && bash "$(dirname "$0")/../../scripts/wine-stop" >/dev/null 2>&1

failed=0
computer=$(awk '$1 == "computer" { print $2; exit }' <<<"$output")
# What GetComputerNameEx gave on this machine; where it gave none the NetBIOS name stands in.
dns=$(awk '$1 == "DNS" && $2 == "name" { print $3; exit }' <<<"$output")
[[ $dns == none: || -z $dns ]] && dns=$computer
expect() {  # a line of the output holds this text
  if ! grep -qF -- "$1" <<<"$output"; then
    echo "missing: $1"
    failed=1
  fi
}
[[ $status -eq 0 ]] || { echo "the demo ended with status $status"; failed=1; }
[[ -n "$computer" ]] || { echo "no computer name in the output"; failed=1; }
c=$computer
if ((far3)); then
  expect 'code pages        ANSI 1251, OEM 866'
  expect 'GetGlobalInfoW: "Ravelin", MinFarVersion 3.0.'
  for name in Plan.txt Résumé.txt 日本語.txt 'Ωmega ŁÓDŹ.doc' '𝄞 Score.txt'; do
    expect "Unicode road  \\\\$c\\DATA\\Docs\\$name"
  done
  expect "ANSI road     \\\\$c\\DATA\\Docs\\Plan.txt"
  expect 'paths right: Unicode road 5 of 5, ANSI road 1 of 5'
  expect "Unicode road  \\\\$c\\Ελληνικά\\Αθήνα.txt"
  expect "Unicode road  \\\\$c\\Łódź\\Raporty\\Zażółć.txt"
  [[ $(grep -c 'paths right: Unicode road 1 of 1, ANSI road 0 of 1' <<<"$output") -eq 3 ]] ||
    { echo "missing: the Greek and the Polish share and the editor's file whole on the Unicode road alone"; failed=1; }
  expect "Unicode road  \\\\$c\\DATA\\Docs\\Ωmega ŁÓDŹ 日本語 𝄞 – the long name of a file being edited.doc"
  expect 'the command line       unc:"Résumé.txt" "Ωmega ŁÓDŹ.doc"'
  expect 'paths right: Unicode road 2 of 2, ANSI road 0 of 2'
  expect 'paths right: Unicode road 3 of 3, ANSI road 1 of 3'
  # A "?" the code page put for a letter names no file: Ravelin.dll converts no such item and
  # says so. Eight rows get nothing: the names with "?" and, among the found files, the Polish
  # one after the Greek one, which the question's Esc (no answer queued) stops.
  grep -qE 'ANSI road +\\\\.*\?' <<<"$output" && { echo "a path with \"?\" on the ANSI road"; failed=1; }
  [[ $(grep -cE 'ANSI road +\(nothing: ' <<<"$output") -eq 8 ]] ||
    { echo "missing: the eight items whose names lost letters, not converted on the ANSI road"; failed=1; }
  expect 'ANSI road     (nothing: None of the items could be converted.)'
  expect 'ANSI road     (nothing: 1 of 2 items could not be converted.)'
  expect "settings store under its GUID: enumReg = 1, taken once from the ANSI plug-in's key"
  expect 'ExitFAR and ExitFARW, then both plug-ins are unloaded'
else
expect 'NetShareEnum(level 2) -> 50 (not supported)'
expect 'QueryDosDeviceA("S:") = "\??\C:\Data"'
expect 'Menu("Ravelin", 7 items) -> 0 "Network path to the &clipboard"'
expect "CF_OEMTEXT      \\\\$c\\DATA\\Reports\\June.txt"
expect "                \\\\$c\\DATA\\Reports\\May.txt"
expect "command line:  \\\\$c\\DATA\\Reports\\June.txt \\\\$c\\DATA\\Reports\\May.txt"
expect "CF_OEMTEXT      file://$c/DATA/Annual%20Reports/Summary%202023.txt"
expect "CF_OEMTEXT      //$c/Données/Café.txt      (é = 0x82)"
expect "CF_TEXT         //$c/Données/Café.txt      (é = 0xE9)"
expect "CF_UNICODETEXT  //$c/Données/Café.txt      (é = U+00E9)"
quoted() { printf '"\\\\%s\\DATA\\Annual Reports\\%s"' "$c" "$1"; }
expect "command line:  $(quoted Budget.xls) $(quoted 'Summary 2023.txt')"
expect 'CF_OEMTEXT      \\FILESERVER\Projects\Website\'
expect '║      None of the items could be converted.       ║'
# The listing refused its list (50, not supported): the reason says so; the system's text
# follows in the next line.
expect 'The share list could not be read for C:\Private:'
expect 'clipboard, unchanged:'
# Paths on the network already: a UNC folder, a file URL of it, a SUBST drive onto the share.
expect 'QueryDosDeviceA("T:") = "\??\UNC\FILESERVER\Team"'
expect 'network drives    none: WNetGetConnectionA knows no letter (C: -> 2250, not connected)'
expect 'CF_OEMTEXT      \\FILESERVER\Team\Plans\Budget.xls'
expect '                \\FILESERVER\Team\Plans\Plan.txt'
expect 'CF_OEMTEXT      file://FILESERVER/Team/Plans/Plan.txt'
expect 'command line:  \\FILESERVER\Team\Plans\Plan.txt'
# The find results: full paths from several folders and drives, inserted after the typed text.
expect "command line:  copy \\\\$c\\DATA\\Reports\\May.txt \"\\\\$c\\DATA\\Annual Reports\\Budget.xls\" \\\\FILESERVER\\Team\\Plans\\Plan.txt"
expect "║ The panel shows a plug-in's items, not files: nothing was converted. ║"
# The administrative share: the dialog's new box, then the unshared folder through C$.
expect '-> 12 "OK"'
expect "║ [x] Use the drive's administrative share when no share fits"
expect "CF_OEMTEXT      \\\\$c\\C\$\\Private\\diary.txt"
# The preview: F3 on the profile, the path through each share shortest first, Enter on the second.
expect 'Menu("Ravelin", 7 items) -> 0 "Network path to the &clipboard", by the break key 0x72 (F3), BreakCode 0'
expect "preview line 1: \\\\$c\\ARCHIVE\\Letters.txt"
expect "preview line 2: \\\\$c\\DATA\\Archive\\Letters.txt   <- Enter"
expect "CF_OEMTEXT      \\\\$c\\DATA\\Archive\\Letters.txt"
# The editor's and the viewer's file, and unc: on the command line.
expect 'EditorControl(ECTL_GETINFO) -> 1, FileName "C:\Data\Annual Reports\Summary 2023.txt"'
expect "CF_OEMTEXT      \\\\$c\\DATA\\Annual Reports\\Summary 2023.txt"
expect 'ViewerControl(VCTL_GETINFO) -> 1, FileName "S:\Reports\June.txt"'
expect 'Enter: the host empties the line, OpenPlugin(4, "June.txt "..\Annual Reports\Summary 2023.txt"")'
expect "command line:  \\\\$c\\DATA\\Reports\\June.txt \"\\\\$c\\DATA\\Annual Reports\\Summary 2023.txt\""
expect 'Enter: the host empties the line, OpenPlugin(4, "")'
# The DNS name: the dialog's box on, then a path through it.
expect "║ [x] Use the computer's full DNS name"
expect "CF_OEMTEXT      \\\\$dns\\DATA\\Reports\\June.txt"
expect 'Configure -> 0: nothing stored'
expect 'ExitFAR, then the plug-in is unloaded'
fi
if grep -q 'surprises' <<<"$output"; then echo "the demo met surprises"; failed=1; fi
if [[ $failed -ne 0 ]]; then
  echo "---- the demo's output:"
  echo "$output"
  exit 1
fi
echo "demo: all key lines present (computer $computer, DNS name $dns)"
