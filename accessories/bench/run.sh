#!/usr/bin/env bash
# Runs the accessories' benchmarks of a build ($1, the build folder).
set -euo pipefail
build=$(realpath "${1:-build}")
QT_QPA_PLATFORM=offscreen "$build/bench/jvemail_bench"
QT_QPA_PLATFORM=offscreen "$build/bench/jvclndr_bench"
QT_QPA_PLATFORM=offscreen "$build/bench/jvaccessories_desk_bench"
QT_QPA_PLATFORM=offscreen "$build/bench/jvvmail_bench"

# The recorder's latencies need a sound server: a private PulseAudio whose default source
# hears its null sink, as the audio tests have.
if ! command -v pulseaudio >/dev/null; then
  echo "jvrcddlg_bench: skipped (no pulseaudio)"
  exit 0
fi
work=$(mktemp -d /tmp/joyvale-bench.XXXXXX)
export PULSE_RUNTIME_PATH=$work/pulse
mkdir -p "$PULSE_RUNTIME_PATH"
cleanup() {
  pulseaudio --kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false -n \
  --load="module-null-sink sink_name=jvnull" --load="module-native-protocol-unix" \
  --load="module-remap-source source_name=jvmic master=jvnull.monitor" >"$work/pulse.log" 2>&1
pactl set-default-source jvmic >>"$work/pulse.log" 2>&1
QT_QPA_PLATFORM=offscreen QT_MEDIA_BACKEND=gstreamer "$build/bench/jvrcddlg_bench"
