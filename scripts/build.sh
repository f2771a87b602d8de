#!/usr/bin/env bash
# Configures and builds: build/native (stand-in, sanitizers), build/fuzz (libFuzzer targets),
# build/windows (the 32-bit DLL) and build/windows64 (the 64-bit DLL). One of native, fuzz,
# windows or windows64 builds just that one.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${RAVELIN_JOBS:-$(nproc)}  # a shared machine sets fewer
what=${1:-all}
case $what in
  all | native | fuzz | windows | windows64) ;;
  *) echo "usage: build.sh [all|native|fuzz|windows|windows64]" >&2; exit 2 ;;
esac
for preset in native fuzz windows windows64; do
  if [[ $what == all || $what == "$preset" ]]; then
    cmake --preset "$preset" >/dev/null
    cmake --build "build/$preset" -j"$jobs"
  fi
done
