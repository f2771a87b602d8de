#!/usr/bin/env bash
# Every test: installs what is missing, builds every build, runs the native and fuzz suites and
# the Wine suite on both DLLs (32-bit in build/windows/wineprefix, 64-bit under wine64 in
# build/windows64/wineprefix), and ends with one line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh || { echo "0 passed, 1 failed"; exit 1; }
prefix32="$root/build/windows/wineprefix"
prefix64="$root/build/windows64/wineprefix"
stop_wine() {
  local prefix
  for prefix in "$prefix32" "$prefix64"; do
    RAVELIN_WINEPREFIX=$prefix bash "$root/scripts/wine-stop" >/dev/null 2>&1 || true
  done
}
trap stop_wine EXIT

if ! bash scripts/build.sh; then
  echo "build failed"
  echo "0 passed, 1 failed"
  exit 1
fi

passed=0
failed=0
run_suite() {  # name, ctest arguments...
  local name=$1 log started=$SECONDS
  shift
  log=$(mktemp)
  echo "== $name"
  ctest "$@" --output-on-failure 2>&1 | tee "$log" | grep -vE '^\s+Start|Test +#[0-9]+: .* Passed' || true
  echo "($name: $((SECONDS - started)) s)"
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [[ -z "$line" ]]; then
    echo "$name: ctest gave no summary"
    failed=$((failed + 1))
  else
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
}

run_suite "native tests (stand-in, ASan+UBSan)" --test-dir build/native -j"${RAVELIN_JOBS:-$(nproc)}"
run_suite "fuzz tests (libFuzzer, bounded runs)" --test-dir build/fuzz -j"${RAVELIN_JOBS:-$(nproc)}"
export RAVELIN_WINEPREFIX=$prefix32
run_suite "Windows tests, 32-bit (real DLL under Wine)" --test-dir build/windows
export RAVELIN_WINEPREFIX=$prefix64
run_suite "Windows tests, 64-bit (real DLL under wine64)" --test-dir build/windows64
# The cases the 64-bit programs left out, by program.
skipped=$(awk '/^[0-9]+\/[0-9]+ Testing: / { test = $3 }
               /\[SKIP\]/ { sub(/^ *(child )?\[SKIP\] /, ""); print "   " test ": " $0 }' \
          build/windows64/Testing/Temporary/LastTest.log 2>/dev/null)
if [[ -n "$skipped" ]]; then
  echo "   skipped in the 64-bit run:"
  echo "$skipped"
fi

echo
echo "(whole run: $SECONDS s)"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
