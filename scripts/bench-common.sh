# Shared pieces of the proxy benchmarks; sourced by their run scripts after `set -euo pipefail`.
# Every process a script starts goes into `pids` and is stopped on exit with the temp folder.

# Exits 0 with a message when a tool or file is missing; $1 names the bench.
bench_require() {
  local bench=$1 missing=() item
  shift
  for item in "$@"; do
    if [[ $item == /* ]]; then
      [[ -x $item ]] || missing+=("$item")
    else
      command -v "$item" >/dev/null || [[ -x /usr/sbin/$item ]] || missing+=("$item")
    fi
  done
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "$bench skipped: missing ${missing[*]}" >&2
    exit 0
  fi
  PATH=$PATH:/usr/sbin
}

bench_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
}

# Makes the temp folder `tmp` and arranges the clean-up; $1 is the folder's name prefix.
bench_start() {
  tmp=$(mktemp -d "/tmp/$1.XXXXXX")
  chmod 755 "$tmp"
  pids=()
  trap bench_cleanup EXIT
  trap 'exit 130' INT TERM
}

# A free loopback port, held by nobody once this returns.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# Waits (at most 10 s) until URL $2 answers through proxy port $1 (empty: direct).
await() {
  local proxy=() i
  [[ -n $1 ]] && proxy=(-x "http://127.0.0.1:$1")
  for i in $(seq 100); do
    curl -fsS -o /dev/null --max-time 2 "${proxy[@]}" "$2" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no answer from ${1:-origin} for $2" >&2
  return 1
}

# Starts nginx on port $1 serving $tmp/nginx/www; $2 is extra text for its http block.
start_origin() {
  mkdir -p "$tmp/nginx/www" "$tmp/nginx/logs"
  chmod -R a+rX "$tmp/nginx"
  cat >"$tmp/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $tmp/nginx/nginx.pid;
error_log $tmp/nginx/logs/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $tmp/nginx/body;
  proxy_temp_path $tmp/nginx/proxy;
  fastcgi_temp_path $tmp/nginx/fastcgi;
  uwsgi_temp_path $tmp/nginx/uwsgi;
  scgi_temp_path $tmp/nginx/scgi;
  ${2:-}
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$1;
    root $tmp/nginx/www;
  }
}
CONF
  nginx -p "$tmp/nginx" -c "$tmp/nginx/nginx.conf" -g 'daemon off;' \
    >"$tmp/nginx/logs/out" 2>&1 &
  pids+=($!)
}

# One wrk run against proxy port $2 of process $1 with lua script $3 and $4 connections;
# prints "<peak RSS KiB or DEAD> <the script's RESULT line>". The lua script reads its
# addresses from the environment the caller sets.
measure() {
  local pid=$1 port=$2 script=$3 conns=$4 line hwm
  local threads=$((conns < 4 ? conns : 4))
  if ! kill -0 "$pid" 2>/dev/null; then
    echo DEAD
    return
  fi
  echo 5 >"/proc/$pid/clear_refs" 2>/dev/null || true  # restart the peak RSS
  line=$(timeout $((seconds + 30)) wrk -t"$threads" -c"$conns" -d"${seconds}s" --timeout 5s \
    --latency -s "$script" "http://127.0.0.1:$port" | grep '^RESULT' || true)
  if kill -0 "$pid" 2>/dev/null; then
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  else
    hwm=DEAD
  fi
  echo "$hwm ${line:-RESULT none}"
}
