#!/usr/bin/env bash
# Proxy benchmark: nginx as the origin on loopback and, side by side in one run, upmiqbg,
# jvproxy in adult mode (the filter passes every page untouched), tinyproxy, privoxy and squid
# in minimal forwarding configurations. wrk without keep-alive for 1 KiB and 100 KiB pages at
# 1, 64 and 256 connections, each cell run 3 times: the median run's requests/s with its p50
# and p99 latency, and the highest peak RSS of the three; ours as ratios to the best peer.
# Then upmiqbg holds 10,000 idle connections while one client is served: threads, RSS and the
# time that client waited.
# Usage: run.sh BUILD_FOLDER   (environment: BENCH_SECONDS per run, default 3; BENCH_IDLE
# idle connections, default 10000; BENCH_PAGES page sizes in KiB, default "1 100")
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(cd "$(dirname "$0")" && pwd)
seconds=${BENCH_SECONDS:-3}
idle=${BENCH_IDLE:-10000}
read -r -a kib <<<"${BENCH_PAGES:-1 100}"
ours="$build/JVC/upmiqbg"
jvproxy="$build/JVC/jvproxy"
seed="$build/bench/webfilter_seed_sites"

. "$here/../../scripts/bench-common.sh"
bench_require "proxy bench" nginx tinyproxy privoxy squid wrk curl python3 "$ours" "$jvproxy" \
  "$seed"
bench_start proxy-bench
# The idle connections need descriptors on both ends.
ulimit -n "$(ulimit -Hn)"

# --- origin
origin=$(free_port)
mkdir -p "$tmp/nginx/www"
# The 1 KiB page also serves the start-up checks and the idle-connection client.
for k in 1 "${kib[@]}"; do
  head -c $((k * 1024)) /dev/zero | tr '\0' a >"$tmp/nginx/www/${k}k"
done
start_origin "$origin"

# A data root of our own hosts: the build's programs, loopback only, the port in $2.
make_root() {
  local root=$1 port=$2
  mkdir -p "$root/xdg/config" "$root/xdg/data"
  # The cap is raised for the idle-connection run; everything else is as shipped.
  printf '[MIQ]\nHasSeenSetup=1\n[TCPIP]\nListenAddress=127.0.0.1\nListenPort=%s\nMaxConnections=%s\n' \
    "$port" $((idle + 1024)) >"$root/upmiq.ini"
}
run_in_root() {
  local root=$1
  shift
  JOYVALE_ROOT=$root XDG_CONFIG_HOME=$root/xdg/config XDG_DATA_HOME=$root/xdg/data \
    XDG_DATA_DIRS=$root/xdg/shared "$@" >"$root/out" 2>&1 &
  pids+=($!)
}

# --- upmiqbg
up_port=$(free_port)
up_root="$tmp/upmiq"
make_root "$up_root" "$up_port"
run_in_root "$up_root" "$ours" "-p$up_port"
up_pid=$!

# --- jvproxy in adult mode: a site database whose active user is not filtered
jv_port=$(free_port)
jv_root="$tmp/jvproxy"
make_root "$jv_root" "$jv_port"
JOYVALE_ROOT=$jv_root "$seed" "$jv_root/db" "http://127.0.0.1:$origin/" adult
run_in_root "$jv_root" "$jvproxy" /a
jv_pid=$!

# --- tinyproxy: defaults, loopback only
tp_port=$(free_port)
mkdir -p "$tmp/tinyproxy"
cat >"$tmp/tinyproxy/tinyproxy.conf" <<CONF
Port $tp_port
Listen 127.0.0.1
Timeout 600
MaxClients 512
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
max-client-connections 512
CONF
privoxy --no-daemon "$tmp/privoxy/config" >"$tmp/privoxy/out" 2>&1 &
pids+=($!); pv_pid=$!

# --- squid: no cache, no logs, loopback only
sq_port=$(free_port)
mkdir -p "$tmp/squid"
chmod 777 "$tmp/squid"
cat >"$tmp/squid/squid.conf" <<CONF
http_port 127.0.0.1:$sq_port
http_access allow localhost
http_access deny all
cache deny all
cache_mem 8 MB
access_log none
cache_store_log none
cache_log $tmp/squid/cache.log
pid_filename $tmp/squid/squid.pid
coredump_dir $tmp/squid
shutdown_lifetime 1 seconds
max_filedescriptors 16384
CONF
squid -N -f "$tmp/squid/squid.conf" >"$tmp/squid/out" 2>&1 &
pids+=($!); sq_pid=$!

await "" "http://127.0.0.1:$origin/1k"
await "$up_port" "http://127.0.0.1:$origin/1k"
await "$jv_port" "http://127.0.0.1:$origin/1k"
await "$tp_port" "http://127.0.0.1:$origin/1k"
await "$pv_port" "http://127.0.0.1:$origin/1k"
await "$sq_port" "http://127.0.0.1:$origin/1k"

