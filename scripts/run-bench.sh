#!/usr/bin/env bash
# Runs every benchmark of a build and prints its table.
set -euo pipefail
build=$(realpath "${1:-build}")
cd "$(dirname "$0")/.."
ran=0
for dir in */bench proxy/*/bench; do
  [[ -x "$dir/run.sh" ]] || continue
  echo "== $dir"
  "$dir/run.sh" "$build"
  ran=1
done
[[ $ran -eq 1 ]] || echo "No benchmarks yet."
