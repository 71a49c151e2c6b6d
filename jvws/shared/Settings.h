// One call per setting: each makes a CRegistrySettings, does one read or write and returns its
// Win32 error code (0 on success). Callers pass section and value names from the string table.
#pragma once

#include <cstdint>
#include <string>

#include "JvwsSharedExport.h"

namespace jv {

JVWSSHARED_EXPORT long ReadSettingString(const std::string& section, const std::string& name,
                                         std::string* out, const std::string& def);
JVWSSHARED_EXPORT long ReadSettingInt(const std::string& section, const std::string& name, int* out,
                                      int def);
JVWSSHARED_EXPORT long ReadSettingDword(const std::string& section, const std::string& name,
                                        uint32_t* out, uint32_t def);
JVWSSHARED_EXPORT long WriteSettingString(const std::string& section, const std::string& name,
                                          const std::string& text);
JVWSSHARED_EXPORT long WriteSettingInt(const std::string& section, const std::string& name,
                                       int value);
JVWSSHARED_EXPORT long WriteSettingDword(const std::string& section, const std::string& name,
                                         uint32_t value);

}  // namespace jv
