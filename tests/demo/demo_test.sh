#!/usr/bin/env bash
# The demo end to end: runs "ravelin-host ... demo" and checks the lines that show what each
# profile delivered, the SUBST drives, the non-ASCII folder, the unshared folder's box, the
# network folder and the administrative share.
#   demo_test.sh HOST-COMMAND...   (the ravelin-host command line before "demo")
set -uo pipefail
# Wine names Unix files in the locale's character set: UTF-8 keeps "Données" a name.
export LC_ALL=C.UTF-8
output=$("$@" demo 2>&1)
status=$?
[[ -n "${RAVELIN_WINEPREFIX:-}" ]] && bash "$(dirname "$0")/../../scripts/wine-stop" >/dev/null 2>&1

failed=0
computer=$(awk '$1 == "computer" { print $2; exit }' <<<"$output")
expect() {  # a line of the output holds this text
  if ! grep -qF -- "$1" <<<"$output"; then
    echo "missing: $1"
    failed=1
  fi
}
[[ $status -eq 0 ]] || { echo "the demo ended with status $status"; failed=1; }
[[ -n "$computer" ]] || { echo "no computer name in the output"; failed=1; }
c=$computer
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
expect '║ None of the items could be converted. ║'
expect 'clipboard, unchanged:'
# Paths on the network already: a UNC folder, a file URL of it, a SUBST drive onto the share.
expect 'QueryDosDeviceA("T:") = "\??\UNC\FILESERVER\Team"'
expect 'network drives    none: WNetGetConnectionA knows no letter (C: -> 2250, not connected)'
expect 'CF_OEMTEXT      \\FILESERVER\Team\Plans\Budget.xls'
expect '                \\FILESERVER\Team\Plans\Plan.txt'
expect 'CF_OEMTEXT      file://FILESERVER/Team/Plans/Plan.txt'
expect 'command line:  \\FILESERVER\Team\Plans\Plan.txt'
# The administrative share: the dialog's new box, then the unshared folder through C$.
expect '-> 12 "OK"'
expect "║ [x] Use the drive's administrative share when no share fits"
expect "CF_OEMTEXT      \\\\$c\\C\$\\Private\\diary.txt"
expect 'Configure -> 0: nothing stored'
expect 'ExitFAR, then the plug-in is unloaded'
if grep -q 'surprises' <<<"$output"; then echo "the demo met surprises"; failed=1; fi
if [[ $failed -ne 0 ]]; then
  echo "---- the demo's output:"
  echo "$output"
  exit 1
fi
echo "demo: all key lines present (computer $computer)"
