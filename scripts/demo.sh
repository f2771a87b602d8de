#!/usr/bin/env bash
# The main job: the real Ravelin.dll in our console host under Wine, on a built-in demo machine.
# Installs what is missing, builds build/windows, and runs "ravelin-host demo" in the private
# prefix build/windows/demo-prefix (made on first use, reused after), with Wine's own netapi32.
# The demo copies dist/Ravelin into C:\Ravelin Demo\Ravelin there, beside its config.xml, and
# runs the profiles from the panels, from the editor and the viewer (F11 there) and from the
# command line (unc:PATH and unc: alone).
#   demo.sh         the 32-bit DLL in the 32-bit host double
#   demo.sh --x64   the 64-bit DLL (dist/Ravelin64) in the 64-bit host double, under wine64,
#                   from build/windows64 in the prefix build/windows64/demo-prefix
#   demo.sh --far3  FAR 3's two roads side by side under ANSI 1251 / OEM 866: Ravelin3.dll
#                   (dist/Ravelin3) in the host double's Unicode face, and Ravelin.dll as FAR 3's
#                   wrapper hands it the same panels, names outside the OEM code page on each,
#                   then an editor's long Unicode name and unc: with quoted Unicode paths
#                   (with --x64: dist/Ravelin3-64 and dist/Ravelin64)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=windows
package=Ravelin
wide_package=Ravelin3
kind=32-bit
far3=0
for arg in "$@"; do
  case $arg in
    --x64) build=windows64 package=Ravelin64 wide_package=Ravelin3-64 kind=64-bit ;;
    --far3) far3=1 ;;
    *) echo "usage: demo.sh [--x64] [--far3]" >&2; exit 2 ;;
  esac
done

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
if ((far3)); then
  if [[ ! -f "dist/$wide_package/Ravelin3.dll" ]]; then
    echo "demo: dist/$wide_package/Ravelin3.dll is not built: this tree has no Unicode plug-in"
    echo "      (Ravelin3.dll) yet, so the FAR 3 demo cannot run; the plain demo.sh still does"
    exit 1
  fi
  echo "demo: dist/$wide_package/Ravelin3.dll and dist/$package/Ravelin.dll in the $kind host double"
  echo
  # Wine takes the code pages from the locale's name, installed or not: ANSI 1251, OEM 866
  # (the shell under wine-run warns that it has no such locale, which is true and harmless).
  env LC_ALL=ru_RU.UTF-8 scripts/wine-run "build/$build/bin/ravelin-host.exe" \
    --dll "$root/dist/$package/Ravelin.dll" --wide-dll "$root/dist/$wide_package/Ravelin3.dll" \
    demo-far3 2> >(grep -v 'setlocale: LC_ALL: cannot change locale' >&2)
  exit
fi
echo "demo: the $kind DLL dist/$package/Ravelin.dll in the $kind host double"
echo
scripts/wine-run "build/$build/bin/ravelin-host.exe" --dll "$root/dist/$package/Ravelin.dll" demo
echo
echo "Try it yourself:  RAVELIN_WINEPREFIX=$RAVELIN_WINEPREFIX RAVELIN_NETAPI=system \\"
echo "    RAVELIN_MPR=system \\"
echo "    scripts/wine-run build/$build/bin/ravelin-host.exe --dll dist/$package/Ravelin.dll \\"
echo "    interactive --demo-machine"