names=(upmiqbg jvproxy tinyproxy privoxy squid)
ports=("$up_port" "$jv_port" "$tp_port" "$pv_port" "$sq_port")
procs=("$up_pid" "$jv_pid" "$tp_pid" "$pv_pid" "$sq_pid")
results="$tmp/results"
: >"$results"
# The proxies take turns within each repeat, so a busy moment of the machine hits them alike.
for k in "${kib[@]}"; do
  page=${k}k
  for conns in 1 64 256; do
    for repeat in 1 2 3; do
      for i in "${!names[@]}"; do
        if ! kill -0 "${procs[$i]}" 2>/dev/null; then echo "${names[$i]} is no longer running" >&2; fi
        printf '%s %s %s %s\n' "$page" "$conns" "${names[$i]}" \
          "$(BENCH_URL="http://127.0.0.1:$origin/$page" \
            measure "${procs[$i]}" "${ports[$i]}" "$here/wrk-proxy.lua" "$conns")" >>"$results"
      done
    done
  done
done

# --- the table: per cell and proxy the median of the repeats by requests/s
echo "pages through each proxy, median of 3 runs of ${seconds}s (wrk, Connection: close)"
python3 - "$results" <<'PY'
import sys
from collections import defaultdict
runs = defaultdict(list)
order = []
for line in open(sys.argv[1]):
    f = line.split()
    key = (f[0], int(f[1]))
    if key not in order:
        order.append(key)
    if f[3] == "DEAD" or len(f) < 15 or f[4] != "RESULT" or f[5] == "none":
        runs[key + (f[2],)].append(None)
        continue
    rss = int(f[3]) / 1024
    rps, p50, p99, reqs, body = float(f[5]), float(f[6]), float(f[7]), int(f[8]), int(f[9])
    errors = sum(int(x) for x in f[10:15])
    short = reqs > 0 and body / reqs < int(f[0][:-1]) * 1024
    runs[key + (f[2],)].append((rps, p50, p99, rss, errors, short))
ours = ("upmiqbg", "jvproxy")
print("%-5s %5s %-10s %10s %9s %9s %9s %7s   %s" % ("page", "conns", "proxy", "req/s", "p50 ms",
      "p99 ms", "RSS MiB", "errors", "req/s ratio to the best peer (and to upmiqbg)"))
for page, conns in order:
    cell = {}
    for name in ("upmiqbg", "jvproxy", "tinyproxy", "privoxy", "squid"):
        done = [r for r in runs[(page, conns, name)] if r]
        if not done:
            print("%-5s %5d %-10s %10s   (no result)" % (page, conns, name, "-"))
            continue
        done.sort(key=lambda r: r[0])
        median = done[len(done) // 2]
        cell[name] = median + (max(r[3] for r in done), sum(r[4] for r in done),
                               any(r[5] for r in done))
    peers = [cell[n][0] for n in cell if n not in ours]
    best = max(peers) if peers else 0
    for name, (rps, p50, p99, _, _, _, rss, errors, short) in cell.items():
        ratio = ""
        if name in ours and best > 0:
            ratio = "%.2f" % (rps / best)
            if name == "jvproxy" and "upmiqbg" in cell:
                ratio += " (%.2f)" % (rps / cell["upmiqbg"][0])
        print("%-5s %5d %-10s %10.0f %9.3f %9.3f %9.1f %7d%s   %s" % (page, conns, name, rps,
              p50, p99, rss, errors, " short" if short else "", ratio))
PY
echo "(errors: wrk's connect, read, write, time-out and non-2xx counts over the 3 runs; a read"
echo " error is also counted when a proxy answers HTTP/1.1 without Connection: close and then"
echo " closes; RSS is the highest peak of the 3 runs)"

# --- idle connections: upmiqbg holds them while one client is served
python3 - "$up_port" "$origin" "$idle" "$up_pid" <<'PY'
import socket, sys, time
port, origin, count, pid = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def status(field):
    for line in open("/proc/%s/status" % pid):
        if line.startswith(field):
            return int(line.split()[1])
held = []
try:
    for _ in range(count):
        s = socket.create_connection(("127.0.0.1", port))
        held.append(s)
except OSError as error:
    print("idle connections: only %d opened (%s)" % (len(held), error))
time.sleep(1)
start = time.monotonic()
client = socket.create_connection(("127.0.0.1", port))
client.sendall(("GET http://127.0.0.1:%d/1k HTTP/1.0\r\n\r\n" % origin).encode())
answer = b""
while True:
    piece = client.recv(65536)
    if not piece:
        break
    answer += piece
waited = (time.monotonic() - start) * 1000
client.close()
print("idle connections held by upmiqbg: %d; threads %d, RSS %.1f MiB (peak %.1f MiB); "
      "a client meanwhile served in %.1f ms (%s)" % (
          len(held), status("Threads:"), status("VmRSS:") / 1024, status("VmHWM:") / 1024,
          waited, answer.split(b"\r\n", 1)[0].decode(errors="replace")))
for s in held:
    s.close()
PY

# Anything our servers said on their console or log during the run, for the record.
for root in "$up_root" "$jv_root"; do
  if [[ -s "$root/out" ]]; then
    echo "-- $(basename "$root") output (last lines):"
    tail -5 "$root/out"
  fi
done
