#!/usr/bin/env bash
# Checks or applies the naming rules of .clang-tidy (readability-identifier-
# naming) over every translation unit of the linux, windows (mingw i686) and
# fuzz presets, and moves our namespaces under aerolane::.
#
#   scripts/apply-naming.sh --check            report violations, exit 1 if any
#   scripts/apply-naming.sh --fix [FOLDER...]  rename what is declared below the
#                                              folders (all when none), everywhere
#                                              it is used, then clang-format
#                                              the changed files
# Options:
#   -j N              parallel clang-tidy runs (default 6)
#   --no-build        use the existing build/<preset> trees as they are
#   --collect DIR     keep clang-tidy's exported fixes in DIR
#   --reuse DIR       skip clang-tidy and use the fixes kept in DIR; they are
#                     offsets into the tree they were collected from, so only
#                     apply them to that same content
#
# All units are parsed even when fixing one folder: a name declared in common/
# is renamed in tracksmith/ and nexus/ as well. The presets are built first so
# moc and uic output exists; generated files are never edited.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=""
jobs=6
build=1
collect=""
reuse=""
folders=()
while [ $# -gt 0 ]; do
  case $1 in
    --check) mode=check ;;
    --fix) mode=fix ;;
    -j) jobs=$2; shift ;;
    -j*) jobs=${1#-j} ;;
    --no-build) build=0 ;;
    --collect) collect=$2; shift ;;
    --reuse) reuse=$2; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) folders+=("${1%/}") ;;
  esac
  shift
done
[ -n "$mode" ] || { sed -n '2,20p' "$0"; exit 2; }

presets=(linux windows fuzz fuzz32)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fixes=${reuse:-${collect:-$work/fixes}}

# clang has no notion of where Debian's mingw g++ keeps libstdc++: take its
# C++ include directories from the compiler itself.
mingw_cxx=i686-w64-mingw32-g++-posix
windows_args=(--extra-arg-before=--target=i686-w64-mingw32)
while read -r dir; do
  windows_args+=("--extra-arg=-isystem$(realpath "$dir")")
done < <($mingw_cxx -E -x c++ -v /dev/null 2>&1 |
         sed -n '/<\.\.\.> search starts here:/,/End of search list/p' | grep '/c++')

if [ -z "$reuse" ]; then
  for p in "${presets[@]}"; do
    if [ $build -eq 1 ] || [ ! -f "build/$p/compile_commands.json" ]; then
      cmake --preset "$p" >/dev/null
      cmake --build --preset "$p" -j "$jobs" >/dev/null
    fi
  done
  python3 scripts/naming_fixes.py --root "$root" units "${presets[@]}" >"$work/units"
  rm -rf "$fixes"
  mkdir -p "$fixes"
  echo "clang-tidy over $(wc -l <"$work/units") units, -j $jobs" >&2
  export root fixes
  export windows_extra="${windows_args[*]}"
  # One exported YAML per (preset, unit); a unit that does not parse is fatal,
  # since its uses would be left with the old names.
  awk -F'\t' '{print NR "\t" $1 "\t" $2}' "$work/units" |
    xargs -P "$jobs" -d '\n' -n 1 bash -c '
      IFS=$'"'\t'"' read -r n preset file <<<"$1"
      extra=()
      [ "$preset" = windows ] && read -r -a extra <<<"$windows_extra"
      out="$fixes/$preset-$n.yaml"
      if ! clang-tidy -p "$root/build/$preset" --quiet \
          -checks=-*,readability-identifier-naming --extra-arg=-Wno-error "${extra[@]}" \
          --export-fixes="$out" "$file" >"$out.log" 2>&1; then
        :
      fi
      if grep -q "error:" "$out.log"; then
        echo "clang-tidy could not parse $file ($preset):" >&2
        grep "error:" "$out.log" | head -n 5 >&2
        exit 255
      fi
      [ -f "$out" ] || : >"$out"
    ' _
fi

if [ "$mode" = check ]; then
  python3 scripts/naming_fixes.py --root "$root" check --fixes "$fixes" --only "${folders[@]}"
  exit $?
fi

python3 scripts/naming_fixes.py --root "$root" select --fixes "$fixes" \
  --only "${folders[@]}" --out "$work/selected"
if compgen -G "$work/selected/*.yaml" >/dev/null; then
  # Identical replacements from several units (a header's names) are merged
  # here; conflicting ones are reported and left out.
  clang-apply-replacements --remove-change-desc-files=false "$work/selected"
fi
python3 scripts/naming_fixes.py --root "$root" offsetof --members "$work/selected/members.json"
python3 scripts/naming_fixes.py --root "$root" comments --quoted "$work/selected/quoted.json"
python3 scripts/naming_fixes.py --root "$root" namespaces --only "${folders[@]}" >/dev/null

# clang-format the changed files whole: a longer name also moves the
# aligned trailing comments of the lines around it.
mapfile -t changed < <(git diff --name-only HEAD -- '*.cpp' '*.h' '*.hpp')
if [ ${#changed[@]} -gt 0 ]; then
  clang-format -i "${changed[@]}"
fi
git diff --stat | tail -n 1
