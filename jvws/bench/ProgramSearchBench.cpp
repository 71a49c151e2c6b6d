// The search of the Start menus over 2,000 Desktop Entries (a tenth of them hidden, not shown or
// naming a program that is not installed, some with a title found before, spread over 40
// folders of the user's and the shared menus): the scan and the pass that drops what the desk
// refuses, as the adults' "Ajouter..." runs them on the worker thread. Prints the best and the
// median of several runs, and the number of programs offered.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRoot.h"
#include "SettingsFolders.h"
#include "StartMenuSearch.h"
#include "XdgFolders.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 2000;
constexpr int kFolders = 40;
constexpr int kRuns = 7;

void WriteEntry(const fs::path& file, int n) {
  std::ofstream out(file);
  out << "[Desktop Entry]\nType=Application\n";
  // Every 50th title repeats an earlier one.
  out << "Name=Program " << (n % 50 == 1 ? n - 1 : n) << "\nName[fr]=Programme "
      << (n % 50 == 1 ? n - 1 : n) << "\n";
  out << "Comment=A program of the benchmark\nIcon=program-" << n << "\n";
  switch (n % 10) {
    case 3:
      out << "Exec=/usr/bin/true %U\nNoDisplay=true\n";
      break;
    case 6:
      out << "Exec=/usr/bin/true\nTryExec=jv-bench-missing-program\n";
      break;
    case 8:
      out << "Exec=/usr/bin/true\nHidden=true\n";
      break;
    default:
      out << "Exec=/usr/bin/true --new-window %U\nTerminal=false\nCategories=Game;\n";
  }
}

}  // namespace

int main() {
  const BenchRoot root;
  const fs::path& base = root.path();
  ::setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (base / "shared").c_str(), 1);
  for (int n = 0; n < kEntries; ++n) {
    const fs::path top = base / (n % 4 == 0 ? "data" : "shared") / "applications";
    const fs::path folder = top / ("dossier-" + std::to_string(n % kFolders));
    fs::create_directories(folder);
    WriteEntry(folder / ("org.exemple.Program" + std::to_string(n) + ".desktop"), n);
  }
  fs::create_directories(jv::GetBaseListFolder());

  std::vector<double> times;
  size_t offered = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    jv::programs::StartMenuSearch search(jv::XdgFolders::applicationFolders(),
                                         jv::GetBaseListFolder());
    const std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    search.Scan(cancel);
    search.DropUnsuitable(cancel, done);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());
    offered = search.Found().size();
  }
  std::sort(times.begin(), times.end());
  std::printf("Start-menu search over %d entries: best %.1f ms, median %.1f ms, %zu offered\n",
              kEntries, times.front(), times[times.size() / 2], offered);
  return 0;
}
