// The registry: a store of keys and typed values on SQLite, with the semantics the desk and
// the proxy framework expect of the Windows registry.
//
// Key paths are '\'-separated, compared ignoring ASCII case, and keep the case they were
// created with. Values keep their raw bytes and type. Subkeys and values enumerate in
// case-insensitive order. Every write is one transaction; several processes may use one
// file at once. Results are Win32 error numbers so callers that hand back "the error code"
// stay true.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jv {

enum class Hive { LocalMachine, CurrentUser };

// Value types, numbered as on Windows.
enum RegType : uint32_t {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_MULTI_SZ = 7,
};

// Win32 error numbers returned by the store.
enum RegError : long {
  REG_OK = 0,                   // ERROR_SUCCESS
  REG_NOT_FOUND = 2,            // ERROR_FILE_NOT_FOUND
  REG_ACCESS_DENIED = 5,        // ERROR_ACCESS_DENIED
  REG_INVALID_PARAMETER = 87,   // ERROR_INVALID_PARAMETER
  REG_MORE_DATA = 234,          // ERROR_MORE_DATA
  REG_NO_MORE_ITEMS = 259,      // ERROR_NO_MORE_ITEMS
  REG_KEY_HAS_CHILDREN = 1020,  // ERROR_KEY_HAS_CHILDREN
  REG_STORE_FAILED = 1009,      // ERROR_BADDB: the file could not be read or written
};

struct RegValue {
  RegType type = REG_NONE;
  std::vector<uint8_t> data;
};

class RegistryStore {
 public:
  // Opens (creating when missing) the store at `file`. Null on failure.
  static std::unique_ptr<RegistryStore> open(const std::string& file);
  // The store of the current data root (registryPath()), opened once per process and
  // reopened when JOYVALE_ROOT changes. Never null; on failure every call answers
  // REG_STORE_FAILED.
  static RegistryStore& forDataRoot();

  virtual ~RegistryStore() = default;

  // Creates the key and every missing parent. `created` tells whether it was new.
  virtual long createKey(Hive hive, const std::string& path, bool* created = nullptr) = 0;
  // REG_OK when the key exists, REG_NOT_FOUND when not.
  virtual long openKey(Hive hive, const std::string& path) = 0;
  // Deletes a key without subkeys (REG_KEY_HAS_CHILDREN otherwise) and its values.
  virtual long deleteKey(Hive hive, const std::string& path) = 0;
  // Deletes a key with all its subkeys and values.
  virtual long deleteTree(Hive hive, const std::string& path) = 0;

  // Writes a value, creating the key when missing. The empty name is the default value.
  virtual long setValue(Hive hive, const std::string& path, const std::string& name, RegType type,
                        const std::vector<uint8_t>& data) = 0;
  virtual long queryValue(Hive hive, const std::string& path, const std::string& name,
                          RegValue& out) = 0;
  virtual long deleteValue(Hive hive, const std::string& path, const std::string& name) = 0;

  // Names of the key's direct subkeys / values, in case-insensitive order, stored case kept.
  virtual long enumSubkeys(Hive hive, const std::string& path, std::vector<std::string>& names) = 0;
  virtual long enumValues(Hive hive, const std::string& path, std::vector<std::string>& names) = 0;

  // Typed conveniences over setValue/queryValue. Strings are stored NUL-terminated UTF-8 as
  // REG_SZ; a query of a string accepts REG_SZ and REG_EXPAND_SZ (not expanded), a query of
  // a DWORD accepts a 4-byte REG_DWORD only (REG_INVALID_PARAMETER for another type).
  long setString(Hive hive, const std::string& path, const std::string& name,
                 const std::string& value);
  long setDword(Hive hive, const std::string& path, const std::string& name, uint32_t value);
  long queryString(Hive hive, const std::string& path, const std::string& name, std::string& value);
  long queryDword(Hive hive, const std::string& path, const std::string& name, uint32_t& value);
};

}  // namespace jv
