#!/usr/bin/env bash
# The benchmarks, not run by the test command:
#  1. the convert command on the real Ravelin.dll (the host double's ANSI face) and Ravelin3.dll
#     (its Unicode face) under Wine, N selected items in one folder and S shares in one source,
#     each against its floor measured in the same process: the ANSI platform calls beside
#     Ravelin.dll, the wide ones beside Ravelin3.dll (tools/bench/bench.cpp; options are passed
#     on, e.g. --reps 21 or --sources 2). Without build/windows/bin/Ravelin3/Ravelin3.dll the
#     Unicode half is skipped with a message;
#  2. the share matching natively (optimised, no sanitizers) against a bare upper-case-and-memcmp
#     loop over the same texts (tools/bench/match_benchmark.cpp, Google Benchmark).
# Prints the machine, then both tables.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh
echo "bench: building build/windows and build/bench ..." >&2
if ! log=$( (bash scripts/build.sh windows && cmake --preset bench >/dev/null &&
             cmake --build build/bench -j"$(nproc)") 2>&1); then
  echo "$log" | tail -n 40
  echo "bench: the build failed"
  exit 1
fi

export RAVELIN_WINEPREFIX="$root/build/windows/bench-prefix"
trap 'bash "$root/scripts/wine-stop" >/dev/null 2>&1 || true' EXIT

echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(wine --version)," \
     "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
wide=()
if [[ ! -f build/windows/bin/Ravelin3/Ravelin3.dll ]]; then
  echo "bench: build/windows/bin/Ravelin3/Ravelin3.dll is not built: the Unicode half (Ravelin3.dll) is skipped"
  wide=(--wide-dll "")
fi
echo "The convert command against its floor (the real DLLs under Wine; ms, medians):"
echo
scripts/wine-run build/windows/bin/ravelin-bench.exe "${wide[@]}" "$@"
echo
echo "The matching step against a bare loop (native, ns per item):"
build/bench/match_benchmark --benchmark_min_time=0.2 2>/dev/null | sed -n '/^| layout/,$p'
