/*
 * Forwards each call to a CRegistrySettings that lives for that one statement, so no value is
 * cached here between calls.
 */
#include "Settings.h"

#include "CRegistrySettings.h"

namespace jv {

long ReadSettingString(const std::string& section, const std::string& name, std::string* out,
                       const std::string& def) {
  return CRegistrySettings().ReadString(section, name, out, def);
}

long ReadSettingInt(const std::string& section, const std::string& name, int* out, int def) {
  return CRegistrySettings().ReadInt(section, name, out, def);
}

// Unsigned values have their own pair of calls because an int cannot hold the upper half of their
// range: 4000000000 fits uint32_t but not int.
long ReadSettingDword(const std::string& section, const std::string& name, uint32_t* out,
                      uint32_t def) {
  return CRegistrySettings().ReadDword(section, name, out, def);
}

long WriteSettingString(const std::string& section, const std::string& name,
                        const std::string& text) {
  return CRegistrySettings().WriteString(section, name, text);
}

long WriteSettingInt(const std::string& section, const std::string& name, int value) {
  return CRegistrySettings().WriteInt(section, name, value);
}

long WriteSettingDword(const std::string& section, const std::string& name, uint32_t value) {
  return CRegistrySettings().WriteDword(section, name, value);
}

}  // namespace jv
