#!/usr/bin/env bash
# The main job: the real Ravelin.dll in our console host under Wine, on a built-in demo machine.
# Installs what is missing, builds build/windows, and runs "ravelin-host demo" in the private
# prefix build/windows/demo-prefix (made on first use, reused after), with Wine's own netapi32.
# The demo copies dist/Ravelin into C:\Ravelin Demo\Ravelin there, beside its config.xml.
#   demo.sh         the 32-bit DLL in the 32-bit host double
#   demo.sh --x64   the 64-bit DLL (dist/Ravelin64) in the 64-bit host double, under wine64,
#                   from build/windows64 in the prefix build/windows64/demo-prefix
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=windows
package=Ravelin
kind=32-bit
case ${1:-} in
  "") ;;
  --x64) build=windows64 package=Ravelin64 kind=64-bit ;;
  *) echo "usage: demo.sh [--x64]" >&2; exit 2 ;;
esac

bash scripts/setup.sh
echo "demo: building build/$build ..."
if ! log=$(bash scripts/build.sh "$build" 2>&1); then
  echo "$log" | tail -n 40
  echo "demo: the build failed"
  exit 1
fi

export RAVELIN_WINEPREFIX="$root/build/$build/demo-prefix"
export RAVELIN_NETAPI=system
export RAVELIN_MPR=system
# Wine names Unix files in the locale's character set: UTF-8 keeps "C:\Données" a name.
export LC_ALL=C.UTF-8
trap 'bash "$root/scripts/wine-stop" >/dev/null 2>&1 || true' EXIT
if [[ ! -f "$RAVELIN_WINEPREFIX/.ravelin-ready" ]]; then
  echo "demo: making the Wine prefix $RAVELIN_WINEPREFIX (once, some seconds)"
fi
echo "demo: the $kind DLL dist/$package/Ravelin.dll in the $kind host double"
echo
scripts/wine-run "build/$build/bin/ravelin-host.exe" --dll "$root/dist/$package/Ravelin.dll" demo
echo
echo "Try it yourself:  RAVELIN_WINEPREFIX=$RAVELIN_WINEPREFIX RAVELIN_NETAPI=system \\"
echo "    RAVELIN_MPR=system \\"
echo "    scripts/wine-run build/$build/bin/ravelin-host.exe --dll dist/$package/Ravelin.dll \\"
echo "    interactive --demo-machine"
