// SysDBKeyIterator: the subkey names of a SysDB's key, as they were when the iterator opened
// it (or was reset), so keys may be deleted while walking.
#pragma once

#include <string>
#include <vector>

#include "SysDB.h"
#include "UpqExport.h"

class UPQ_EXPORT SysDBKeyIterator {
 public:
  explicit SysDBKeyIterator(const SysDB& store);
  // A store of that name in the current user's hive.
  explicit SysDBKeyIterator(const char* name);

  // The next subkey name as a malloc() copy the caller frees, or null at the end or when the
  // key did not open.
  char* next();
  // Starts again from the first subkey, opening the key anew.
  void reset();

 private:
  SysDB store_;
  std::vector<std::string> names_;
  size_t next_ = 0;
};
