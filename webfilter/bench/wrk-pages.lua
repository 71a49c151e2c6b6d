-- Requests the absolute URLs of BENCH_URLS (space-separated) in turn through a forward proxy,
-- without keep-alive, and prints one machine-readable result line at the end.
local urls = {}
for url in os.getenv("BENCH_URLS"):gmatch("%S+") do urls[#urls + 1] = url end
local next_url = 0

function request()
  next_url = next_url % #urls + 1
  local url = urls[next_url]
  return wrk.format("GET", url, {["Host"] = url:match("^http://([^/]+)"),
                                 ["Connection"] = "close"})
end

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local e = summary.errors
  io.write(string.format("RESULT %.1f %.3f %.3f %d %d %d %d %d %d %d\n",
    summary.requests / seconds, latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    summary.requests, summary.bytes, e.connect, e.read, e.write, e.timeout, e.status))
end
