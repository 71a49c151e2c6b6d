/*
 * Reads and writes settings in private-profile files, with a few basic calls reaching the profile
 * functions and the rest choosing a file and section for them. A child's own values and its
 * accessories' values share one file under different sections, while each desk item has a file of
 * its own. Nothing is cached here: the path and section are worked out again on each call.
 */
#include "IniSettings.h"

#include "DeskStrings.h"
#include "PrivateProfile.h"
#include "Settings.h"
#include "SettingsFolders.h"

namespace jv {
namespace {

std::string KidIniFile(const std::string& childFolder) {
  // Reads and writes for a child and its accessories take their path from here, which keeps them
  // on the same file.
  return GetKidIniPath(childFolder, true);
}

// The accessory's library path, empty when the value is missing.
std::string AccessorySection(int accessory) {
  std::string library;
  // Indexes count from 0 but the setting's values from 1, so accessory 0 is looked up under the
  // name ending in 1.
  ReadSettingString(DeskString(IDS_ACCESSORIES_SECTION),
                    DeskString(IDS_ACCESSORY) + std::to_string(accessory + 1), &library, "");
  return library;
}

// The name becomes the file name unchanged, so it has to come without the extension.
std::string ItemIniFile(const std::string& itemName) {
  return GetBaseListFolder() + "/" + itemName + ".ini";
}

}  // namespace

bool WriteIniString(const std::string& section, const std::string& key, const std::string& text,
                    const std::string& file) {
  // The file comes last in this interface but first in the profile functions; as all four are
  // strings, a mix-up would still compile.
  return writeProfileString(file, section, key, text);
}

void ReadIniString(const std::string& section, const std::string& key, std::string* out,
                   const std::string& def, const std::string& file) {
  *out = profileString(file, section, key, def);
}

bool WriteIniInt(const std::string& section, const std::string& key, int value,
                 const std::string& file) {
  // Numbers are stored as decimal text, so -5 is written as "-5".
  return WriteIniString(section, key, std::to_string(value), file);
}

// The value goes both to `out` and to the caller, and `out` must point to an int even when only
// the return value is used.
int ReadIniInt(const std::string& section, const std::string& key, int* out, int def,
               const std::string& file) {
  *out = profileInt(file, section, key, def);
  return *out;
}

void ReadKidIniString(const std::string& childFolder, uint32_t keyId, std::string* out,
                      const std::string& def) {
  // Keys of a child's own values are string numbers turned into text here, whereas the accessory
  // and item calls take the key text itself.
  ReadIniString(GetKidIniSection(), DeskString(keyId), out, def, KidIniFile(childFolder));
}

int ReadKidIniInt(const std::string& childFolder, uint32_t keyId, int* out, int def) {
  return ReadIniInt(GetKidIniSection(), DeskString(keyId), out, def, KidIniFile(childFolder));
}

bool WriteKidIniString(const std::string& childFolder, uint32_t keyId, const std::string& text) {
  return WriteIniString(GetKidIniSection(), DeskString(keyId), text, KidIniFile(childFolder));
}

bool WriteKidIniInt(const std::string& childFolder, uint32_t keyId, int value) {
  return WriteIniInt(GetKidIniSection(), DeskString(keyId), value, KidIniFile(childFolder));
}

int ReadAccessoryIniInt(const std::string& childFolder, int accessory, const std::string& key,
                        int* out, int def) {
  // This takes two lookups: the settings give the library path, then the child's file is read
  // under that section. Values therefore belong to the library and follow it when it moves to
  // another index.
  return ReadIniInt(AccessorySection(accessory), key, out, def, KidIniFile(childFolder));
}

void ReadAccessoryIniString(const std::string& childFolder, int accessory, const std::string& key,
                            std::string* out, const std::string& def) {
  ReadIniString(AccessorySection(accessory), key, out, def, KidIniFile(childFolder));
}

bool WriteAccessoryIniInt(const std::string& childFolder, int accessory, const std::string& key,
                          int value) {
  // Section and file must be chosen just as in ReadAccessoryIniInt, or a saved value would not be
  // found again.
  return WriteIniInt(AccessorySection(accessory), key, value, KidIniFile(childFolder));
}

bool WriteAccessoryIniString(const std::string& childFolder, int accessory, const std::string& key,
                             const std::string& text) {
  return WriteIniString(AccessorySection(accessory), key, text, KidIniFile(childFolder));
}

void ReadItemIniString(const std::string& itemName, const std::string& key, std::string* out,
                       const std::string& def) {
  // The section is the same in each item's file, so the item name selects the file only.
  ReadIniString(DeskString(IDS_PRODUCT_NAME), key, out, def, ItemIniFile(itemName));
}

int ReadItemIniInt(const std::string& itemName, const std::string& key, int* out, int def) {
  return ReadIniInt(DeskString(IDS_PRODUCT_NAME), key, out, def, ItemIniFile(itemName));
}

bool WriteItemIniString(const std::string& itemName, const std::string& key,
                        const std::string& text) {
  return WriteIniString(DeskString(IDS_PRODUCT_NAME), key, text, ItemIniFile(itemName));
}

bool WriteItemIniInt(const std::string& itemName, const std::string& key, int value) {
  return WriteIniInt(DeskString(IDS_PRODUCT_NAME), key, value, ItemIniFile(itemName));
}

}  // namespace jv
