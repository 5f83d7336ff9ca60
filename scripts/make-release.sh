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
# This version's packages only: the folders keep those of earlier versions.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/linux/CMakeCache.txt)
mkdir -p build/release
cp "build/linux/packages/aerolane_${version}_amd64.deb" \
   "build/windows/packages/aerolane-modules-${version}-win32.zip" build/release/
ls -l build/release
