#!/usr/bin/env bash
# Runs the desk grids' repaint benchmark of a build ($1, the build folder).
set -euo pipefail
build=$(realpath "${1:-build}")
"$build/bench/jvws_grid_bench"
