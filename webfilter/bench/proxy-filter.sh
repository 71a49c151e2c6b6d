#!/usr/bin/env bash
# Pages per second through jvproxy filtering an allowed site with scripts blocked, against
# privoxy with a script-removing filter, on the same pages served by nginx on loopback.
# wrk without keep-alive at 1 and 16 connections; prints pages/s, p50/p99, peak RSS, the
# proxy's CPU time per page, and jvproxy's pages/s as a ratio to privoxy's, both measured in
# the same run.
# Usage: proxy-filter.sh BUILD_FOLDER   (environment: BENCH_SECONDS, default 5)
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(cd "$(dirname "$0")" && pwd)
seconds=${BENCH_SECONDS:-5}
ours="$build/JVC/jvproxy"
seed="$build/bench/webfilter_seed_sites"

. "$here/../../scripts/bench-common.sh"
bench_require "proxy filter bench" nginx privoxy wrk curl python3 "$ours" "$seed"
bench_start filter-bench

# --- pages: 20 to 100 KiB of markup with inline and external scripts, handlers and links
origin=$(free_port)
mkdir -p "$tmp/nginx/www"
python3 - "$tmp/nginx/www" <<'PY'
import sys
folder = sys.argv[1]
for n, kib in enumerate((20, 40, 70, 100)):
    head = ('<!DOCTYPE html>\n<html lang="fr"><head><meta charset="utf-8"><title>Page %d</title>\n'
            '<link rel="stylesheet" href="/style.css"><style>body{margin:0}.card{padding:4px}</style>\n'
            '<script src="/app.js"></script>\n'
            '<script>window.dataLayer=window.dataLayer||[];function gtag(){dataLayer.push(arguments)}'
            'gtag("js",new Date());</script>\n</head><body onload="init()">\n' % n)
    parts = [head]
    i = 0
    while sum(map(len, parts)) < kib * 1024 - 600:
        parts.append(
            '<div class="card" id="c%d"><h2><a href="/article/%d.html" onclick="track(%d)">'
            'Article %d</a></h2><p>Lorem ipsum dolor sit amet, <b>consectetur</b> adipiscing elit, '
            'sed do eiusmod tempor <i>incididunt</i> ut labore.</p>'
            '<img src="/img/%d.png" alt="image %d" width="120" height="80" onerror="this.hidden=1">'
            '<!-- card %d --></div>\n' % (i, i, i, i, i, i, i))
        if i % 12 == 5:
            parts.append('<script>(function(){var s=document.createElement("script");'
                         's.src="/ad/%d.js";document.head.appendChild(s);})();</script>\n' % i)
        i += 1
    parts.append('<form action="/search" method="get"><input name="q"><button>OK</button></form>\n'
                 '<script>function init(){console.log("ready")}</script>\n</body></html>\n')
    with open('%s/page%d.html' % (folder, n), 'w') as f:
        f.write(''.join(parts))
PY
start_origin "$origin" 'types { text/html html; }'
pages=(page0.html page1.html page2.html page3.html)
site="http://127.0.0.1:$origin/"

# --- jvproxy: its own root, a site database where the origin is allowed with scripts blocked
jv_port=$(free_port)
root="$tmp/joyvale"
mkdir -p "$root"
printf '[TCPIP]\nListenPort = %s\n' "$jv_port" >"$root/upmiq.ini"
JOYVALE_ROOT=$root "$seed" "$root/db" "$site"
JOYVALE_ROOT=$root "$ours" >"$root/out" 2>&1 &
pids+=($!); jv_pid=$!

