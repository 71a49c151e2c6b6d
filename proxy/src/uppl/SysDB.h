// SysDB: the framework's registry store, rooted at its product key
// "Software\Corvex\UPMIQ\2.0" or at a named key below it, in the current user's or the local
// machine's hive.
//
// Subkey arguments are relative to the store's key (null or empty: the key itself). Failures
// are results, never exceptions: -1 when the key does not open, otherwise the store's Win32
// error number (0 success). Texts and data handed back are malloc() copies the caller frees
// with free(). Writing never creates a missing key: callers createKey() first. Objects hold no
// lock and open their key per operation, so different objects may serve different threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UpqExport.h"

namespace jv {
enum class Hive;
}

class UPQ_EXPORT SysDB {
 public:
  enum SYSMODE { CURRENT_USER = 0, LOCAL_MACHINE = 1 };

  // Both create the store's key when it is missing.
  explicit SysDB(SYSMODE mode = CURRENT_USER);
  explicit SysDB(const char* name, SYSMODE mode = CURRENT_USER);

  // The store's name (for example "Tasks"), or null for the product key itself.
  const char* getBaseKey() const;
  int keyExists(const char* subkey) const;
  int valueExists(const char* subkey, const char* value) const;
  int valueExists(const char* value) const { return valueExists(nullptr, value); }

  // A REG_DWORD read as a signed 32-bit number; 0 when missing or of another type.
  long getLong(const char* subkey, const char* value) const;
  long getLong(const char* value) const { return getLong(nullptr, value); }
  // A REG_SZ value; null when missing or of another type.
  char* getString(const char* subkey, const char* value) const;
  char* getString(const char* value) const { return getString(nullptr, value); }
  // The data of a value of any type and its byte count; null when missing.
  void* getBinary(const char* subkey, const char* value, unsigned long* size) const;
  void* getBinary(const char* value, unsigned long* size) const {
    return getBinary(nullptr, value, size);
  }

  long setLong(const char* subkey, const char* value, long data);
  long setLong(const char* value, long data) { return setLong(nullptr, value, data); }
  // REG_SZ, the text's bytes without a terminating NUL.
  long setString(const char* subkey, const char* value, const char* data);
  long setString(const char* value, const char* data) { return setString(nullptr, value, data); }
  long setBinary(const char* subkey, const char* value, const void* data, unsigned long size);
  long setBinary(const char* value, const void* data, unsigned long size) {
    return setBinary(nullptr, value, data, size);
  }
  long deleteValue(const char* subkey, const char* value);

  // Deletes a key without subkeys below the key.
  long deleteKey(const char* subkey, const char* key);
  long deleteKey(const char* key) { return deleteKey(nullptr, key); }
  long createKey(const char* subkey, const char* key);
  long createKey(const char* key) { return createKey(nullptr, key); }

 private:
  friend class SysDBKeyIterator;
  friend class SysDBValueIterator;

  // The names of the key's subkeys or values, in the store's order; the store's result.
  long subkeyNames(const char* subkey, std::vector<std::string>& names) const;
  long valueNames(const char* subkey, std::vector<std::string>& names) const;
  // The type of a value, or -1 when it is missing.
  long valueType(const char* subkey, const std::string& value) const;

  jv::Hive hive() const;
  std::string pathOf(const char* subkey) const;
  long setValue(const char* subkey, const char* value, uint32_t type, const void* data,
                unsigned long size);
  // -1 when the key does not open, else what write() returns.
  template <typename Write>
  long onExistingKey(const char* subkey, Write write);

  std::string basePath_;
  std::string name_;
  bool named_;
  bool localMachine_;
};
