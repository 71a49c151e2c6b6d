// The desk program's settings in the registry store, under the product key
// HKEY_LOCAL_MACHINE\Software\Quorly\Joyvale with one subkey per settings section.
//
// Each operation opens (creating) the section's key (ProductSettings.h gives its path and how
// values read), does one read or write and closes the
// key again, and returns the Win32 error code of the first step that failed (0 on success).
// A read copies the value's raw bytes whatever type is stored, and takes the default on any
// failure. Integers are kept as decimal text, except the few values kept as DWORDs.
//
// The online-service password ("AOLPassword" of the general settings) is a secret that
// another program needs back, so it never goes into the store: it lives in a file that only
// its owner can read (SecretSettingFile).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "JvwsSharedExport.h"

namespace jv {

class JVWSSHARED_EXPORT CRegistrySettings {
 public:
  CRegistrySettings() = default;
  ~CRegistrySettings() { Close(); }
  CRegistrySettings(const CRegistrySettings&) = delete;
  CRegistrySettings& operator=(const CRegistrySettings&) = delete;

  // Creates or opens the key of `section` (the product key itself for an empty section);
  // nothing when a key is already open.
  long Open(const std::string& section);
  void Close();

  // The whole text, up to its first NUL, however long it is.
  long ReadString(const std::string& section, const std::string& name, std::string* out,
                  const std::string& def);
  // The leading decimal number of the text (0 when the text does not begin with one).
  long ReadInt(const std::string& section, const std::string& name, int* out, int def);
  // A value of at most 4 bytes, little-endian; a longer one fails.
  long ReadDword(const std::string& section, const std::string& name, uint32_t* out, uint32_t def);

  // Texts are stored as REG_SZ with their terminating NUL.
  long WriteString(const std::string& section, const std::string& name, const std::string& text);
  long WriteInt(const std::string& section, const std::string& name, int value);
  long WriteDword(const std::string& section, const std::string& name, uint32_t value);

 private:
  long Query(const std::string& section, const std::string& name, std::string* bytes);

  std::optional<std::string> key_;  // the open key's path
};

}  // namespace jv
