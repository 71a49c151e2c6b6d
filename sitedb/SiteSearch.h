// A search through the sites of a database (SitedbFindFirst, SitedbFindNext): along the
// record file's used list, newest record first, passing over placeholder host records. Each
// step reads the records afresh, so a record freed meanwhile is met as such.
#pragma once

#include <cstdint>
#include <memory>

#include "HandleTable.h"
#include "SiteRecord.h"

namespace sitedb {

class SiteDatabase;

class SiteSearch {
 public:
  explicit SiteSearch(std::shared_ptr<SiteDatabase> database) : database_(std::move(database)) {}

  // Read lock. The newest site; false when there is none, or a record on the way cannot be
  // read or is free.
  bool first(SiteData& data, uint32_t& recordId);
  // Read lock. The next older site: 0; 4 no more sites; 7 a record cannot be read; 11 a
  // free record was met.
  int next(SiteData& data, uint32_t& recordId);

  // The searches of this process (SitedbFindHandle).
  static HandleTable<SiteSearch>& handles();

 private:
  // Walks the used list from `id` to the next record that is a site.
  int seek(uint32_t id, SiteData& data, uint32_t& recordId);

  std::shared_ptr<SiteDatabase> database_;
  SiteRecord last_;  // the site found last
};

}  // namespace sitedb
