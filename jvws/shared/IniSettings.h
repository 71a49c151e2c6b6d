// Settings in private-profile files: a child's kid.ini (its own values in the section named
// by the product, and a section per desk accessory) and the side file of each desk item in
// the base list. Missing files and keys give the defaults; a write creates the file.
// Texts are read whole, however long they are.
#pragma once

#include <cstdint>
#include <string>

#include "JvwsSharedExport.h"

namespace jv {

JVWSSHARED_EXPORT bool WriteIniString(const std::string& section, const std::string& key,
                                      const std::string& text, const std::string& file);
JVWSSHARED_EXPORT void ReadIniString(const std::string& section, const std::string& key,
                                     std::string* out, const std::string& def,
                                     const std::string& file);
JVWSSHARED_EXPORT bool WriteIniInt(const std::string& section, const std::string& key, int value,
                                   const std::string& file);
JVWSSHARED_EXPORT int ReadIniInt(const std::string& section, const std::string& key, int* out,
                                 int def, const std::string& file);

// A child's own values; the key is the text of string `keyId`.
JVWSSHARED_EXPORT void ReadKidIniString(const std::string& childFolder, uint32_t keyId,
                                        std::string* out, const std::string& def);
JVWSSHARED_EXPORT int ReadKidIniInt(const std::string& childFolder, uint32_t keyId, int* out,
                                    int def);
JVWSSHARED_EXPORT bool WriteKidIniString(const std::string& childFolder, uint32_t keyId,
                                         const std::string& text);
JVWSSHARED_EXPORT bool WriteKidIniInt(const std::string& childFolder, uint32_t keyId, int value);

// A desk accessory's values in a child's kid.ini: the section is the accessory's library
// path, value "Accessory<index + 1>" of the settings section "Accessories".
JVWSSHARED_EXPORT int ReadAccessoryIniInt(const std::string& childFolder, int accessory,
                                          const std::string& key, int* out, int def);
JVWSSHARED_EXPORT void ReadAccessoryIniString(const std::string& childFolder, int accessory,
                                              const std::string& key, std::string* out,
                                              const std::string& def);
JVWSSHARED_EXPORT bool WriteAccessoryIniInt(const std::string& childFolder, int accessory,
                                            const std::string& key, int value);
JVWSSHARED_EXPORT bool WriteAccessoryIniString(const std::string& childFolder, int accessory,
                                               const std::string& key, const std::string& text);

// A desk item's side file: <base list folder>/<item name>.ini, section the product name.
JVWSSHARED_EXPORT void ReadItemIniString(const std::string& itemName, const std::string& key,
                                         std::string* out, const std::string& def);
JVWSSHARED_EXPORT int ReadItemIniInt(const std::string& itemName, const std::string& key, int* out,
                                     int def);
JVWSSHARED_EXPORT bool WriteItemIniString(const std::string& itemName, const std::string& key,
                                          const std::string& text);
JVWSSHARED_EXPORT bool WriteItemIniInt(const std::string& itemName, const std::string& key,
                                       int value);

}  // namespace jv
