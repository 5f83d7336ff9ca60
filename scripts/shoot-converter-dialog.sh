#!/usr/bin/env bash
# Screenshots of the Aircraft Converter (dialog 101) before and during an
# install: the end-to-end host test run under Xvfb with Wine's normal
# graphics driver, saving the screen from inside the dialog's modal loop.
#
#   scripts/shoot-converter-dialog.sh [OUTPUT_DIR]   (default: build/shots/converter)
#
# Builds the test in build/windows; its Wine prefix for the shots
# (build/shots/converter-prefix) is made anew each run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots/converter}")
jobs=${AEROLANE_JOBS:-2}

for tool in Xvfb wine convert; do
  command -v "$tool" >/dev/null || { echo "shoot-converter-dialog.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

cd "$root"
cmake --preset windows >/dev/null
cmake --build build/windows -j"$jobs" --target planewright_module_host_tests >/dev/null

prefix=$root/build/shots/converter-prefix
rm -rf "$prefix" "$out"
mkdir -p "$out" "$(dirname "$prefix")"
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
server_up=0
cleanup() {
  [ "$server_up" = 1 ] && wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1
wineboot -i >/dev/null 2>&1
server_up=1

# Wine's own desktop draws the captions and frames a window manager would.
(
  cd build/windows/planewright
  PLANEWRIGHT_SHOT_DIR=$(winepath -w "$out") PLANEWRIGHT_SHOW_WINDOW=1 \
    wine explorer /desktop=Shots,1024x768 ./planewright_module_host_tests.exe \
    --gtest_filter=ModuleInHost.ConvertsAircraftThenResetsEverything
)
for bmp in "$out"/*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
done
ls "$out"
