#!/usr/bin/env bash
# The package: an archive holds one folder with exactly the files a user installs, none of
# them empty, and the DLL of its kind (x86: a 32-bit DLL, x64: a 64-bit one), the first file.
#   zip_test.sh PATH-TO-ZIP x86|x64 FOLDER DLL-NAME FILE-NAME...
set -uo pipefail
zip=$1
arch=$2
folder=$3
shift 3
dll_name=$1
[[ -f "$zip" ]] || { echo "no package at $zip"; exit 1; }
listing=$(unzip -l "$zip") || { echo "unzip cannot read $zip"; exit 1; }
names=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf "$folder/%s\n" "$@" | sort)
folders=$(unzip -Z1 "$zip" | grep '/$' | sort)
if [[ "$names" != "$expected" || ( -n "$folders" && "$folders" != "$folder/" ) ]]; then
  echo "the package holds other files than expected:"
  echo "$listing"
  echo "---- expected:"
  echo "$expected"
  exit 1
fi
# FAR 3's archives carry the macro file, as the package folder holds it.
if [[ $folder == Ravelin3 ]]; then
  macro=$(dirname "$0")/../../package/Ravelin.lua
  if ! unzip -p "$zip" "$folder/Ravelin.lua" | cmp -s - "$macro"; then
    echo "$folder/Ravelin.lua is missing or differs from package/Ravelin.lua"
    exit 1
  fi
fi
# No file of the package is empty.
if unzip -l "$zip" | awk 'NR > 3 && $4 ~ /[^\/]$/ && $1 == 0 { bad = 1 } END { exit !bad }'; then
  echo "an empty file in the package:"
  echo "$listing"
  exit 1
fi
# The machine field of the DLL's PE header: 0x014C for x86, 0x8664 for x64.
case $arch in
  x86) want=014c ;;
  x64) want=8664 ;;
  *) echo "unknown kind $arch"; exit 1 ;;
esac
dll=$(mktemp)
trap 'rm -f "$dll"' EXIT
unzip -p "$zip" "$folder/$dll_name" >"$dll"
pe=$(od -An -t u4 -j 60 -N 4 "$dll" | tr -d ' ')
signature=$(od -An -c -j "$pe" -N 4 "$dll" | tr -d ' ')
machine=$(od -An -t x2 -j $((pe + 4)) -N 2 "$dll" | tr -d ' ')
if [[ "$signature" != 'PE\0\0' || "$machine" != "$want" ]]; then
  echo "$folder/$dll_name is not a $arch DLL (signature '$signature', machine 0x$machine)"
  exit 1
fi
echo "$listing"
echo "$folder/$dll_name: machine 0x$machine ($arch)"
