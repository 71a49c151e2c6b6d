// Desk items written into the base list of a fresh data root, read back through the
// application object over the fake platform, and the orders the items' files hold.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "CJVShortcut.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CShellLinkObject.h"
#include "FakeDeskPlatform.h"
#include "IniSettings.h"
#include "SettingsFolders.h"
#include "TestRoot.h"

namespace jv::test {

class DeskItemsFixture : public ::testing::Test {
 protected:
  DeskItemsFixture() : app_(platform_) { std::filesystem::create_directories(Base()); }

  static std::string Base() { return GetBaseListFolder(); }
  static void Write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(WriteFileAtomically(path, text));
  }
  // A program shown as `title`, stored at place `order`.
  static void Program(const std::string& title, int order) {
    const std::string name = "Raccourci vers " + title;
    CShellLinkObject::CreateShortcut("/usr/bin/true", Base() + "/" + name + ".Encre", "");
    Write(Base() + "/" + name + ".ini", "[Joyvale]\nFullPath=/usr/bin/true\nTitleOnJoyvale=" +
                                            title + "\nOrder=" + std::to_string(order) + "\n");
  }
  // A web site shown as `title`, stored at place `order`.
  static void Site(const std::string& title, int order) {
    Write(Base() + "/Raccourci vers " + title + ".url",
          "[InternetShortcut]\nURL=http://" + title + ".exemple.fr/\n[SiteSettings]\nTitle=" +
              title + "\nOrder=" + std::to_string(order) + "\n");
  }
  // The items' titles in the order their files hold, read afresh.
  static std::vector<std::string> StoredTitles() {
    CJVShortcutList items(true);
    std::vector<std::string> titles;
    for (int n = 0; n < items.GetCount(); ++n) titles.push_back(items.GetAt(n)->GetTitle());
    return titles;
  }
  std::vector<std::string> ListTitles() {
    std::vector<std::string> titles;
    CJVShortcutList* items = app_.GetDeskItemList();
    for (int n = 0; n < items->GetCount(); ++n) titles.push_back(items->GetAt(n)->GetTitle());
    return titles;
  }

  TestRoot root_;
  FakeDeskPlatform platform_;
  CJoyvaleApp app_;
};

}  // namespace jv::test
