// A user file held for lookups behind a SitedbUserHandle. It follows its path as the
// database's handle does (SiteDatabase): looked at again when it may have changed, opened
// again when the file was replaced, and not to be used while it is cut short or removed.
#pragma once

#include <memory>
#include <string>

#include "FileCheck.h"
#include "HandleTable.h"
#include "IndexFile.h"

namespace sitedb {

class UserFile {
 public:
  // The file `name` of the folder (which ends in '/'); null when it does not open.
  static std::shared_ptr<UserFile> open(const std::string& folder, const std::string& name);

  // The open user files of this process (SitedbUserHandle); find them with FindCurrent.
  static HandleTable<UserFile>& handles();

  UserFile(std::string folder, std::string name)
      : check_(std::move(folder)), name_(std::move(name)) {}

  IndexFile& index() { return index_; }
  FileState state();
  bool quiet() const { return check_.quiet(); }
  std::shared_ptr<UserFile> reopen() const { return open(check_.folder(), name_); }

 private:
  FileCheck check_;
  std::string name_;
  IndexFile index_;
};

}  // namespace sitedb
