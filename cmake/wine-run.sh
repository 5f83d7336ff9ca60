#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the build's own, creating
# the prefix (headless: null graphics driver) on first use. Safe to call from
# many tests at once: the first caller boots the prefix under a lock.
set -euo pipefail

prefix=${AEROLANE_WINEPREFIX:-}
if [ -z "$prefix" ]; then
  # The build tree is the current directory's nearest ancestor holding a
  # CMakeCache.txt; tests run inside it.
  dir=$PWD
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ -f "$dir/CMakeCache.txt" ] || dir=${TMPDIR:-/tmp}
  prefix="$dir/wineprefix"
fi
export WINEPREFIX="$prefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win32
unset DISPLAY

if [ ! -f "$prefix/.aerolane-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.aerolane-ready" ]; then
    rm -rf "$prefix"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.aerolane-ready"
  fi
  flock -u 9
  exec 9>&-
fi

exec wine "$@"
