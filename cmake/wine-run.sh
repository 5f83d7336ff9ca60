#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the build's own, creating
# the prefix (headless: null graphics driver) on first use. Safe to call from
# many tests at once: the first caller boots the prefix under a lock.
#
#   wine-run.sh PROGRAM [ARGS...]   run PROGRAM
#   wine-run.sh --start-server      make the prefix, start a persistent wineserver
#   wine-run.sh --stop-server       stop the prefix's wineserver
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

case "${1:-}" in
  --start-server)
    # A server left running (idle, or persistent from an interrupted run)
    # keeps its own lifetime, so it is replaced. The server's output goes to a
    # file: it outlives this script, and CTest waits for open output pipes.
    for _ in $(seq 50); do
      wineserver -k >/dev/null 2>&1 || true
      if wineserver -p </dev/null >"$prefix.server.log" 2>&1; then
        # Wine's own background processes (services, devices, desktop) start
        # with the first program and live as long as the server. Started here,
        # they hold this script's log, not a test's output: CTest waits for
        # a test's output to close, so a test that started them never ends.
        wine wineboot </dev/null >>"$prefix.server.log" 2>&1
        exit 0
      fi
      sleep 0.2
    done
    echo "wine-run.sh: could not start a wineserver for $prefix" >&2
    cat "$prefix.server.log" >&2
    exit 1
    ;;
  --stop-server)
    wineserver -k >/dev/null 2>&1 || true
    exit 0
    ;;
esac

exec wine "$@"
