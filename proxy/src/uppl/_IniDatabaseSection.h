// One section of the INI database: its name and its keys in ascending byte order.
#pragma once

#include <iosfwd>

#include "LiteString.h"
#include "Skiplist.h"
#include "UpqExport.h"

struct _IniDatabaseEntry {
  LiteString value;
  LiteString key;
};

class UPQ_EXPORT _IniDatabaseSection {
 public:
  using Entries = Skiplist<_IniDatabaseEntry, const char*>;

  explicit _IniDatabaseSection(const char* name = nullptr);
  _IniDatabaseSection(const _IniDatabaseSection&) = delete;
  _IniDatabaseSection& operator=(const _IniDatabaseSection&) = delete;

  const LiteString& name() const { return name_; }

  // Replaces the key's value or adds the key; returns 1.
  int setValue(const char* key, const char* value);
  // Empty when the key is missing.
  LiteString getValue(const char* key) const;
  int exists(const char* key) const;
  // Writes the key lines ("key = value", escaped, CR LF); returns 1.
  int store(std::ostream& out) const;

  Entries& entries() { return entries_; }

 private:
  LiteString name_;
  Entries entries_;
};
