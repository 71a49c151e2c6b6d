# Sourced by the test and bench runners: start_test_display <log folder> starts Xvfb
# (1280 × 1024) with openbox on a display number the X server picks itself among the free
# ones, sets `display` and adds both processes to the caller's `pids` for its clean-up.
start_test_display() {
  local number=$1/xvfb.display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >"$1/xvfb.log" 2>&1 &
  pids+=($!)
  # The server writes its number and a new line once it listens.
  for _ in $(seq 100); do
    [[ $(wc -l <"$number") -ge 1 ]] && break
    sleep 0.1
  done
  if [[ $(wc -l <"$number") -lt 1 ]]; then
    echo "error: Xvfb did not start" >&2
    cat "$1/xvfb.log" >&2
    return 1
  fi
  display=:$(head -1 "$number")
  DISPLAY=$display openbox >"$1/openbox.log" 2>&1 &
  pids+=($!)
}