# --- privoxy: one filter removing script elements, applied to every address
pv_port=$(free_port)
mkdir -p "$tmp/privoxy"
cat >"$tmp/privoxy/bench.filter" <<'FILTER'
FILTER: no-scripts Removes script elements
s|<script[^>]*>.*</script>||sigU
FILTER
cat >"$tmp/privoxy/bench.action" <<'ACTION'
{ +filter{no-scripts} }
/
ACTION
cat >"$tmp/privoxy/config" <<CONF
confdir $tmp/privoxy
logdir $tmp/privoxy
actionsfile bench.action
filterfile bench.filter
listen-address 127.0.0.1:$pv_port
toggle 1
enable-remote-toggle 0
enable-edit-actions 0
CONF
privoxy --no-daemon "$tmp/privoxy/config" >"$tmp/privoxy/out" 2>&1 &
pids+=($!); pv_pid=$!

await "" "${site}page0.html"
await "$jv_port" "${site}page0.html"
await "$pv_port" "${site}page0.html"

# Both proxies must really filter: no script element left in any page.
urls=""
for page in "${pages[@]}"; do
  urls+="$site$page "
  for port in "$jv_port" "$pv_port"; do
    body=$(curl -fsS --max-time 5 -x "http://127.0.0.1:$port" "$site$page")
    if grep -qi '<script' <<<"$body" || ! grep -q '</html>' <<<"$body"; then
      echo "proxy on port $port did not filter $page" >&2
      exit 1
    fi
  done
done
size=$(cat "$tmp/nginx/www"/page*.html | wc -c)
echo "pages: ${#pages[@]}, $((size / ${#pages[@]} / 1024)) KiB on average, with scripts"

names=(jvproxy privoxy)
ports=("$jv_port" "$pv_port")
procs=("$jv_pid" "$pv_pid")
results="$tmp/results"
: >"$results"
# CPU time (user and system, in clock ticks) a process has used so far.
cpu_ticks() {
  awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0
}
hz=$(getconf CLK_TCK)
for conns in 1 16; do
  for i in 0 1; do
    before=$(cpu_ticks "${procs[$i]}")
    line=$(BENCH_URLS="$urls" measure "${procs[$i]}" "${ports[$i]}" "$here/wrk-pages.lua" "$conns")
    after=$(cpu_ticks "${procs[$i]}")
    printf '%s %s %s %s\n' "$conns" "${names[$i]}" "$line" "$((after - before))" >>"$results"
  done
done

awk -v hz="$hz" '
  BEGIN {
    printf "%5s %-8s %9s %9s %9s %9s %9s %11s %7s   %s\n", "conns", "proxy", "pages/s", "p50 ms",
           "p99 ms", "RSS MiB", "KiB/page", "CPU ms/page", "errors", "jvproxy/privoxy pages/s"
  }
  {
    if ($3 == "DEAD" || $4 != "RESULT" || $5 == "none") {
      printf "%5s %-8s %9s   (%s)\n", $1, $2, "-", $3 == "DEAD" ? "process gone" : "no result"
      next
    }
    errors = ""
    split("c r w t s", tag, " ")
    for (k = 1; k <= 5; ++k) if ($(9 + k) > 0) errors = errors tag[k] $(9 + k)
    if (errors == "") errors = "0"
    ratio = ""
    if ($2 == "jvproxy") ours[$1] = $5
    else if ($1 in ours && $5 > 0) ratio = sprintf("%.2f", ours[$1] / $5)
    printf "%5s %-8s %9.0f %9.3f %9.3f %9.1f %9.1f %11.3f %7s   %s\n", $1, $2, $5, $6, $7,
           $3 / 1024, ($8 > 0 ? $9 / $8 / 1024 : 0), ($8 > 0 ? $15 * 1000 / hz / $8 : 0), errors,
           ratio
  }' "$results"
echo "(errors from wrk: c connect, r read, w write, t timeout, s non-2xx; a read error is also"
echo " counted for every answer that ends at the close, without Content-Length, as a filtered"
echo " answer does; KiB/page is the answer size after filtering; target: ratio >= 1)"
if [[ -s "$root/out" ]]; then
  echo "-- jvproxy output (last lines):"
  tail -5 "$root/out"
fi
