#!/usr/bin/env bash
# Source coverage of what a fuzz target's corpus reaches, from clang's coverage mapping.
#   fuzz_coverage.sh [TARGET [SOURCE...]]
# Builds build/fuzz-coverage (the fuzz preset with RAVELIN_FUZZ_COVERAGE), runs the target once
# over its corpus in build/fuzz/corpus and its seeds, and prints llvm-cov's report for the
# sources (by default the config.xml reader and the XML share source); the line-by-line view
# lands in build/fuzz-coverage/TARGET.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-config_file_fuzz}
shift || true
sources=("$@")
if ((${#sources[@]} == 0)); then
  sources=(src/profiles/profile_impl.h src/enumerators/xml_share_enumerator_impl.h)
fi
build=build/fuzz-coverage
cmake --preset fuzz -B "$build" -DRAVELIN_FUZZ_COVERAGE=ON >/dev/null
cmake --build "$build" --target "$target" -j"$(nproc)" >/dev/null
mkdir -p build/fuzz/corpus/"$target"
rm -f "$build/$target".*.profraw
LLVM_PROFILE_FILE="$PWD/$build/$target.%p.profraw" \
  "$build/$target" -runs=0 -max_len=4096 build/fuzz/corpus/"$target" "$build/seeds/$target" \
  2>&1 | grep -E 'INITED|DONE' || true
llvm-profdata-14 merge -sparse "$build/$target".*.profraw -o "$build/$target.profdata"
llvm-cov-14 report "$build/$target" -instr-profile="$build/$target.profdata" \
  -show-branch-summary "${sources[@]}"
llvm-cov-14 show "$build/$target" -instr-profile="$build/$target.profdata" \
  -show-branches=count "${sources[@]}" >"$build/$target.txt"
