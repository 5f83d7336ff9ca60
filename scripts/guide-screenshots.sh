#!/usr/bin/env bash
# The screenshots of the user's guide (docs/guide.md), taken from the
# program as it is: Tracksmith on the sample airport LIPZ, its menus, a
# selected track, the Track Segment, Properties and Target FS dialogs and
# the About box, each cropped to the main window and optimised (optipng).
#
#   scripts/guide-screenshots.sh [OUTDIR]   (default: docs/images)
#
# Runs on a virtual display (Xvfb, 1280x800) with keys and clicks from
# xdotool, on a copy of the sample simulator and with a home of its own, so
# the window opens at its first-start place and size (the clicks below are
# places in it) and the build's files stay as they were. Nothing is saved.
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  shift
  out=$1 exe=$2 airport=$3
  # Places in the main window (1024x640 at first start): the symbol at the
  # far end of 4R take-off 5, and the Selection toolbar's From and To buttons.
  symbol=(671 112)
  airport_node=(90 57)
  zoom_in=(254 34)
  from_forward_minute=(528 34)
  to_forward=(610 34)

  "$exe" "$airport" 2>/dev/null &
  app=$!
  win=$(timeout 20 xdotool search --sync --name "Aerolane Track Editor" | head -1)
  sleep 2  # the first paint of the map
  eval "$(xdotool getwindowgeometry --shell "$win")"
  crop="${WIDTH}x${HEIGHT}+${X}+${Y}"

  shot() {
    sleep "${GUIDE_STEP_DELAY:-1}"
    import -window root -crop "$crop" +repage "$out/$1.png"
    echo "  $1.png"
  }
  click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
  # Without a window manager nobody gives the main window the focus back
  # when a dialog or menu closes, so it is given here as a manager would.
  key() { xdotool windowfocus --sync "$win"; xdotool key "$@"; sleep 0.3; }

  shot main-window
  key alt+f
  shot file-menu
  xdotool key Escape
  key alt+e
  shot edit-menu
  xdotool key Escape
  key alt+v
  shot view-menu
  xdotool key Escape
  click "${symbol[@]}"
  click "${from_forward_minute[@]}"
  for _ in 1 2 3 4 5 6; do click "${to_forward[@]}"; done
  click "${zoom_in[@]}"
  click "${zoom_in[@]}"
  shot track-selected
  key ctrl+t
  shot track-segment-dialog
  xdotool key Escape
  key alt+Return
  shot object-properties
  xdotool key Escape
  click "${airport_node[@]}"
  key alt+Return
  shot airport-properties
  xdotool key Escape
  key alt+o
  xdotool key t
  shot target-fs
  xdotool key Escape
  key alt+h
  xdotool key a
  shot about
  xdotool key Escape
  # File > Exit; nothing was changed, so nothing is asked.
  key alt+f
  xdotool key x
  timeout 10 tail --pid="$app" -f /dev/null || kill "$app"
  wait "$app" 2>/dev/null || true
  exit 0
fi

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/images}")
cd "$root"
./scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "${AEROLANE_JOBS:-2}" --target tracksmith sample_simulator \
  sample_prefix

build="$root/build/linux"
# A fixed folder: the File menu's recent files show its path, and the
# pictures must come out the same on every run.
work=/tmp/aerolane-guide
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cp -r "$build/samples/simulator" "$work/simulator"
cp -r "$build/samples/prefix" "$work/prefix"
ln -sfn "$work/simulator" "$work/prefix/dosdevices/s:"
mkdir -p "$work/home" "$work/runtime" "$work/png" "$out"
chmod 700 "$work/runtime"

echo "Screenshots in $out:"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
  WINEPREFIX="$work/prefix" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$0" --on-display "$work/png" \
  "$build/tracksmith/app/tracksmith" "$work/simulator/ORB/Common/LIPZ.st"
# Small files that read on the web: no metadata, the best lossless packing.
for png in "$work/png"/*.png; do
  optipng -quiet -o2 -strip all "$png"
  mv "$png" "$out/"
done
