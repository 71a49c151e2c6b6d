/*
 * Creates, opens, checks and deletes the files of one site database. create and open hand out an
 * object only once its three files are open, and null otherwise. Opening tests the files under the
 * read lock and takes the write lock only when something needs repair. Open databases are found
 * again through one handle table for the whole process.
 */
#include "SiteDatabase.h"

#include <unistd.h>

#include <vector>

#include "ChangeCount.h"
#include "DatabaseLock.h"
#include "StringLists.h"
#include "UnlinkedRecords.h"
#include "UserTable.h"

namespace sitedb {

std::shared_ptr<SiteDatabase> SiteDatabase::create(const std::string& folder,
                                                   const std::string& name) {
  auto database = std::make_shared<SiteDatabase>(folder, name);
  std::vector<std::string> made;
  bool ok = true;
  auto step = [&](auto& file, const char* extension) {
    if (!ok) return;
    std::string path = filePath(folder, name, extension);
    ok = file.create(path);
    // A file that was opened but not fully written counts as made too; one that create could not
    // open is left alone.
    if (file.isOpen()) made.push_back(path);
  };
  step(database->index_, kIndexExtension);
  step(database->strings_, kStringExtension);
  step(database->records_, kRecordExtension);
  UserTable users;
  step(users, kUserTableExtension);
  users.close();
  if (ok) return database;
  // This is the only reference, so the object and its file members are gone before the names are
  // unlinked.
  database.reset();
  // Another process may have opened them meanwhile.
  for (const std::string& path : made) ::unlink(path.c_str());
  ChangeCount::ofDataRoot().noteRemoval();
  return nullptr;
}

std::shared_ptr<SiteDatabase> SiteDatabase::open(const std::string& folder,
                                                 const std::string& name) {
  auto database = std::make_shared<SiteDatabase>(folder, name);
  if (!database->index_.open(filePath(folder, name, kIndexExtension)) ||
      !database->strings_.open(filePath(folder, name, kStringExtension)) ||
      database->records_.open(filePath(folder, name, kRecordExtension)) != 0) {
    return nullptr;
  }
  if (DatabaseLock::instance().threadHolds()) return database;
  {
    // The read hold ends with this block, so the thread no longer has it when it asks for the
    // write lock.
    DatabaseLock::Reader lock;
    if (StringListsSound(*database) && LinkedRecordsCounted(*database)) return database;
  }
  // The texts first: freeing the unlinked records releases theirs through the lists.
  DatabaseLock::Writer lock;
  RepairStringLists(*database);
  FreeUnlinkedRecords(*database);
  return database;
}

std::shared_ptr<SiteDatabase> SiteDatabase::find(int32_t handle) {
  return FindCurrent(handles(), static_cast<uint32_t>(handle));
}

FileState SiteDatabase::state() {
  // The test handed over passes only when all three files do. The user table is not among them, as
  // it is not kept open.
  return check_.state({&index_.file(), &strings_.file(), &records_.file()},
                      [this] { return index_.readable() && strings_.whole() && records_.whole(); });
}

void SiteDatabase::remove(const std::string& folder, const std::string& name) {
  std::string tablePath = filePath(folder, name, kUserTableExtension);
  UserTable table;
  std::vector<uint16_t> slots;
  // The user files are known only from the table, so it is read before it is unlinked; when that
  // fails they stay.
  if (table.open(tablePath) && table.readSlots(slots)) {
    for (uint16_t id : slots) {
      if (id != UserTable::kFreeSlot) ::unlink((folder + UserTable::userFileName(id)).c_str());
    }
  }
  table.close();
  // The table goes even when it cannot be read, so the database can be created again.
  ::unlink(tablePath.c_str());
  for (const char* extension : {kIndexExtension, kStringExtension, kRecordExtension}) {
    ::unlink(filePath(folder, name, extension).c_str());
  }
  ChangeCount::ofDataRoot().noteRemoval();
}

bool SiteDatabase::isAcceptableName(std::string_view name) {
  // A name such as ".." passes, but with its extension it becomes the file name "...jvx" inside
  // the folder.
  return name.find('/') == std::string_view::npos;
}

std::string SiteDatabase::filePath(const std::string& folder, const std::string& name,
                                   const char* extension) {
  // No separator is added, so the folder must end in '/': "/d/", "a" and ".jvx" give "/d/a.jvx".
  return folder + name + extension;
}

HandleTable<SiteDatabase>& SiteDatabase::handles() {
  // Never destroyed: handles are closed by other objects' destructors at exit too.
  static HandleTable<SiteDatabase>* table = new HandleTable<SiteDatabase>;
  return *table;
}

}  // namespace sitedb
