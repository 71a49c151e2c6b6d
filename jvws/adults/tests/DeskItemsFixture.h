// An application object over the fake platform on a fresh data root whose base list holds
// desk items (DeskItemFiles.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CJoyvaleApp.h"
#include "DeskItemFiles.h"
#include "FakeDeskPlatform.h"
#include "TestRoot.h"

namespace jv::test {

class DeskItemsFixture : public ::testing::Test {
 protected:
  DeskItemsFixture() : app_(platform_) {}

  // The titles of the application's desk items, in their order.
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
