#include "UserFile.h"

namespace sitedb {

std::shared_ptr<UserFile> UserFile::open(const std::string& folder, const std::string& name) {
  auto file = std::make_shared<UserFile>(folder, name);
  return file->index_.open(folder + name) ? file : nullptr;
}

HandleTable<UserFile>& UserFile::handles() {
  // Never destroyed: handles are closed by other objects' destructors at exit too.
  static HandleTable<UserFile>* table = new HandleTable<UserFile>;
  return *table;
}

FileState UserFile::state() {
  return check_.state({&index_.file()}, [this] { return index_.readable(); });
}

}  // namespace sitedb
