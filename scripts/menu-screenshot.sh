#!/usr/bin/env bash
# Builds the Windows modules and takes a screenshot of the hub's popup open
# in the stand-in simulator's real menu bar, with a client's items in it.
#
#   scripts/menu-screenshot.sh [OUT.png]   (default build/windows/menu-popup.png)
#
# Runs on a virtual display (Xvfb) with Wine's normal graphics driver, in a
# Wine prefix of its own (build/windows/wineprefix-x11): the tests' prefix
# is headless and stays so.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build build/windows -j2 --target simhost_program Nexus NexusMenuClient

build="$PWD/build/windows"
out=$(realpath -m "${1:-$build/menu-popup.png}")
sim=$(mktemp -d)
trap 'rm -rf "$sim"' EXIT
mkdir -p "$sim/ORB"
# Frames run until the popup is open; the run is ended by the script.
printf '0 position 47.5 8.5\n' >"$sim/flight.txt"

export WINEPREFIX="$build/wineprefix-x11"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES=mscoree,mshtml=

# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  out=$1 program=$2 sim=$3 nexus=$4 client=$5
  [ -f "$WINEPREFIX/.aerolane-x11" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; touch "$WINEPREFIX/.aerolane-x11"; }
  wine "$program" "$sim" --module "$nexus" --module "$client" --frames 100000000 \
    --script "$sim/flight.txt" >"$sim/run.log" 2>&1 &
  run=$!
  window=$(xdotool search --sync --name "stand-in host" | head -n 1)
  sleep 1
  # Without a window manager the window has no caption: its menu bar is at
  # the top. Click the hub'"'"'s title (the last in the bar), then rest on the
  # client'"'"'s submenu so it opens too.
  xdotool mousemove --window "$window" 209 9 click 1
  sleep 1
  xdotool mousemove --window "$window" 229 99
  sleep 2
  # The stand-in window (800 x 600 from the top left), not the empty screen.
  import -window root -crop 800x600+0+0 +repage "$out"
  kill "$run" 2>/dev/null || true
  wait "$run" 2>/dev/null || true
  wineserver -k || true
' menu-screenshot "$out" "$build/simhost/simhost.exe" "$sim" \
  "$build/nexus/Nexus.dll" "$build/nexus/NexusMenuClient.dll"
echo "Screenshot: $out"
