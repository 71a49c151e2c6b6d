/*
 * Keeps one index file per user, keyed by the record ids of the sites forbidden to that user,
 * together with a forbidden count in each site's record. Operations resolve the folder and open
 * the user table through openTable, then work on the file named after the user's id. Forbidding,
 * allowing and removing a user change both a file and the records, so the order of their steps
 * matters. No lock is taken here: callers must already hold the one the header asks for.
 */
#include "DatabaseUsers.h"

#include <unistd.h>

#include <optional>

#include "ChangeCount.h"
#include "DatabaseFolder.h"
#include "SiteDatabase.h"
#include "Sitedb.h"

namespace sitedb {

int DatabaseUsers::create(uint32_t& id) {
  UserTable table;
  std::string folder;
  if (int opened = openTable(table, folder); opened != SITEDB_DONE) return opened;
  id = kNoUser;
  uint32_t given;
  // Allocated into a local, so that `id` still reads 65535 when the table is full or cannot be
  // written.
  if (int allocated = table.allocateId(given); allocated != SITEDB_DONE) return allocated;
  id = given;
  const std::string path = folder + UserTable::userFileName(given);
  // A file left under this id, for instance by a remove() whose unlink failed, is neither emptied
  // nor replaced: the new user starts with the sites it lists.
  if (::access(path.c_str(), F_OK) == 0) return SITEDB_ALREADY_THERE;
  IndexFile file;
  return file.create(path) ? SITEDB_DONE : SITEDB_USER_FILE_FAILED;
}

int DatabaseUsers::remove(uint32_t id) {
  UserTable table;
  std::string folder;
  if (int opened = openTable(table, folder); opened != SITEDB_DONE) return opened;
  if (int inUse = table.checkInUse(id); inUse != SITEDB_DONE) return inUse;
  const std::string path = folder + UserTable::userFileName(id);
  IndexFile file;
  // The counts are lowered before the unlink because this file is the only list of the records
  // that counted the user. A file that does not open leaves the counts as they are, and the
  // removal goes on.
  if (file.open(path)) lowerForbiddenCounts(file);
  file.close();
  const int removed = ::unlink(path.c_str()) == 0 ? SITEDB_DONE : SITEDB_USER_FILE_FAILED;
  // FileCheck adds this count to its stamp of names, so its next look asks whether the files it is
  // given are still there under their paths.
  ChangeCount::ofDataRoot().noteRemoval();
  const int freed = table.freeId(id);
  // A failure to free the id outranks a failed unlink, so the caller may see only the first of two
  // errors.
  return freed != SITEDB_DONE ? freed : removed;
}

int DatabaseUsers::setActiveUser(uint32_t id) {
  UserTable table;
  std::string folder;
  if (int opened = openTable(table, folder); opened != SITEDB_DONE) return opened;
  return table.setActiveUser(id) ? SITEDB_DONE : SITEDB_IO_FAILED;
}

uint32_t DatabaseUsers::activeUser() {
  UserTable table;
  std::string folder;
  if (openTable(table, folder) != SITEDB_DONE) return kNoUser;
  return table.header().activeUser;
}

// Reads the record and the user's entry first and writes only when the wanted state differs, so
// repeating a call does not count the same user twice.
int DatabaseUsers::allowSite(uint32_t id, uint32_t recordId, bool allow) {
  int opened;
  std::shared_ptr<IndexFile> file = openUserFile(id, opened);
  if (!file) return opened;
  SiteRecord record;
  if (database_.records().readInUse(recordId, record) != 0) return SITEDB_NOT_FOUND;
  uint32_t value;
  const IndexTree::Presence presence = file->lookup(recordId, value);
  // An unreadable index must not pass for an absent entry: forbidding would then raise the count
  // for a user who may already be in it.
  if (presence == IndexTree::Presence::kUnreadable) return SITEDB_IO_FAILED;
  const bool listed = presence == IndexTree::Presence::kPresent;
  // Each change is ordered so that a failure part-way leaves a count too high, never a
  // listed record whose count says no user forbids it (the lookup would not look).
  if (!allow && !listed) {
    // With a count of 2 the record is written as 3 before the entry is inserted. If the insert
    // fails, 3 stands against two listing files, and lookups still consult the user files.
    record.forbiddenCount++;
    if (database_.records().write(recordId, record) != SiteRecord::kSize) return SITEDB_IO_FAILED;
    return file->insert(recordId, 0) ? SITEDB_DONE : SITEDB_IO_FAILED;
  }
  if (allow && listed) {
    // The opposite order to forbidding: the entry goes first, so a failed record write leaves the
    // old, higher count.
    if (!file->remove(recordId)) return SITEDB_IO_FAILED;
    // The count is unsigned, so lowering it from 0 would wrap round to a huge value.
    if (record.forbiddenCount > 0) record.forbiddenCount--;
    return database_.records().write(recordId, record) == SiteRecord::kSize ? SITEDB_DONE
                                                                            : SITEDB_IO_FAILED;
  }
  return SITEDB_DONE;
}

int DatabaseUsers::isSiteAllowed(uint32_t id, uint32_t recordId, bool& allowed) {
  int opened;
  std::shared_ptr<IndexFile> file = openUserFile(id, opened);
  if (!file) return opened;
  uint32_t value;
  const IndexTree::Presence presence = file->lookup(recordId, value);
  if (presence == IndexTree::Presence::kUnreadable) return SITEDB_IO_FAILED;
  // The file lists prohibitions, so a missing entry means the site is allowed. `allowed` is left
  // untouched on the error returns above.
  allowed = presence == IndexTree::Presence::kAbsent;
  return SITEDB_DONE;
}

std::shared_ptr<IndexFile> DatabaseUsers::openUserFile(uint32_t id, int& result) {
  std::string folder;
  result = userFolder(folder);
  if (result != SITEDB_DONE) return nullptr;
  auto file = std::make_shared<IndexFile>();
  // The id goes straight into the file name, so an id without a file ends here with
  // SITEDB_USER_FILE_FAILED.
  if (!file->open(folder + UserTable::userFileName(id))) {
    result = SITEDB_USER_FILE_FAILED;
    return nullptr;
  }
  return file;
}

std::shared_ptr<UserFile> DatabaseUsers::holdUserFile(uint32_t id, int& result) {
  std::string folder;
  result = userFolder(folder);
  if (result != SITEDB_DONE) return nullptr;
  std::shared_ptr<UserFile> file = UserFile::open(folder, UserTable::userFileName(id));
  if (!file) result = SITEDB_USER_FILE_FAILED;
  return file;
}

int DatabaseUsers::userFolder(std::string& folder) {
  // The id is not looked up in the table: any id whose file exists opens.
  UserTable table;
  return openTable(table, folder);
}

int DatabaseUsers::list(std::vector<uint32_t>& ids) {
  UserTable table;
  std::string folder;
  if (int opened = openTable(table, folder); opened != SITEDB_DONE) return opened;
  return table.readUsers(ids) ? SITEDB_DONE : SITEDB_IO_FAILED;
}

int DatabaseUsers::openTable(UserTable& table, std::string& folder) {
  std::optional<std::string> read = readDatabaseFolder(true);
  if (!read) return SITEDB_NOT_FOUND;
  folder = std::move(*read);
  const std::string path =
      SiteDatabase::filePath(folder, database_.name(), SiteDatabase::kUserTableExtension);
  return table.open(path) ? SITEDB_DONE : SITEDB_USER_FILE_FAILED;
}

void DatabaseUsers::lowerForbiddenCounts(const IndexFile& file) {
  // The ids are gathered first, so that no record is written while the index is still being
  // walked.
  std::vector<uint32_t> listed;
  file.traverse([&](uint32_t recordId, uint32_t) {
    listed.push_back(recordId);
    return true;
  });
  // A count that cannot be lowered stays too high, which only costs lookups a user-file read.
  for (uint32_t recordId : listed) {
    SiteRecord record;
    // Records no longer in use are skipped, as are counts already at 0, which would wrap round.
    if (database_.records().readInUse(recordId, record) != 0 || record.forbiddenCount == 0) {
      continue;
    }
    record.forbiddenCount--;
    database_.records().write(recordId, record);
  }
}

int RemoveSiteFromAllUsers(SiteDatabase& database, uint32_t recordId, uint32_t forbiddenCount) {
  DatabaseUsers users(database);
  UserTable table;
  std::string folder;
  std::vector<uint32_t> ids;
  // A folder or table that cannot be read gives 0, the same answer as when no file listed the
  // record.
  if (users.openTable(table, folder) != SITEDB_DONE || !table.readUsers(ids)) return 0;
  uint32_t changed = 0;
  for (uint32_t id : ids) {
    // With a count of 2 and ten users, the loop ends after the second file changed, and the
    // remaining files are not opened. A count that is too high only makes it try every user.
    if (changed >= forbiddenCount) break;
    IndexFile file;
    if (file.open(folder + UserTable::userFileName(id)) && file.remove(recordId)) changed++;
  }
  return static_cast<int>(changed);
}

}  // namespace sitedb
