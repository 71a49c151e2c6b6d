// A test's own data root with a database folder in it, set as the database path.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScratchDir.h"
#include "Sitedb.h"

namespace sitedb::test {

class SitedbFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder());
    ASSERT_EQ(SitedbSetDatabasePath(folder().c_str()), SITEDB_DONE);
  }

  std::string folder() const { return root_.file("db"); }
  std::string file(const std::string& name) const { return folder() + "/" + name; }

  jv::test::ScratchDir root_;
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
};

}  // namespace sitedb::test
