#!/usr/bin/env bash
# Runs the site database's benchmark of a build ($1, the build folder).
set -euo pipefail
build=$(realpath "${1:-build}")
"$build/bench/sitedb_bench"
