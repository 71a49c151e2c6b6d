-- Requests one path of a web server with keep-alive and prints one machine-readable result
-- line at the end.
wrk.method = "GET"
wrk.path = os.getenv("BENCH_PATH")

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local e = summary.errors
  io.write(string.format("RESULT %.1f %.3f %.3f %d %d %d %d %d %d %d\n",
    summary.requests / seconds, latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    summary.requests, summary.bytes, e.connect, e.read, e.write, e.timeout, e.status))
end
