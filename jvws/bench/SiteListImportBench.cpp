// The import of a site list of 300 sites, as the browser's site lists are written, into an
// empty desk with its site database: every record checked, its site file written and its
// database record made. Then the same list again, every site a duplicate. Prints each step's
// time and the sites added.

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchRoot.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CSiteDatabase.h"
#include "FakeDeskPlatform.h"
#include "MessageReport.h"
#include "SiteListImport.h"

namespace {

template <typename Step>
void Measure(const char* name, Step step) {
  const auto start = std::chrono::steady_clock::now();
  const int added = step();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%-40s %9.1f ms   %3d sites added\n", name, took.count(), added);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const BenchRoot benchRoot;
  const fs::path& root = benchRoot.path();
  QApplication app(argc, argv);
  jv::SetMessageReporter([](const std::string&) {});

  const fs::path list = root / "sites.jvc";
  {
    std::ofstream out(list, std::ios::binary);
    out << "<VER MAJ=\"\" MIN=\"\">\r\n";
    for (int i = 0; i < 300; ++i) {
      const std::string url = "http://site" + std::to_string(i) + ".example.org/jeux/index.htm";
      out << "<QRLY URLDirLevel=\"" << url << "\" StartPage=\"" << url << "\" UrlName=\"Site " << i
          << "\" AccessLevel=\"2\" Icon=\"0\" EnableJava=\"0\" EnableScripts=\"1\" "
          << "EnableForms=\"0\">\r\n";
    }
  }
  {
    jv::test::FakeDeskPlatform platform;
    jv::CJoyvaleApp desk(platform);
    TheSiteDatabase().Open();
    desk.GetDeskItemList();
    Measure("Site list imported, 300 sites", [&] { return jv::ImportSiteListFile(desk, list); });
    Measure("Same list again, 300 duplicates", [&] { return jv::ImportSiteListFile(desk, list); });
    TheSiteDatabase().Close();
  }
  return 0;
}
