// The database users of one open database: the user table with the active user, and one
// user file per user listing the record ids of the sites that user may not visit. Every
// record counts the user files that list it (its forbidden count), so that a lookup reads a
// user file only for records that some user forbids.
//
// Each operation opens the user table (and the user file it needs) afresh and closes it
// again, so the desk and the proxy host see each other's changes. Callers hold the
// database's lock as each operation says.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IndexFile.h"
#include "UserFile.h"
#include "UserTable.h"

namespace sitedb {

class SiteDatabase;

class DatabaseUsers {
 public:
  static constexpr uint32_t kNoFiltering = 65534;
  static constexpr uint32_t kNoUser = 65535;

  explicit DatabaseUsers(SiteDatabase& database) : database_(database) {}

  // Write lock. A new user with an empty user file: 0; 1 its user file existed already and
  // is kept (the id is given out all the same); 4 the folder cannot be read; 5 the table or
  // the user file failed; 7 the table cannot be read or written; 8 the table is full. `id`
  // is 65535 once the table opened, and the new id once it is given out.
  int create(uint32_t& id);
  // Write lock. Lowers the forbidden counts of the records the user's file lists, removes
  // the file and frees the id: 0; 4 the folder cannot be read, or the id is not in use;
  // 5 the table does not open, or the file cannot be removed (the id is freed all the
  // same); 7 the table cannot be read or written.
  int remove(uint32_t id);
  // Write lock. 0; 4; 5; 7.
  int setActiveUser(uint32_t id);
  // Write lock. The active user; 65535 when the table cannot be read.
  uint32_t activeUser();
  // Write lock. Forbids (allow false) or allows a site to a user: 0, also when nothing had
  // to change; 4 the folder cannot be read or the record id names no record in use; 5 the
  // user file does not open; 7 the record or the user file cannot be read or written.
  int allowSite(uint32_t id, uint32_t recordId, bool allow);
  // No lock. 0 with `allowed` false when the user's file lists the record; 4; 5; 7.
  int isSiteAllowed(uint32_t id, uint32_t recordId, bool& allowed);
  // No lock. The user's file, opened for one change or look; null with `result` 4 or 5.
  std::shared_ptr<IndexFile> openUserFile(uint32_t id, int& result);
  // No lock. As openUserFile, held for lookups behind a handle: it follows its path.
  std::shared_ptr<UserFile> holdUserFile(uint32_t id, int& result);
  // Read lock. The ids in use, in slot order: 0; 4; 5; 7.
  int list(std::vector<uint32_t>& ids);

 private:
  friend int RemoveSiteFromAllUsers(SiteDatabase&, uint32_t, uint32_t);

  // The database folder ('/'-ended) and the user table, opened: 0; 4; 5.
  int openTable(UserTable& table, std::string& folder);
  // The folder of the user files, found as openTable finds it: 0; 4; 5.
  int userFolder(std::string& folder);
  void lowerForbiddenCounts(const IndexFile& file);

  SiteDatabase& database_;
};

// Takes a deleted record off every user file that lists it, stopping once as many files
// changed as its forbidden count says; the number of files changed. Called under the write
// lock of the deletion.
int RemoveSiteFromAllUsers(SiteDatabase& database, uint32_t recordId, uint32_t forbiddenCount);

}  // namespace sitedb
