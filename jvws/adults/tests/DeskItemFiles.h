// Desk items written into the base list of the data root as the adults' section leaves them,
// and the order their files hold.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "CJVShortcut.h"
#include "CJVShortcutList.h"
#include "CShellLinkObject.h"
#include "SettingsFolders.h"

namespace jv::test {

inline void WriteItemFile(const std::string& name, const std::string& text) {
  std::filesystem::create_directories(GetBaseListFolder());
  ASSERT_TRUE(WriteFileAtomically(GetBaseListFolder() + "/" + name, text));
}
// A program shown as `title`, stored at place `order`.
inline void WriteProgramItem(const std::string& title, int order) {
  const std::string name = "Raccourci vers " + title;
  WriteItemFile(name + ".ini", "[Joyvale]\nFullPath=/usr/bin/true\nTitleOnJoyvale=" + title +
                                   "\nOrder=" + std::to_string(order) + "\n");
  CShellLinkObject::CreateShortcut("/usr/bin/true", GetBaseListFolder() + "/" + name + ".Encre",
                                   "");
}
// A web site shown as `title`, stored at place `order`.
inline void WriteSiteItem(const std::string& title, int order) {
  WriteItemFile("Raccourci vers " + title + ".url",
                "[InternetShortcut]\nURL=http://" + title + ".exemple.fr/\n[SiteSettings]\nTitle=" +
                    title + "\nOrder=" + std::to_string(order) + "\n");
}
// The items' titles in the order their files hold, read afresh.
inline std::vector<std::string> StoredItemTitles() {
  CJVShortcutList items(true);
  std::vector<std::string> titles;
  for (int n = 0; n < items.GetCount(); ++n) titles.push_back(items.GetAt(n)->GetTitle());
  return titles;
}

}  // namespace jv::test
