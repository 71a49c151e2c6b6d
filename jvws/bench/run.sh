#!/usr/bin/env bash
# Runs the desk's benchmarks of a build ($1, the build folder): launching, repainting,
# bringing in the family, importing a photo, opening the adults' section, then the program's
# start and a child's way in on an X server of its own (Xvfb with openbox).
set -euo pipefail
build=$(realpath "${1:-build}")
"$build/bench/jvws_launch_bench" "$build/bench/jvws_bench_spawner"
"$build/bench/jvws_grid_bench"
"$build/bench/jvws_family_bench"
"$build/bench/jvws_picture_import_bench"
"$build/bench/jvws_adults_bench"
"$build/bench/jvws_program_search_bench"
"$build/bench/jvws_site_list_bench"

work=$(mktemp -d /tmp/joyvale-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/../../scripts/test-display.sh"
start_test_display "$work"
sleep 0.5
DISPLAY=$display QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer "$build/bench/jvws_desk_start_bench" "$build/JVC"
