#!/usr/bin/env bash
# Builds every preset and runs every test: linux, windows (under Wine),
# sanitize (ASan + UBSan), and a bounded libFuzzer run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${AEROLANE_FUZZ_SECONDS:-60}

run_preset() {
  local preset=$1
  echo "=== preset $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [ "$preset" != fuzz ]; then
    ctest --preset "$preset" -j "$jobs"
  fi
}

run_preset linux
run_preset windows
run_preset sanitize
run_preset fuzz
./scripts/run-fuzzers.sh build/fuzz "$fuzz_seconds"
echo "=== all presets passed ==="
