#!/usr/bin/env bash
# Runs the desk's benchmarks of a build ($1, the build folder): launching, repainting, then
# bringing in the family, importing a photo, opening the adults' section.
set -euo pipefail
build=$(realpath "${1:-build}")
"$build/bench/jvws_launch_bench" "$build/bench/jvws_bench_spawner"
"$build/bench/jvws_grid_bench"
"$build/bench/jvws_family_bench"
"$build/bench/jvws_picture_import_bench"
"$build/bench/jvws_adults_bench"
