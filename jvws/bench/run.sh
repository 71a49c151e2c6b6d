#!/usr/bin/env bash
# Runs the desk's launch and family benchmarks of a build ($1, the build folder).
set -euo pipefail
build=$(realpath "${1:-build}")
"$build/bench/jvws_launch_bench" "$build/bench/jvws_bench_spawner"
"$build/bench/jvws_family_bench"
