#!/usr/bin/env bash
# Web-server adapter benchmark: Apache httpd alone against Apache with the UPQPICAP module and
# an HTML editor (the adapter tests' plug-in, which upper-cases HTML pages), serving 1 KiB and
# 100 KiB HTML pages on loopback, driven by wrk at 1 and 16 connections. Prints requests/s and
# p50/p99 latency, with the module as a ratio to Apache alone. One run, no target.
# Usage: run.sh BUILD_FOLDER   (environment: BENCH_SECONDS, default 5)
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(cd "$(dirname "$0")" && pwd)
seconds=${BENCH_SECONDS:-5}
module="$build/JVC/libUPQPICAP.so"
plugin="$build/tests/libupqpicap_test_plugin.so"
modules=/usr/lib/apache2/modules

. "$here/../../../scripts/bench-common.sh"
bench_require "adapter bench" apache2 wrk curl "$module" "$build/JVC/upmiqbg"
[[ -f $plugin ]] || { echo "adapter bench skipped: missing $plugin" >&2; exit 0; }
bench_start adapter-bench

mkdir -p "$tmp/www"
{ printf '<p>'; head -c 1017 /dev/zero | tr '\0' a; printf '</p>'; } >"$tmp/www/1k.html"
{ printf '<p>'; head -c 102393 /dev/zero | tr '\0' b; printf '</p>'; } >"$tmp/www/100k.html"

# Its data root: the build's install folder and the plug-in, registered.
root="$tmp/root"
mkdir -p "$root/JVC"
for entry in "$build/JVC"/*; do ln -s "$entry" "$root/JVC/"; done
ln -s "$plugin" "$root/JVC/libadapterplug.so"
printf '[MIQ]\nHasSeenSetup=1\nIsEnabled=1\n' >"$root/upmiq.ini"
printf 'module: ADAPTER\ntype: dll\ndll: adapterplug\nname: HTML editor\ndescription: Upper case\n' \
  >"$tmp/adapter.reg"
JOYVALE_ROOT=$root "$build/JVC/upmiqbg" "-crf$tmp/adapter.reg" >/dev/null
[[ $(id -u) -eq 0 ]] && chown -hR nobody:nogroup "$root"

# $1 name, $2 port, $3 extra configuration.
start_apache() {
  local dir="$tmp/$1"
  mkdir -p "$dir"
  cat >"$dir/httpd.conf" <<CONF
ServerRoot "$dir"
Listen 127.0.0.1:$2
ServerName 127.0.0.1
PidFile "$dir/httpd.pid"
ErrorLog "$dir/error.log"
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule mime_module $modules/mod_mime.so
TypesConfig /etc/mime.types
StartServers 1
ServerLimit 1
ThreadsPerChild 32
MaxRequestWorkers 32
$( [[ $(id -u) -eq 0 ]] && printf 'User nobody\nGroup nogroup\n' )
DocumentRoot "$tmp/www"
<Directory "$tmp/www">
  Require all granted
</Directory>
$3
CONF
  JOYVALE_ROOT=$root apache2 -f "$dir/httpd.conf" -k start
}

stop_apache() {
  apache2 -f "$tmp/$1/httpd.conf" -k stop || true
}

alone=$(free_port)
with=$(free_port)
start_apache alone "$alone" ""
start_apache module "$with" "LoadModule upqpicap_module $module"
trap 'stop_apache alone; stop_apache module; bench_cleanup' EXIT
await "" "http://127.0.0.1:$alone/1k.html"
await "" "http://127.0.0.1:$with/1k.html"
if ! curl -fsS "http://127.0.0.1:$with/1k.html" | grep -q AAAA; then
  echo "the module's editor did not run: see $tmp/module/error.log" >&2
fi

# The Apache parent's pid for `measure` (which only checks that it runs).
results="$tmp/results"
: >"$results"
for page in 1k 100k; do
  for conns in 1 16; do
    for name in alone module; do
      port=$alone
      [[ $name == module ]] && port=$with
      printf '%s %s %s %s\n' "$page" "$conns" "$name" \
        "$(BENCH_PATH="/$page.html" measure "$(cat "$tmp/$name/httpd.pid")" "$port" \
          "$here/wrk-direct.lua" "$conns")" >>"$results"
    done
  done
done

awk '
  BEGIN {
    printf "%-5s %5s %-14s %10s %9s %9s %7s   %s\n", "page", "conns", "server", "req/s", "p50 ms",
           "p99 ms", "errors", "module/alone: req/s p99"
  }
  {
    key = $1 " " $2
    if ($4 == "DEAD" || $5 != "RESULT" || $6 == "none") {
      printf "%-5s %5s %-14s %10s   (no result)\n", $1, $2, $3, "-"
      next
    }
    errors = $11 + $12 + $13 + $14 + $15
    name = $3 == "alone" ? "apache" : "apache+module"
    ratio = ""
    if ($3 == "alone") { alone[key] = $6 " " $8 }
    else if (key in alone) {
      split(alone[key], a, " ")
      ratio = sprintf("%.2f %.2f", $6 / a[1], a[2] > 0 ? $8 / a[2] : 0)
    }
    printf "%-5s %5s %-14s %10.0f %9.3f %9.3f %7d   %s\n", $1, $2, name, $6, $7, $8, errors, ratio
  }' "$results"
