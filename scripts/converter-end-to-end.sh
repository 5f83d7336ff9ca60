#!/usr/bin/env bash
# The converter end to end, for a person to run and look at: in the stand-in
# host under Wine, a client script loads Planewright.dll and calls service 0;
# dialog 101 converts two of the generator's test aircraft into Medium Liners
# of the airline Delta (a third one's conversion fails with error 16); the simulator folder is then kept and checked with
# `bgllib registry` (exit 0: registry, area index, station files and class
# library agree) and `bgllib check` on the class library.
#
#   scripts/converter-end-to-end.sh [FOLDER]   (default: build/converter-e2e)
#
# Builds what it needs in build/windows and build/linux (-j from
# AEROLANE_JOBS, default 2). The reset (service 1) and everything else run
# in the test program's other cases (ctest -R planewright.module_host).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
folder=$(realpath -m "${1:-$root/build/converter-e2e}")
jobs=${AEROLANE_JOBS:-2}

cd "$root"
cmake --preset windows >/dev/null
cmake --build build/windows -j"$jobs" --target planewright_module_host_tests >/dev/null
cmake --preset linux >/dev/null
cmake --build build/linux -j"$jobs" --target bgllib >/dev/null

rm -rf "$folder"
(
  cd build/windows/planewright
  PLANEWRIGHT_END_TO_END_FOLDER=$folder "$root/cmake/wine-run.sh" \
    ./planewright_module_host_tests.exe \
    --gtest_filter=ModuleInHost.ConvertsAircraftThenResetsEverything
)
bgllib=build/linux/tools/bgllib/bgllib
"$bgllib" registry "$folder"
"$bgllib" check "$folder/ORB/Aerlan/Scenery/VEXOTr02.BGL"
echo "simulator folder kept in $folder"
