// artgen: draws a set of the system's art at build time.
//   artgen <set> <output folder>
// writes every file of the set under the output folder, the same bytes on every run.
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "ArtSet.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artgen <set> <output folder>\n");
    return 2;
  }
  // Words on buttons need the font database, which needs an application; no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const std::string name = argv[1];
  const std::filesystem::path out = argv[2];
  for (const artgen::ArtSet& set : artgen::artSets()) {
    if (set.name != name) continue;
    try {
      for (const artgen::ArtItem& item : set.items()) {
        const std::filesystem::path file = out / item.path;
        std::filesystem::create_directories(file.parent_path());
        item.write(file.string());
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "artgen: %s: %s\n", name.c_str(), e.what());
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "artgen: no art set named %s\n", name.c_str());
  return 2;
}
