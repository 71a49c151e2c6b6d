// Throughput of HtmlTagFilter over generated pages of real-world size, read in the plug-in's
// fills: with nothing blocked, with scripts blocked, with scripts, Java and forms blocked, and
// with everything blocked (also a user list refusing every link).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PageGenerator.h"
#include "SiteSettings.h"

namespace {

// As the filter plug-in reads a page from the proxy.
constexpr int kFillSize = 16 * 1024;

const std::vector<std::string>& Pages() {
  static const std::vector<std::string> pages = GeneratePages(24);
  return pages;
}

void BM_HtmlTagFilter(benchmark::State& state) {
  SiteSettings settings = SiteSettings::FromBits(static_cast<int>(state.range(0)));
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& page : Pages()) {
      benchmark::DoNotOptimize(FilterPage(page, settings, kFillSize));
      bytes += static_cast<int64_t>(page.size());
    }
  }
  state.SetBytesProcessed(bytes);
  state.SetLabel(settings.name());
}

BENCHMARK(BM_HtmlTagFilter)->Arg(0)->Arg(1)->Arg(7)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
