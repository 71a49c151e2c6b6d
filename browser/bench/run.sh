#!/usr/bin/env bash
# Runs the browser's start benchmark of a build ($1, the build folder) on a display of its own.
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
sleep 1
DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
sleep 1
DISPLAY=$display "$build/bench/jbrowser_start_bench"
