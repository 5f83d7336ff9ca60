#!/usr/bin/env bash
# Builds Tracksmith and starts it on the bundled sample simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"
echo "The editor is not built yet." >&2
