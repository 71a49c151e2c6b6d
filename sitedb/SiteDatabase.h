// An open site database: the site index, the string file and the record file of one
// database name, kept open from creation or opening until the handle is closed. The user
// table and the user files are opened by each operation that needs them.
//
// Files of a database N in folder D (D ends in '/'): D N ".jvx" site index, D N ".jvs"
// string file, D N ".jvw" record file, D N ".jvu" user table, D "user%04x.jvx" user files.
//
// Reads through the files may run on several threads at once. Changes (insert, remove and
// update in an index, store and release of texts, allocate and free of records) read what
// they change afresh and must run under the database's write lock (DatabaseLock). Lookups
// also read without the lock while no change is under way (ChangeCount).
//
// A handle follows its files: when they may have changed (FileCheck), the operation that
// finds the handle looks at them again first. While a file is cut short no lookup is allowed (the other
// operations meet the damage in their own reads); files removed or replaced (the desk's
// rebuild deletes and creates the database) are opened again, and until they open the handle
// is unusable: no answer comes from a file that no longer belongs to the database.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "FileCheck.h"
#include "HandleTable.h"
#include "IndexFile.h"
#include "RecordFile.h"
#include "StringFile.h"

namespace sitedb {

class SiteDatabase {
 public:
  static constexpr const char* kIndexExtension = ".jvx";
  static constexpr const char* kStringExtension = ".jvs";
  static constexpr const char* kRecordExtension = ".jvw";
  static constexpr const char* kUserTableExtension = ".jvu";

  // Creates every file of a new database; none may exist yet. On failure the files this
  // call made are removed again and the result is null.
  static std::shared_ptr<SiteDatabase> create(const std::string& folder, const std::string& name);
  // Opens the files and puts right what a writer that died part-way left (UnlinkedRecords,
  // StringLists); the repair waits for the write lock, so a thread inside a read hold of its
  // own opens without it.
  static std::shared_ptr<SiteDatabase> open(const std::string& folder, const std::string& name);
  // Removes the user files listed in the user table, the table and the three files.
  static void remove(const std::string& folder, const std::string& name);

  // A name stays inside the folder: it holds no '/'.
  static bool isAcceptableName(std::string_view name);
  static std::string filePath(const std::string& folder, const std::string& name,
                              const char* extension);

  // The handles of the open databases of this process.
  static HandleTable<SiteDatabase>& handles();
  // The open database of a caller's handle, its files looked at again when their folder
  // changed: opened again when they were replaced; null when the handle is not valid, or the
  // files were removed and do not open (yet).
  static std::shared_ptr<SiteDatabase> find(int32_t handle);

  SiteDatabase(std::string folder, std::string name)
      : check_(std::move(folder)), name_(std::move(name)) {}

  IndexFile& index() { return index_; }
  StringFile& strings() { return strings_; }
  RecordFile& records() { return records_; }
  const std::string& name() const { return name_; }
  // Whether the files are current, cut short or replaced (FileCheck).
  FileState state();
  // A file was found cut short when the database was last found: no lookup answers from it.
  bool damaged() const { return check_.last() == FileState::kDamaged; }
  // The files were found current and nothing changed them since (FileCheck::quiet).
  bool quiet() const { return check_.quiet(); }
  ChangeCount& changes() const { return check_.changes(); }
  // The same files opened again.
  std::shared_ptr<SiteDatabase> reopen() const { return open(check_.folder(), name_); }

 private:
  FileCheck check_;
  IndexFile index_;
  StringFile strings_;
  RecordFile records_;
  std::string name_;
};

}  // namespace sitedb
