#!/usr/bin/env bash
# The package's config.sample.xml, copied to config.xml beside the plug-in as ReadMe.txt says,
# gives the menu it promises, and its shares and computer name reach the result.
#   sample_config_test.sh native|windows PLUGIN-FOLDER SAMPLE HOST-COMMAND...
#   PLUGIN-FOLDER: the files to copy (the language files, and the DLL in the Windows build)
set -uo pipefail
mode=$1 plugin=$2 sample=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$plugin"/* "$work"/ || exit 1
# A native module keeps its Unix folder and puts a backslash before "config.xml".
config=config.xml
[[ $mode == native ]] && config='\config.xml'
cp "$sample" "$work/$config" || exit 1

root='Software\Ravelin Sample Config Test\Plugins'
output=$("$@" --dll "$work/Ravelin.dll" --root-key "$root" --clear-options \
         --dir 'C:\Data\Reports' --select May.txt --answer 3 convert 2>&1)
status=$?
"$@" --dll "$work/Ravelin.dll" --root-key "$root" --clear-options info >/dev/null 2>&1

failed=0
expect() {
  if ! grep -qF -- "$1" <<<"$output"; then echo "missing: $1"; failed=1; fi
}
[[ $status -eq 0 ]] || { echo "ravelin-host ended with status $status"; failed=1; }
expect 'items=7) -> 3'
expect '[0] "Network path to the &clipboard" selected=0 checked=0 separator=0'
expect '[1] "Network path to the command &line" selected=0 checked=0 separator=0'
expect '[2] "" selected=0 checked=0 separator=1'
expect '[3] "File URL to the clipboard"'
expect '[4] "Forward slashes to the clipboard"'
expect '[5] "Quoted path to the command line"'
expect '[6] "Project server"'
# The root's computerName and the share Reports (C:\Data\Reports, shorter than DATA\Reports).
expect 'clipboard CF_OEMTEXT     "file://WORKSTATION/Reports/May.txt"'
if [[ $failed -ne 0 ]]; then
  echo "---- ravelin-host's output:"
  echo "$output"
  exit 1
fi
echo "config.sample.xml as config.xml: the menu of 7 entries, file://WORKSTATION/Reports/May.txt"
