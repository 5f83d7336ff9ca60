#!/usr/bin/env bash
# The road of one request, as a user takes it, with a screenshot at each step:
# Tracksmith opens the sample airport LIPZ, a click on a take-off's symbol
# selects it, the From and To points move, Track Segment refuses a speed of
# 0 and then sets a constant 60 knots, Save, and the reopened file shows the
# new values at the same points.
#
#   scripts/road-screenshots.sh OUTDIR
#
# Runs on a virtual display (Xvfb, 1280x800) with keys and clicks from
# xdotool, on a copy of the sample simulator so the build's stays as it was.
# OUTDIR gets the PNGs and `stfile dump --steps` of the file before and after.
# The clicks are places in the main window as it first opens at that screen
# size; the window is not moved or resized.
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  shift
  out=$1 exe=$2 airport=$3
  # Places in the main window (1024x640 at first start): the symbol at the
  # far end of 4R take-off 5, and the Selection and Map View toolbar buttons.
  symbol=(671 112)
  zoom_in=(254 34)
  from_forward_minute=(528 34)
  to_forward=(610 34)
  win=""

  shot() { sleep "${ROAD_STEP_DELAY:-1}"; import -window root "$out/$1.png"; echo "  $1.png"; }
  click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
  # Keys for the main window. Without a window manager nobody gives it the
  # focus back when a dialog closes, so it is given here as a manager would.
  key() { xdotool windowfocus --sync "$win"; xdotool key "$@"; sleep 0.3; }
  start() {
    "$exe" "$airport" 2>/dev/null &
    app=$!
    win=$(timeout 20 xdotool search --sync --name "Aerolane Track Editor" | head -1)
    sleep 2  # the first paint of the map
  }
  # Selects the take-off, moves From one minute and To six steps on, and
  # zooms in twice on the segment; screenshots numbered from $1.
  select_and_move() {
    click "${symbol[@]}"
    shot "$(printf %02d "$1")-track-selected"
    click "${from_forward_minute[@]}"
    for _ in 1 2 3 4 5 6; do click "${to_forward[@]}"; done
    shot "$(printf %02d $(($1 + 1)))-points-moved"
    click "${zoom_in[@]}"
    click "${zoom_in[@]}"
    shot "$(printf %02d $(($1 + 2)))-segment-zoomed"
  }
  leave() {
    # File > Exit; the document is saved, so nothing is asked.
    key alt+f
    xdotool key x
    timeout 10 tail --pid="$app" -f /dev/null || kill "$app"
    wait "$app" 2>/dev/null || true
  }

  start
  shot 01-opened
  select_and_move 2
  key ctrl+t
  shot 05-track-segment-dialog
  # The focus starts on Change Speed; Tab passes the constant speed radio
  # (already chosen) to the speed field. A speed of 0 first: refused.
  xdotool key space Tab Tab ctrl+a
  xdotool type --delay 50 "0"
  shot 06-constant-0-kts
  xdotool key Return
  shot 07-refused
  xdotool key Return
  key ctrl+t
  xdotool key space Tab Tab ctrl+a
  xdotool type --delay 50 "60"
  shot 08-constant-60-kts
  xdotool key Return
  shot 09-edited
  key ctrl+s
  shot 10-saved
  leave
  start
  shot 11-reopened
  select_and_move 12
  leave
  exit 0
fi

out=$(realpath -m "${1:?usage: $0 OUTDIR}")
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)" --target tracksmith stfile sample_simulator \
  sample_prefix

build="$PWD/build/linux"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/samples/simulator" "$work/simulator"
cp -r "$build/samples/prefix" "$work/prefix"
ln -sfn "$work/simulator" "$work/prefix/dosdevices/s:"
mkdir -p "$work/home" "$work/runtime" "$out"
chmod 700 "$work/runtime"
rm -f "$out"/*.png "$out"/dump-*.json
airport="$work/simulator/ORB/Common/LIPZ.st"
stfile="$build/tools/stfile/stfile"

"$stfile" dump --steps "$airport" >"$out/dump-before.json"
echo "Screenshots in $out:"
# A home of its own: the window placement and recent files start afresh.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
  WINEPREFIX="$work/prefix" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$0" --on-display "$out" \
  "$build/tracksmith/app/tracksmith" "$airport"
"$stfile" dump --steps "$airport" >"$out/dump-after.json"
echo "  dump-before.json, dump-after.json (stfile dump --steps)"
