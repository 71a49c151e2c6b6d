#!/usr/bin/env bash
# Proxy benchmark: nginx as the origin on loopback, and side by side upmiqbg, tinyproxy and
# privoxy in their default forwarding modes, driven by wrk without keep-alive for 1 KiB and
# 100 KiB pages at 1 and 64 connections. Prints requests/s, p50/p99 latency and peak RSS,
# with ours as a ratio to each peer.
# Usage: run.sh BUILD_FOLDER   (environment: BENCH_SECONDS, default 5)
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(cd "$(dirname "$0")" && pwd)
seconds=${BENCH_SECONDS:-5}
ours="$build/JVC/upmiqbg"

. "$here/../../scripts/bench-common.sh"
bench_require "proxy bench" nginx tinyproxy privoxy wrk curl "$ours"
bench_start proxy-bench

# --- origin
origin=$(free_port)
mkdir -p "$tmp/nginx/www"
head -c 1024 /dev/zero | tr '\0' a >"$tmp/nginx/www/1k"
head -c 102400 /dev/zero | tr '\0' b >"$tmp/nginx/www/100k"
start_origin "$origin"

# --- upmiqbg: its own data root, loopback only
up_port=$(free_port)
root="$tmp/upmiq"
mkdir -p "$root/xdg/config" "$root/xdg/data"
printf '[MIQ]\nHasSeenSetup=1\n[TCPIP]\nListenAddress=127.0.0.1\n' >"$root/upmiq.ini"
JOYVALE_ROOT=$root XDG_CONFIG_HOME=$root/xdg/config XDG_DATA_HOME=$root/xdg/data \
  XDG_DATA_DIRS=$root/xdg/shared "$ours" "-p$up_port" >"$root/out" 2>&1 &
pids+=($!); up_pid=$!

# --- tinyproxy: defaults, loopback only
tp_port=$(free_port)
mkdir -p "$tmp/tinyproxy"
cat >"$tmp/tinyproxy/tinyproxy.conf" <<CONF
Port $tp_port
Listen 127.0.0.1
Timeout 600
MaxClients 100
Allow 127.0.0.1
LogLevel Error
LogFile "$tmp/tinyproxy/log"
PidFile "$tmp/tinyproxy/pid"
CONF
tinyproxy -d -c "$tmp/tinyproxy/tinyproxy.conf" >"$tmp/tinyproxy/out" 2>&1 &
pids+=($!); tp_pid=$!

# --- privoxy: no action or filter files, forwarding only
pv_port=$(free_port)
mkdir -p "$tmp/privoxy"
cat >"$tmp/privoxy/config" <<CONF
confdir $tmp/privoxy
logdir $tmp/privoxy
listen-address 127.0.0.1:$pv_port
toggle 0
enable-remote-toggle 0
enable-edit-actions 0
CONF
privoxy --no-daemon "$tmp/privoxy/config" >"$tmp/privoxy/out" 2>&1 &
pids+=($!); pv_pid=$!

await "" "http://127.0.0.1:$origin/1k"
await "$up_port" "http://127.0.0.1:$origin/1k"
await "$tp_port" "http://127.0.0.1:$origin/1k"
await "$pv_port" "http://127.0.0.1:$origin/1k"

names=(upmiqbg tinyproxy privoxy)
ports=("$up_port" "$tp_port" "$pv_port")
procs=("$up_pid" "$tp_pid" "$pv_pid")
results="$tmp/results"
: >"$results"
for page in 1k 100k; do
  for conns in 1 64; do
    for i in 0 1 2; do
      if ! kill -0 "${procs[$i]}" 2>/dev/null; then echo "${names[$i]} is no longer running" >&2; fi
      printf '%s %s %s %s\n' "$page" "$conns" "${names[$i]}" \
        "$(BENCH_URL="http://127.0.0.1:$origin/$page" \
          measure "${procs[$i]}" "${ports[$i]}" "$here/wrk-proxy.lua" "$conns")" >>"$results"
    done
  done
done

# --- the table
sizes="1k=1024 100k=102400"
awk -v sizes="$sizes" '
  BEGIN {
    n = split(sizes, s, " ")
    for (k = 1; k <= n; ++k) { split(s[k], kv, "="); body[kv[1]] = kv[2] }
    printf "%-5s %5s %-10s %10s %9s %9s %9s %7s   %s\n", "page", "conns", "proxy", "req/s",
           "p50 ms", "p99 ms", "RSS MiB", "errors", "ours/peer: req/s p50 p99 RSS"
  }
  function cell(x) { return x == "" ? "-" : x }
  {
    key = $1 " " $2; proxy = $3
    if ($4 == "DEAD" || $5 != "RESULT" || $6 == "none") {
      printf "%-5s %5s %-10s %10s   (%s)\n", $1, $2, proxy, "-", $4 == "DEAD" ? "process gone" : "no result"
      next
    }
    rps = $6; p50 = $7; p99 = $8; reqs = $9; bytes = $10
    errors = ""
    split("c r w t s", tag, " ")
    for (k = 1; k <= 5; ++k) if ($(10 + k) > 0) errors = errors tag[k] $(10 + k)
    if (errors == "") errors = "0"
    # A short body (bytes per answer below the page) counts as an error too.
    short = (reqs > 0 && bytes / reqs < body[$1]) ? " short" : ""
    rss = $4 / 1024
    if (proxy == "upmiqbg") { ours[key] = rps " " p50 " " p99 " " rss; ratio = "" }
    else if (key in ours) {
      split(ours[key], o, " ")
      ratio = sprintf("%.2f %.2f %.2f %.2f", o[1] / rps, p50 > 0 ? o[2] / p50 : 0,
                      p99 > 0 ? o[3] / p99 : 0, rss > 0 ? o[4] / rss : 0)
    } else ratio = "-"
    printf "%-5s %5s %-10s %10.0f %9.3f %9.3f %9.1f %7s%s   %s\n", $1, $2, proxy, rps, p50, p99,
           rss, errors, short, ratio
  }' "$results"
echo "(errors from wrk: c connect, r read, w write, t timeout, s non-2xx; a read error is also"
echo " counted when a proxy answers HTTP/1.1 without Connection: close and then closes)"
echo "(ratios above 1 are better for req/s, worse for latency and RSS)"

# Anything our server said on its console or log during the run, for the record.
if [[ -s "$root/out" ]]; then
  echo "-- upmiqbg output (last lines):"
  tail -5 "$root/out"
fi
