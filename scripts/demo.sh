#!/usr/bin/env bash
# The main job: the real Ravelin.dll in our console host under Wine, on a built-in demo machine.
# Installs what is missing, builds build/windows, and runs "ravelin-host demo" in the private
# prefix build/windows/demo-prefix (made on first use, reused after), with Wine's own netapi32.
# The demo copies dist/Ravelin into C:\Ravelin Demo\Ravelin there, beside its config.xml.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh
echo "demo: building build/windows ..."
if ! log=$(bash scripts/build.sh windows 2>&1); then
  echo "$log" | tail -n 40
  echo "demo: the build failed"
  exit 1
fi

export RAVELIN_WINEPREFIX="$root/build/windows/demo-prefix"
export RAVELIN_NETAPI=system
export RAVELIN_MPR=system
# Wine names Unix files in the locale's character set: UTF-8 keeps "C:\Données" a name.
export LC_ALL=C.UTF-8
trap 'bash "$root/scripts/wine-stop" >/dev/null 2>&1 || true' EXIT
if [[ ! -f "$RAVELIN_WINEPREFIX/.ravelin-ready" ]]; then
  echo "demo: making the Wine prefix $RAVELIN_WINEPREFIX (once, some seconds)"
fi
echo
scripts/wine-run build/windows/bin/ravelin-host.exe --dll "$root/dist/Ravelin/Ravelin.dll" demo
echo
echo "Try it yourself:  RAVELIN_WINEPREFIX=$RAVELIN_WINEPREFIX RAVELIN_NETAPI=system \\"
echo "    RAVELIN_MPR=system \\"
echo "    scripts/wine-run build/windows/bin/ravelin-host.exe --dll dist/Ravelin/Ravelin.dll \\"
echo "    interactive --demo-machine"
