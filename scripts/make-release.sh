#!/usr/bin/env bash
# Builds the linux and windows presets and makes the release packages from
# them, checked as CI checks them (scripts/check-packages.sh): the Debian
# package of the editor and tools and the zip of the modules, both copied to
# build/release/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
jobs=${AEROLANE_JOBS:-$(nproc)}
for preset in linux windows; do
  echo "=== preset $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
./scripts/check-packages.sh build/linux build/windows
mkdir -p build/release
cp build/linux/packages/aerolane_*.deb build/windows/packages/aerolane-modules-*.zip build/release/
ls -l build/release
