// SysDBValueIterator: the value names of a SysDB's key or of a subkey, as they were when the
// iterator opened it (or was reset).
#pragma once

#include <string>
#include <vector>

#include "SysDB.h"
#include "UpqExport.h"

class UPQ_EXPORT SysDBValueIterator {
 public:
  SysDBValueIterator(const SysDB& store, const char* subkey);
  // The key of a store of that name in the current user's hive.
  explicit SysDBValueIterator(const char* name);

  // The next value name as a malloc() copy the caller frees and its type, or null at the end.
  char* next(unsigned long* type);
  // Starts again from the first value, opening the key anew.
  void reset();

 private:
  SysDB store_;
  std::string subkey_;
  std::vector<std::string> names_;
  size_t next_ = 0;
};
