#!/usr/bin/env bash
# Builds every preset and runs every test: linux, windows (under Wine), the
# release packages made from those two trees, sanitize (ASan + UBSan), and a
# bounded libFuzzer run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
# Each fuzzer's bounded run; CI must finish within 45 minutes on two cores,
# longer runs are for AEROLANE_FUZZ_SECONDS.
fuzz_seconds=${AEROLANE_FUZZ_SECONDS:-30}

total_passed=0
total_failed=0
junit=$(mktemp)
trap 'rm -f "$junit"' EXIT

# Counts CTest's JUnit report: "passed failed skipped". A test that did not
# run (its program missing, its fixture failed) counts as failed unless it
# was skipped on purpose.
count_junit() {
  awk '
    function close_case() {
      if (status == "run") passed++
      else if (status == "disabled" || (status == "notrun" && skipped)) skipped_n++
      else if (status != "") failed++
      status = ""
    }
    /^[ \t]*<testcase / {
      close_case()
      match($0, /status="[a-z]*"/)
      status = substr($0, RSTART + 8, RLENGTH - 9)
      skipped = 0
    }
    # Skipped on purpose (SKIP_RETURN_CODE, SKIP_REGULAR_EXPRESSION), not
    # "Unable to find executable".
    /^[ \t]*<skipped message="SKIP_/ { skipped = 1 }
    END { close_case(); printf "%d %d %d\n", passed, failed, skipped_n }
  ' "$1"
}

run_preset() {
  local preset=$1
  echo "=== preset $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [[ "$preset" != fuzz* ]]; then
    local rc=0 passed failed skipped
    rm -f "$junit"
    ctest --preset "$preset" -j "$jobs" --output-junit "$junit" || rc=$?
    if [ -s "$junit" ]; then
      read -r passed failed skipped < <(count_junit "$junit")
    else
      # No report at all (CTest could not even start): count the run as one failure.
      passed=0 failed=1 skipped=0
    fi
    echo "preset $preset: $passed passed, $failed failed, $skipped skipped"
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
    if [ "$rc" -ne 0 ] || [ "$failed" -ne 0 ]; then
      echo "$total_passed passed, $total_failed failed"
      exit $((rc != 0 ? rc : 1))
    fi
  fi
}

# The release packages from the linux and windows trees just built: cheap,
# as it only packs and inspects them. Each check counts as a test.
run_packages() {
  echo "=== packages ==="
  local rc=0 log passed failed
  log=$(mktemp)
  ./scripts/check-packages.sh build/linux build/windows | tee "$log" || rc=$?
  read -r passed failed < <(sed -n 's/^package checks: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$log") || true
  rm -f "$log"
  passed=${passed:-0}
  failed=${failed:-1}
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  if [ "$rc" -ne 0 ] || [ "$failed" -ne 0 ]; then
    echo "$total_passed passed, $total_failed failed"
    exit 1
  fi
}

run_preset linux
run_preset windows
run_packages
run_preset sanitize
run_preset fuzz
./scripts/run-fuzzers.sh build/fuzz "$fuzz_seconds"
run_preset fuzz32
./scripts/run-fuzzers.sh build/fuzz32 "$fuzz_seconds"
echo "=== all presets passed ==="
echo "$total_passed passed, $total_failed failed"
