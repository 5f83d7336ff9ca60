#!/usr/bin/env bash
# Builds Tracksmith and starts it on the bundled sample simulator, with the
# sample airport LIPZ open. The simulator is found through the sample Wine
# prefix (WINEPREFIX), as a Linux user's simulators are.
#
# Without a display ($DISPLAY empty) it runs on a virtual one, takes a
# screenshot after a few seconds, prints where it went and exits.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)" --target tracksmith sample_prefix

build="$PWD/build/linux"
exe="$build/tracksmith/app/tracksmith"
airport="$build/samples/simulator/ORB/Common/LIPZ.st"
export WINEPREFIX="$build/samples/prefix"

if [ -n "${DISPLAY:-}" ]; then
  exec "$exe" "$airport"
fi

shot="$build/tracksmith-screenshot.png"
rm -f "$shot"
# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$1" "$2" &
  app=$!
  sleep "${TRACKSMITH_SCREENSHOT_DELAY:-4}"
  import -window root "$3"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
' run-tracksmith "$exe" "$airport" "$shot"
if [ -f "$shot" ]; then
  echo "No display: Tracksmith ran on a virtual one. Screenshot: $shot"
else
  echo "No display: the screenshot could not be taken." >&2
  exit 1
fi
