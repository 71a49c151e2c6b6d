// CRegistryKey: holds one open key of the registry store and lets it go when another key
// replaces it or the holder is destroyed. The browser keeps its settings through it; the
// filter plug-in and the IPC helper use it too.
//
// The store has no handles, access rights, classes or security descriptors: a key is its hive
// and path, and holding it means it existed when it was opened. Every operation returns the
// store's Win32 error number (0 on success).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "RegistryStore.h"

namespace jv {

// What Create found, numbered as on Windows.
enum RegDisposition : uint32_t {
  REG_CREATED_NEW_KEY = 1,
  REG_OPENED_EXISTING_KEY = 2,
};

class CRegistryKey {
 public:
  // ERROR_INVALID_HANDLE: a value operation while no key is held.
  static constexpr long kNoKeyHeld = 6;

  CRegistryKey() = default;
  ~CRegistryKey() { Close(); }
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  // Forgets the held key; 0 also when none was held.
  long Close();
  // Creates the key (and its missing parents) or opens it when it exists. On success the key
  // is held in place of the one before; on failure the key held before stays.
  long Create(Hive parent, const std::string& subKey, RegDisposition* disposition = nullptr);
  // Opens an existing key, with the same rule for the key held before.
  long Open(Hive parent, const std::string& subKey);
  bool IsOpen() const { return key_.has_value(); }

  // A value of at most 4 bytes, of any type, read little-endian (a shorter one is extended
  // with zeros); a longer one gives REG_MORE_DATA and leaves `value` alone.
  long QueryDWordValue(uint32_t* value, const char* name);
  // Copies the named value (null: the key's default value) into `buffer`, which holds
  // `*length` bytes, and sets `*length` to the bytes the value takes. A value that does not
  // end in NUL is given one, so the caller always gets a terminated text. When the buffer is
  // too small nothing is copied and REG_MORE_DATA tells the length needed; a null buffer only
  // asks for that length.
  long QueryStringValue(char* buffer, const char* name, uint32_t* length);
  // Writes the 4 bytes of `value`, little-endian: as REG_DWORD when `type` is REG_DWORD,
  // else as REG_BINARY.
  long SetDWordValue(uint32_t value, const char* name, uint32_t type);

 private:
  struct Key {
    Hive hive;
    std::string path;
  };

  std::optional<Key> key_;
};

}  // namespace jv
