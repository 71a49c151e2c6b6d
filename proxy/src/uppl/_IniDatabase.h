// _IniDatabase: the framework's settings, upmiq.ini, held in memory. The file is read once when
// the database is made and written whole on request and when it is destroyed. Sections and keys
// are case-sensitive and kept in ascending byte order.
//
// Every operation takes the one process-wide lock of the settings (IniDatabaseLock), which also
// guards the process-wide database and the file.
#pragma once

#include "List.h"
#include "LiteString.h"
#include "Skiplist.h"
#include "UpqExport.h"
#include "_IniDatabaseSection.h"

class UPQ_EXPORT _IniDatabase {
 public:
  // Keeps the name and loads the file.
  explicit _IniDatabase(const char* fileName);
  // Writes the file.
  ~_IniDatabase();
  _IniDatabase(const _IniDatabase&) = delete;
  _IniDatabase& operator=(const _IniDatabase&) = delete;

  // Sets the key, making the section when needed; with store not 0 writes the file. Returns 1.
  int setValue(const char* section, const char* key, const char* value, int store);
  int setValue(const char* section, const char* key, int value, int store);
  int setValue(const char* section, const char* key, double value, int store);

  // Empty when the section or the key is missing.
  LiteString getValue(const char* section, const char* key);
  // The reads below give the default only when the section is missing; a missing key in an
  // existing section reads as empty text (0 for numbers).
  LiteString getValue(const char* section, const char* key, const char* defaultValue);
  int getIntValue(const char* section, const char* key, int defaultValue);
  double getDoubleValue(const char* section, const char* key, double defaultValue);
  int getBooleanValue(const char* section, const char* key, int defaultValue);
  int exists(const char* section, const char* key);

  // Writes the whole file: to a temporary file beside it, renamed over it once complete, so a
  // failed write never leaves a truncated file. Returns 1; a failure is logged.
  int store();
  // Reads the file, adding to what is held. Returns 1; a missing file is logged.
  int load();

  // The section's entries, or null when there is no such section.
  _IniDatabaseSection::Entries* keys(const char* section);
  // The file's name.
  const LiteString& fileName() const { return fileName_; }
  // The section of that name (compared as the database compares), or null.
  _IniDatabaseSection* findSection(const char* name) { return section(name, false); }
  // The sections' names, in the database's order.
  List<LiteString> sectionNames() const;

 private:
  using Sections = Skiplist<_IniDatabaseSection, const char*>;

  _IniDatabaseSection* section(const char* name, bool create);

  Sections sections_;
  LiteString fileName_;
};
