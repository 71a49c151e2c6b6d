#!/usr/bin/env bash
# Runs the desk's benchmarks of a build ($1, the build folder): launching, repainting,
# bringing in the family, importing a photo, then the program's start and a child's way in on
# an X server of its own (Xvfb with openbox).
set -euo pipefail
build=$(realpath "${1:-build}")
"$build/bench/jvws_launch_bench" "$build/bench/jvws_bench_spawner"
"$build/bench/jvws_grid_bench"
"$build/bench/jvws_family_bench"
"$build/bench/jvws_picture_import_bench"

work=$(mktemp -d /tmp/joyvale-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
display=:$((500 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/jvws_desk_start_bench" "$build/JVC"
