# Sourced by the test and bench runners: start_test_display <first display number> <log folder>
# starts Xvfb (1280 × 1024) with openbox on a display numbered from the first, sets `display`
# and adds both processes to the caller's `pids` for its clean-up.
start_test_display() {
  display=:$(($1 + RANDOM % 400))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$2/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  DISPLAY=$display openbox >"$2/openbox.log" 2>&1 &
  pids+=($!)
}
