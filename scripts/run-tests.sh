#!/usr/bin/env bash
# Runs every test of a build with ctest, starting what labelled tests need:
# Xvfb with openbox for label x11, a PulseAudio daemon with a null sink for label audio, whose
# default source is a remap of the sink's monitor: a microphone that hears what tests play.
set -euo pipefail
build=${1:-build}
shift || true
cd "$(dirname "$0")/.."
build=$(realpath "$build")
work=$(mktemp -d /tmp/joyvale-test.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n "${PULSE_RUNTIME_PATH:-}" ]]; then pulseaudio --kill 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# Every test plays sound and video through the same Qt Multimedia back end, the program's.
export QT_MEDIA_BACKEND=gstreamer

has_label() {
  ctest --test-dir "$build" -N -L "^$1\$" 2>/dev/null | grep -q 'Total Tests: [1-9]'
}

if has_label x11; then
  source scripts/test-display.sh
  start_test_display "$work"
  export JV_TEST_DISPLAY=$display
fi

if has_label audio; then
  export PULSE_RUNTIME_PATH=$work/pulse
  mkdir -p "$PULSE_RUNTIME_PATH"
  pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false -n \
    --load="module-null-sink sink_name=jvnull" --load="module-native-protocol-unix" \
    --load="module-remap-source source_name=jvmic master=jvnull.monitor" \
    >"$work/pulse.log" 2>&1 || echo "warning: PulseAudio did not start" >&2
  pactl set-default-source jvmic >>"$work/pulse.log" 2>&1 ||
    echo "warning: no default PulseAudio source" >&2
fi

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300 "$@"
