// A page filtered as the plug-in filters it for a child: scripts, Java and forms blocked and
// every link checked against a real site database (a temporary one: the page's site allowed,
// one other site refused), in the plug-in's input blocks. Reports the time per page with the
// database lookups and read holds it took.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HtmlTagFilter.h"
#include "LinkTagHandlers.h"
#include "PageContext.h"
#include "PageGenerator.h"
#include "Sitedb.h"
#include "StringInputBuf.h"
#include "StringOutputBuf.h"

namespace {

constexpr int kFillSize = 16 * 1024;
constexpr char kPageUrl[] = "http://ferme.example/index.html";

struct ChildDatabase {
  ChildDatabase() {
    char pattern[] = "/tmp/link-bench.XXXXXX";
    root = ::mkdtemp(pattern);
    ::setenv("JOYVALE_ROOT", root.c_str(), 1);
    std::filesystem::create_directories(root + "/db");
    SitedbSetDatabasePath((root + "/db").c_str());
    database = SitedbCreateDatabase("Database");
    SiteData blocked{1, 0, 1, 1, 1, 0};
    uint32_t refused = 0, child = 0;
    SitedbAddSite(database, "http://ferme.example/", &blocked, nullptr);
    SitedbAddSite(database, "http://autre.example/", &blocked, &refused);
    SitedbCreateUser(database, &child);
    SitedbAllowSiteForUser(database, child, refused, 0);
    user = SitedbOpenUser(database, child);
  }
  ~ChildDatabase() {
    SitedbCloseUser(database, user);
    SitedbCloseDatabase(database);
    std::filesystem::remove_all(root);
  }

  std::string root;
  SitedbHandle database = SITEDB_INVALID_HANDLE;
  SitedbUserHandle user = 0;
};

void BM_PageWithLinkChecks(benchmark::State& state) {
  static const std::vector<std::string> pages = GeneratePages(24);
  static ChildDatabase child;
  const SiteData site{1, 0, 1, 1, 1, 0};
  int64_t bytes = 0, filtered = 0, lookups = 0, holds = 0;
  for (auto _ : state) {
    for (const std::string& page : pages) {
      PageContext context(kPageUrl, child.database, child.user, site);
      HtmlTagFilter filter;
      filter.setStripEvents(true);
      filter.setStripObjects(true);
      filter.setTagHandlers(kLinkTagHandlers, &context);
      StringInputBuf input(page, kFillSize);
      input.setBeforeFill([&context] { context.endBatch(); });
      StringOutputBuf output;
      output.reserve(page.size());
      filter.filter(input, output);
      context.endBatch();
      benchmark::DoNotOptimize(output.text().data());
      bytes += static_cast<int64_t>(page.size());
      lookups += context.lookups();
      holds += context.holds();
      ++filtered;
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["pages"] =
      benchmark::Counter(static_cast<double>(filtered), benchmark::Counter::kIsRate);
  state.counters["lookups/page"] = static_cast<double>(lookups) / filtered;
  state.counters["holds/page"] = static_cast<double>(holds) / filtered;
}

BENCHMARK(BM_PageWithLinkChecks)->Unit(benchmark::kMillisecond);

}  // namespace
