#!/usr/bin/env bash
# Makes the release packages from built linux and windows trees and checks
# what a user gets: the Debian package unpacked into a scratch root (its
# programs run from there, its desktop entry and MIME type valid), and the
# module zip holding exactly the files README.md lists, each DLL exporting
# its entry points and importing only system DLLs.
#
#   scripts/check-packages.sh [LINUX_BUILD [WINDOWS_BUILD]]
#       (default: build/linux build/windows, as test-all.sh leaves them)
#
# Ends with "package checks: N passed, M failed"; exit code 1 when one failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(realpath "${1:-$root/build/linux}")
windows=$(realpath "${2:-$root/build/windows}")

passed=0
failed=0
check() {  # check NAME COMMAND...: one named check, its output shown on failure
  local name=$1 log
  shift
  if log=$("$@" 2>&1); then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    printf '%s\n' "$log" | sed 's/^/     /'
  fi
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux/CMakeCache.txt")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# --- The Debian package ----------------------------------------------------
(cd "$linux" && cpack -G DEB >"$scratch/cpack-deb.log" 2>&1) || {
  cat "$scratch/cpack-deb.log" >&2
  echo "check-packages.sh: cpack failed in $linux" >&2
  exit 1
}
deb=$linux/packages/aerolane_${version}_amd64.deb
debroot=$scratch/deb

fields_hold() {
  local info
  info=$(dpkg-deb --info "$deb")
  grep -qx " Package: aerolane" <<<"$info" || { echo "$info"; return 1; }
  grep -qx " Version: $version" <<<"$info" || { echo "$info"; return 1; }
  # Declared from what the programs link, not by hand.
  grep -q "^ Depends:.*libqt6widgets6" <<<"$info" || { echo "$info"; return 1; }
  grep -q "^ Depends:.*libqt6svg6" <<<"$info" || { echo "$info"; return 1; }
}
# The programs the package is to hold (README.md, "Release packages"),
# exactly: a tool whose install rule is lost fails here instead of silently
# dropping out of the --version checks below.
programs_are_the_listed_ones() {
  local want have
  want=$(printf '%s\n' tracksmith stfile bgllib orbtool | sort)
  have=$(find "$debroot/usr/bin" -mindepth 1 -printf '%f\n' | sort)
  [ "$want" = "$have" ] || { diff <(echo "$want") <(echo "$have"); return 1; }
}
unpacks() {
  dpkg -x "$deb" "$debroot"
  local f
  for f in usr/share/applications/tracksmith.desktop \
           usr/share/mime/packages/tracksmith-airport.xml \
           usr/share/icons/hicolor/scalable/apps/tracksmith.svg; do
    [ -f "$debroot/$f" ] || { echo "missing $f"; return 1; }
  done
}
prints_version() {  # prints_version PROGRAM
  local out
  out=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$debroot/usr/bin/$1" --version)
  [ "$out" = "$1 $version" ] || { echo "$1 --version printed: $out"; return 1; }
}
reads_a_sample() {
  "$debroot/usr/bin/stfile" check "$linux/samples/simulator/ORB/Common/LIPZ.st"
}
desktop_entry_names_the_packaged_files() {
  # The entry's icon and MIME type are the ones the package installs.
  local entry=$debroot/usr/share/applications/tracksmith.desktop icon mime
  icon=$(sed -n 's/^Icon=//p' "$entry")
  mime=$(sed -n 's/^MimeType=\([^;]*\);*$/\1/p' "$entry")
  [ -f "$debroot/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    { echo "Icon=$icon: no such icon in the package"; return 1; }
  grep -q "<mime-type type=\"$mime\"" "$debroot/usr/share/mime/packages/tracksmith-airport.xml" ||
    { echo "MimeType=$mime: not the package's type"; return 1; }
}
mime_type_builds() {
  # The database built from the package's XML knows the type and its glob.
  cp -r "$debroot/usr/share/mime" "$scratch/mime"
  update-mime-database "$scratch/mime"
  grep -q "application/x-aerolane-airport:\*\.st" "$scratch/mime/globs2"
}

check "deb: control fields and Qt dependencies" fields_hold
check "deb: unpacks the desktop entry, MIME type, icon" unpacks
check "deb: /usr/bin holds tracksmith, stfile, bgllib, orbtool" programs_are_the_listed_ones
# Every program of the package, so a tool added later is checked too.
for program in "$debroot"/usr/bin/*; do
  check "deb: $(basename "$program") --version" prints_version "$(basename "$program")"
done
check "deb: stfile reads a sample airport" reads_a_sample
check "deb: desktop entry is valid" desktop-file-validate \
  "$debroot/usr/share/applications/tracksmith.desktop"
check "deb: desktop entry names the packaged icon and MIME type" \
  desktop_entry_names_the_packaged_files
check "deb: MIME type builds into a database" mime_type_builds

# --- The module zip --------------------------------------------------------
(cd "$windows" && cpack -G ZIP >"$scratch/cpack-zip.log" 2>&1) || {
  cat "$scratch/cpack-zip.log" >&2
  echo "check-packages.sh: cpack failed in $windows" >&2
  exit 1
}
zip=$windows/packages/aerolane-modules-${version}-win32.zip
zipdir=$scratch/zip

# The files of README.md's table between the "module-zip" markers: a module
# is expected once its build makes it.
# shellcheck disable=SC2016 # the backquotes are the table's, not a command
expected_files() {
  sed -n '/<!-- module-zip -->/,/<!-- \/module-zip -->/p' "$root/README.md" |
    sed -n 's/^| `\([^`]*\)` .*/\1/p' |
    while read -r f; do
      case "$f" in
        *.dll) [ -n "$(find "$windows" -path "$windows/packages" -prune -o \
                  -name "$(basename "$f")" -print -quit)" ] && echo "$f" ;;
        *) echo "$f" ;;
      esac
    done | sort
}
holds_the_listed_files() {
  local want have
  want=$(expected_files)
  have=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
  [ -n "$want" ] || { echo "README.md lists no files"; return 1; }
  [ "$want" = "$have" ] || { diff <(echo "$want") <(echo "$have"); return 1; }
}
# System DLLs only: no compiler runtime (libgcc, libstdc++, winpthread).
imports_system_dlls_only() {  # DLL
  local imports
  imports=$(i686-w64-mingw32-objdump -p "$zipdir/$1" | sed -n 's/^\tDLL Name: //p')
  [ -n "$imports" ] || { echo "no imports read"; return 1; }
  local bad
  bad=$(grep -viE '^(kernel32|user32|gdi32|advapi32|comctl32|comdlg32|shell32|ole32|oleaut32|winmm|version|msvcrt|api-ms-win-[a-z0-9-]+)\.dll$' <<<"$imports" || true)
  [ -z "$bad" ] || { echo "imports $bad"; return 1; }
}
exports_exactly() {  # DLL NAME...
  local dll=$1 want have
  shift
  want=$(printf '%s\n' "$@" | sort)
  # The export name table: "\t[ordinal] Name" lines after its heading.
  have=$(i686-w64-mingw32-objdump -p "$zipdir/$dll" |
    sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p' | sort)
  [ "$want" = "$have" ] || { echo "exports: $have"; return 1; }
}
is_pe32_dll() {
  file "$zipdir/$1" | grep -q 'PE32 executable (DLL).*Intel 80386'
}

unzip -q "$zip" -d "$zipdir"
check "zip: holds exactly the files README.md lists" holds_the_listed_files
declare -A exports=(
  [Modules/Nexus.dll]="Linkage ImportTable"
  [Modules/Planewright.dll]="Linkage ImportTable"
  [ORB/Aerlan/Tidyup.dll]="UninstInitialize UninstUnInitialize"
)
for dll in "${!exports[@]}"; do
  [ -f "$zipdir/$dll" ] || continue
  # shellcheck disable=SC2086 # the export names are words
  check "zip: $dll exports ${exports[$dll]}" exports_exactly "$dll" ${exports[$dll]}
  check "zip: $dll imports only system DLLs" imports_system_dlls_only "$dll"
  check "zip: $dll is a 32-bit DLL" is_pe32_dll "$dll"
done
check "zip: Areas.CFG has both sample regions" \
  grep -q '^\[Region2\]' "$zipdir/ORB/Common/Areas.CFG"
check "zip: Banner.SUR is a bitmap" \
  bash -c "file '$zipdir/ORB/Banner.SUR' | grep -q 'PC bitmap'"

echo "packages: $deb"
echo "          $zip"
echo "package checks: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
