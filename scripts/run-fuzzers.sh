#!/usr/bin/env bash
# Runs every fuzz target in a fuzz build for a bounded time each; fails on any
# crash, hang, leak or sanitizer report.
set -euo pipefail
build=${1:?build dir}
seconds=${2:-60}
shopt -s nullglob
found=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  corpus="$build/fuzz/corpus/$name"
  work=$(mktemp -d)
  mkdir -p "$corpus"
  echo "--- $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/" "$work" "$corpus" 2>"$work/log" || {
    tail -n 60 "$work/log"; echo "$name failed; artifacts in $work"; exit 1; }
  # Belt and braces: a sanitizer report that did not end the run still fails.
  if grep -qE 'runtime error:|ERROR: [A-Za-z]+Sanitizer|SUMMARY: [A-Za-z]+Sanitizer' "$work/log"; then
    grep -m 20 -E 'runtime error:|Sanitizer' "$work/log"; echo "$name: sanitizer report"; exit 1
  fi
  tail -n 1 "$work/log"
  rm -rf "$work"
done
[ $found -eq 1 ] || echo "no fuzz targets built"
