// Part of the desk's start up to the selection screen: the desk-item list of 600 items (once
// with every stored order to write back, once as that leaves them), the child list of a
// family of 12, then the site database brought in step with 300 and with 3,000 desk sites.
// Prints the time of each step and the process's peak memory after it.
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchBaseList.h"
#include "BenchRoot.h"
#include "CJVShortcutList.h"
#include "CKidList.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskItemLookup.h"
#include "MessageReport.h"

namespace {

class BenchSites : public jv::DeskItemLookup {
 public:
  bool IsEmpty() const override { return sites.empty(); }
  bool FindItemByFileName(const std::string&, uint32_t*) const override { return false; }
  std::vector<CSite*> GetSites() const override { return sites; }
  std::vector<CSite*> sites;
};

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

template <typename Step>
void Measure(const char* name, Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%-34s %10.1f ms   peak %7ld KiB\n", name, took.count(), PeakKilobytes());
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const BenchRoot benchRoot;
  const fs::path& root = benchRoot.path();
  QApplication app(argc, argv);
  jv::SetMessageReporter([](const std::string&) {});
  // Stored orders shuffled with some taken twice, as years of adding and removing leave them.
  WriteBenchBaseList(root / "Enfants" / "Liste de base" / "Applications et sites Web",
                     [](int i) { return (i * 2) % 700; });
  Measure("Desk-item list, 600 items", [] { CJVShortcutList list(true); });
  Measure("Desk-item list, 600 in order", [] { CJVShortcutList list(true); });

  for (int i = 0; i < 12; ++i)
    fs::create_directories(root / "Enfants" / ("Enfant" + std::to_string(i)));

  std::unique_ptr<CKidList> kids;
  Measure("Child list, 12 children", [&] { kids = std::make_unique<CKidList>(); });

  for (int count : {300, 3000}) {
    TheSiteDatabase().Rebuild(nullptr, nullptr);
    BenchSites items;
    std::vector<std::unique_ptr<CSite>> owned;
    for (int i = 0; i < count; ++i) {
      owned.push_back(std::make_unique<CSite>());
      owned.back()->SetUrl("http://site" + std::to_string(i) + ".example/page/");
      TheSiteDatabase().AddSite(owned.back().get(), false);
      items.sites.push_back(owned.back().get());
    }
    const std::string name = "Synchronize, " + std::to_string(count) + " sites";
    Measure(name.c_str(), [&] { SyncSiteDatabase(kids.get(), &items); });
  }
  TheSiteDatabase().Close();
  return 0;
}
