// The base list of the desk's benchmarks: 450 programs and 150 web sites (every fourth item),
// item n stored at place `orderOf(n)`.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "CShellLinkObject.h"

inline void WriteBenchBaseList(const std::filesystem::path& folder,
                               const std::function<int(int)>& orderOf) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 600; ++i) {
    const int order = orderOf(i);
    const std::string name = "Raccourci vers Élément " + std::to_string(i);
    // True for 3, 7, 11 and so on up to 599, which makes the 150 sites; the other 450 become
    // programs.
    if (i % 4 == 3) {
      std::ofstream(folder / (name + ".url"))
          << "[InternetShortcut]\r\nURL=http://site" << i << ".example/\r\n[SiteSettings]\r\n"
          << "Title=Site " << i << "\r\nOrder=" << order << "\r\n";
    } else {
      // A program takes two files with the same base name, the shortcut and an .ini with its title
      // and order. A site keeps both in its single .url, under [SiteSettings].
      jv::CShellLinkObject::CreateShortcut("/usr/bin/jeu", (folder / (name + ".Encre")).string(),
                                           "Raccourci vers ");
      std::ofstream(folder / (name + ".ini")) << "[Joyvale]\nTitleOnJoyvale=Élément " << i
                                              << "\nFullPath=/usr/bin/jeu\nOrder=" << order << "\n";
    }
  }
}
