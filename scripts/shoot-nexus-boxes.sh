#!/usr/bin/env bash
# Screenshots of the hub's message box (with the default picture) and its
# progress box, shown in the stand-in simulator's real window under Xvfb with
# Wine's normal graphics driver, from a clean build of their own.
#
#   scripts/shoot-nexus-boxes.sh [OUTPUT_DIR]   (default: build/shots/png)
#
# The build (build/shots), its Wine prefix and the simulator folder are made
# anew each run (AEROLANE_SHOTS_REUSE=1 keeps the build); the test prefix
# (headless) is not touched.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots/png}")
build=$root/build/shots
jobs=${AEROLANE_JOBS:-2}

for tool in Xvfb xdotool import wine; do
  command -v "$tool" >/dev/null || { echo "shoot-nexus-boxes.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

if [ "${AEROLANE_SHOTS_REUSE:-0}" != 1 ]; then
  rm -rf "$build"
fi
rm -rf "$build/sim" "$build/wineprefix"
cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target Nexus simhost_program >/dev/null

sim=$build/sim
mkdir -p "$sim/ORB" "$out"
# The default picture: a 138 x 258 sky over a runway (the box's picture frame
# at 8-point MS Sans Serif), a 24-bit bitmap with the 40-byte header.
python3 - "$sim/ORB/Banner.SUR" <<'PY'
import struct, sys
w, h = 138, 258
stride = (w * 3 + 3) & ~3
rows = []
for y in range(h):  # bottom-up
    row = bytearray()
    for x in range(w):
        if y < 70:  # ground, with a runway narrowing to the horizon
            half = 10 + (70 - y) * 0.6
            if abs(x - w / 2) < half:
                stripe = (y // 6) % 2 == 0 and abs(x - w / 2) < 2
                b, g, r = (235, 235, 235) if stripe else (70, 70, 75)
            else:
                b, g, r = (40, 120 + y // 2, 50)
        else:  # sky, lighter towards the horizon
            t = (y - 70) / (h - 70)
            b, g, r = (250, int(220 - 110 * t), int(200 - 160 * t))
        row += bytes((b, g, r))
    row += bytes(stride - len(row))
    rows.append(bytes(row))
pixels = b"".join(rows)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
open(sys.argv[1], "wb").write(head + info + pixels)
PY

cat >"$sim/flight.txt" <<'FLIGHT'
0 position 47.5 8.5
2 call 0x1954 14 "Traffic at Zurich" "\n\nTwelve aircraft were found for this airport.\n\nShow them on the ground and in the air now?" 0 0x80000004
3 call 0x1954 16 0 0 0 "Copying" "Copying textures of the Learjet 45" 0
4 progress 60
5 pause 6000
6 progress close
8 end
FLIGHT

export WINEPREFIX=$build/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
server_up=0
cleanup() {
  [ -n "${run:-}" ] && kill "$run" 2>/dev/null || true
  [ "$server_up" = 1 ] && wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1
wineboot -i >/dev/null 2>&1
server_up=1

# Wine's own desktop window draws the captions and frames a window manager
# would; the boxes live inside it, so the shots wait by time.
desktop=Shots
wine explorer /desktop=$desktop,1024x768 "$build/simhost/simhost.exe" "$sim" \
  --module "$build/nexus/Nexus.dll" --frames 20 --script "$sim/flight.txt" --answer none \
  >"$build/simhost.log" 2>&1 &
run=$!
# The message box is left open for the shot, then closed with Escape. The
# program starts in the background, so a click on the box's text (the middle
# of the screen: it is centred) makes it the active window first, as a
# person's would.
sleep "${AEROLANE_SHOT_DELAY:-8}"
xdotool mousemove 512 384 click 1
sleep 0.5
import -window root "$out/nexus-message-box.png"
xdotool key Escape
# The progress box stays while the flight pauses.
sleep 2
import -window root "$out/nexus-progress-box.png"
wait "$run" || true
run=
grep -E "box |progress" "$build/simhost.log" || true
echo "screenshots in $out"
