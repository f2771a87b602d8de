#!/usr/bin/env bash
# Configures and builds: build/native (stand-in, sanitizers), build/fuzz (libFuzzer targets)
# and build/windows (the DLL). One of native, fuzz or windows builds just that one.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [[ "${1:-all}" == all || "${1:-all}" == native ]]; then
  cmake --preset native >/dev/null
  cmake --build build/native -j"$jobs"
fi
if [[ "${1:-all}" == all || "${1:-all}" == fuzz ]]; then
  cmake --preset fuzz >/dev/null
  cmake --build build/fuzz -j"$jobs"
fi
if [[ "${1:-all}" != native && "${1:-all}" != fuzz ]]; then
  cmake --preset windows >/dev/null
  cmake --build build/windows -j"$jobs"
fi
