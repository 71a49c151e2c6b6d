/*
 * Keeps one INI section's values under their keys in a skip list and writes them out as escaped
 * lines. Lookup, insertion and output share the order set by one comparison function.
 */
#include "_IniDatabaseSection.h"

#include <cstring>
#include <ostream>

#include "IniEscape.h"

namespace {

int compareKey(const char* key, const _IniDatabaseEntry* entry) {
  // Negative when the entry sorts before the key. Case counts, so "Port" and "port" are two keys.
  return std::strcmp(entry->key.getStr(), key);
}

}  // namespace

_IniDatabaseSection::_IniDatabaseSection(const char* name) : name_(name), entries_(compareKey) {}

int _IniDatabaseSection::setValue(const char* key, const char* value) {
  if (_IniDatabaseEntry* entry = entries_.find(key)) {
    // The key stays untouched, so the entry keeps its place in the order.
    entry->value = value;
  } else {
    auto* added = new _IniDatabaseEntry{LiteString(value), LiteString(key)};
    // Inserted under the entry's own copy of the key, not the caller's buffer.
    entries_.insert(added, added->key.getStr());
  }
  return 1;
}

LiteString _IniDatabaseSection::getValue(const char* key) const {
  const _IniDatabaseEntry* entry = entries_.find(key);
  return entry ? entry->value : LiteString();
}

int _IniDatabaseSection::exists(const char* key) const {
  return entries_.find(key) != nullptr;
}

int _IniDatabaseSection::store(std::ostream& out) const {
  Entries::Iterator it(entries_);
  for (const _IniDatabaseEntry* entry = it.first(); entry; entry = it.next()) {
    out << IniEscape(entry->key.getStr()) << " = " << IniEscape(entry->value.getStr()) << "\r\n";
  }
  return 1;
}
