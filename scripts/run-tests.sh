#!/usr/bin/env bash
# Runs every test of a build with ctest, starting what labelled tests need:
# Xvfb with openbox for label x11, a PulseAudio daemon with a null sink for label audio, whose
# default source is a remap of the sink's monitor: a microphone that hears what tests play.
#
# A run meets no other run on the machine, another checkout's included: its temporary files,
# XDG folders, X display and sound server are its own, and what its tests leave behind goes
# with it at the end, a crashed test's too: processes still running (named on standard
# error), the System V semaphore sets of its data roots, its files.
set -euo pipefail
build=${1:-build}
shift || true
cd "$(dirname "$0")/.."
build=$(realpath "$build")
work=$(mktemp -d /tmp/joyvale-test.XXXXXX)
# Tests may run a part as the user nobody, as under /tmp.
chmod 0711 "$work"
mkdir -m 1777 "$work/tmp"
mkdir -m 0700 "$work/runtime" "$work/config" "$work/data" "$work/cache"
pids=()

# The processes whose environment carries this run's mark, but for the runner's own.
marked() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [[ $pid != "$$" ]] && grep -qsxzF "JV_TEST_RUN=$work" "$environ" && echo "$pid"
  done
  return 0
}

# Ends what the tests left running, gives the sets behind the roots' named semaphores
# (<run>/<name>.sem holds the key) back to the system, then removes every file of the run.
cleanup() {
  local left sem key
  unset JV_TEST_RUN
  mapfile -t left < <(marked)
  if [[ ${#left[@]} -gt 0 ]]; then
    for pid in "${left[@]}"; do
      echo "warning: left running by a test: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
    done
    kill -TERM "${left[@]}" 2>/dev/null || true
    sleep 1
    kill -KILL "${left[@]}" 2>/dev/null || true
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n "${PULSE_RUNTIME_PATH:-}" ]]; then pulseaudio --kill 2>/dev/null || true; fi
  while IFS= read -r -d '' sem; do
    key=$(od -An -tx4 -N4 "$sem" | tr -d ' ')
    [[ -n $key ]] && ipcrm -S "0x$key" 2>/dev/null || true
  done < <(find "$work" -name '*.sem' -type f -print0)
  rm -rf "$work"
}
trap cleanup EXIT

export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config \
  XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
# Every test plays sound and video through the same Qt Multimedia back end, the program's.
export QT_MEDIA_BACKEND=gstreamer

labels=$(ctest --test-dir "$build" --print-labels 2>/dev/null)
has_label() { grep -qx "  $1" <<<"$labels"; }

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

export JV_TEST_RUN=$work
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300 "$@"
