#!/usr/bin/env bash
# The main job: the real Ravelin.dll in our console host under Wine, on a built-in demo machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
bash scripts/build.sh windows >/dev/null
export RAVELIN_WINEPREFIX="$root/build/windows/demo-prefix"
trap 'bash "$root/scripts/wine-stop" >/dev/null 2>&1 || true' EXIT
scripts/wine-run build/windows/bin/ravelin-host.exe --dll "$(winepath -w "$root/dist/Ravelin/Ravelin.dll" 2>/dev/null || echo dist\\Ravelin\\Ravelin.dll)" info
