#!/usr/bin/env bash
# Builds every preset and runs every test: linux, windows (under Wine),
# sanitize (ASan + UBSan), and a bounded libFuzzer run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${AEROLANE_FUZZ_SECONDS:-60}

total_passed=0
total_failed=0
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

run_preset() {
  local preset=$1
  echo "=== preset $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [[ "$preset" != fuzz* ]]; then
    local rc=0
    ctest --preset "$preset" -j "$jobs" | tee "$summary" || rc=$?
    # "100% tests passed, 0 tests failed out of 143"
    local line failed all
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$summary" | tail -n 1)
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    all=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    total_passed=$((total_passed + ${all:-0} - ${failed:-0}))
    total_failed=$((total_failed + ${failed:-0}))
    if [ "$rc" -ne 0 ]; then
      echo "$total_passed passed, $total_failed failed"
      exit "$rc"
    fi
  fi
}

run_preset linux
run_preset windows
run_preset sanitize
run_preset fuzz
./scripts/run-fuzzers.sh build/fuzz "$fuzz_seconds"
run_preset fuzz32
./scripts/run-fuzzers.sh build/fuzz32 "$fuzz_seconds"
echo "=== all presets passed ==="
echo "$total_passed passed, $total_failed failed"
