// An open database "Database" in the test's own data root, with helpers that add sites and
// users and read records as they lie in the record file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FileBytes.h"
#include "SiteRecord.h"
#include "SitedbFixture.h"

namespace sitedb::test {

class SiteFixture : public SitedbFixture {
 protected:
  void SetUp() override {
    SitedbFixture::SetUp();
    db_ = SitedbCreateDatabase("Database");
    ASSERT_NE(db_, SITEDB_INVALID_HANDLE);
  }
  void TearDown() override { SitedbCloseDatabase(db_); }

  uint32_t add(const std::string& url, const SiteData* data = nullptr) {
    uint32_t id = 0;
    EXPECT_EQ(SitedbAddSite(db_, url.c_str(), data, &id), SITEDB_DONE) << url;
    return id;
  }

  uint32_t createUser() {
    uint32_t id = 0;
    EXPECT_EQ(SitedbCreateUser(db_, &id), SITEDB_DONE);
    return id;
  }

  std::string storedUrl(uint32_t id) {
    char buffer[1024] = {};
    EXPECT_GT(SitedbGetSiteUrl(db_, id, buffer, sizeof buffer), 0) << id;
    return buffer;
  }

  SiteData dataOf(uint32_t id) {
    SiteData data{};
    EXPECT_EQ(SitedbGetSiteData(db_, id, &data), SITEDB_DONE) << id;
    return data;
  }

  // The record as the file holds it.
  SiteRecord record(uint32_t id) {
    Bytes bytes = readFile(file("Database.jvw"));
    EXPECT_LE(id + SiteRecord::kSize, bytes.size());
    return SiteRecord::decode(bytes.data() + id);
  }

  SitedbHandle db_ = SITEDB_INVALID_HANDLE;
};

}  // namespace sitedb::test

inline bool operator==(const SiteData& a, const SiteData& b) {
  return a.accessCode == b.accessCode && a.urlLevel == b.urlLevel &&
         a.formsBlocked == b.formsBlocked && a.scriptsBlocked == b.scriptsBlocked &&
         a.javaBlocked == b.javaBlocked && a.spare == b.spare;
}
