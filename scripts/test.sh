#!/usr/bin/env bash
# Every test: installs what is missing, builds both builds, runs the native suite and the Wine
# suite, and ends with one line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh || { echo "0 passed, 1 failed"; exit 1; }
export RAVELIN_WINEPREFIX="$root/build/windows/wineprefix"
trap 'bash "$root/scripts/wine-stop" >/dev/null 2>&1 || true' EXIT

if ! bash scripts/build.sh; then
  echo "build failed"
  echo "0 passed, 1 failed"
  exit 1
fi

passed=0
failed=0
run_suite() {  # name, ctest arguments...
  local name=$1 log
  shift
  log=$(mktemp)
  echo "== $name"
  ctest "$@" --output-on-failure 2>&1 | tee "$log" | grep -vE '^\s+Start|Test +#[0-9]+: .* Passed' || true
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

run_suite "native tests (stand-in, ASan+UBSan)" --test-dir build/native -j"$(nproc)"
run_suite "fuzz tests (libFuzzer, bounded runs)" --test-dir build/fuzz -j"$(nproc)"
run_suite "Windows tests (real DLL under Wine)" --test-dir build/windows

echo
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
