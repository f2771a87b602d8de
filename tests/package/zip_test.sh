#!/usr/bin/env bash
# The package: dist/Ravelin.zip holds the folder Ravelin with exactly the files a user installs.
#   zip_test.sh PATH-TO-Ravelin.zip
set -uo pipefail
zip=$1
[[ -f "$zip" ]] || { echo "no package at $zip"; exit 1; }
listing=$(unzip -l "$zip") || { echo "unzip cannot read $zip"; exit 1; }
names=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' Ravelin/Ravelin.dll Ravelin/RavelinEng.lng Ravelin/RavelinRus.lng \
                         Ravelin/RavelinEng.hlf Ravelin/RavelinRus.hlf \
                         Ravelin/config.sample.xml Ravelin/ReadMe.txt | sort)
folders=$(unzip -Z1 "$zip" | grep '/$' | sort)
if [[ "$names" != "$expected" || ( -n "$folders" && "$folders" != "Ravelin/" ) ]]; then
  echo "the package holds other files than expected:"
  echo "$listing"
  echo "---- expected:"
  echo "$expected"
  exit 1
fi
# No file of the package is empty.
if unzip -l "$zip" | awk 'NR > 3 && $4 ~ /[^\/]$/ && $1 == 0 { bad = 1 } END { exit !bad }'; then
  echo "an empty file in the package:"
  echo "$listing"
  exit 1
fi
echo "$listing"
