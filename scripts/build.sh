#!/usr/bin/env bash
# Configures and builds both builds: build/native (stand-in, sanitizers) and build/windows (DLL).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [[ "${1:-all}" != windows ]]; then
  cmake --preset native >/dev/null
  cmake --build build/native -j"$jobs"
fi
if [[ "${1:-all}" != native ]]; then
  cmake --preset windows >/dev/null
  cmake --build build/windows -j"$jobs"
fi
