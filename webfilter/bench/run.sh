#!/usr/bin/env bash
# Runs the web filter's benchmarks of a build ($1, the build folder).
set -euo pipefail
build=$(realpath "${1:-build}")
"$build/bench/webfilter_html_bench"
"$(dirname "$0")/proxy-filter.sh" "$build"
