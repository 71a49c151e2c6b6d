#!/usr/bin/env bash
# Runs the accessories' benchmarks of a build ($1, the build folder).
set -euo pipefail
build=$(realpath "${1:-build}")
QT_QPA_PLATFORM=offscreen "$build/bench/jvemail_bench"
QT_QPA_PLATFORM=offscreen "$build/bench/jvvmail_bench"
