/*
 * Reads the product's settings from the local-machine hive of the registry store. Names are looked
 * up by number and joined into a key path for one shared query; its raw bytes are cut at the first
 * NUL, then checked as a path or parsed as a number. Nothing is cached here, so each call queries
 * the store again.
 */
#include "ProductSettings.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "RegistryStore.h"
#include "StringTable.h"

namespace jv {
namespace {

// The desk program's numbers for the names read here.
enum : uint32_t {
  kIdProduct = 57344,
  kIdSoftware = 59152,
  kIdMaker = 59153,
  kIdGeneralSection = 59208,
  kIdInstallPath = 59241,
  kIdScaleDisplay = 59307,
};
const StringEntry kStrings[] = {
    {kIdProduct, "Joyvale"},
    {kIdSoftware, "Software"},
    {kIdMaker, "Quorly"},
    {kIdGeneralSection, "Paramètres généraux"},
    {kIdInstallPath, "Install Path"},
    {kIdScaleDisplay, "ScaleDisplay"},
};
JV_STRING_TABLE("ProductSettings", kStrings);

// The longest install path the system reads, its NUL counted.
constexpr size_t kInstallPathCapacity = 260;

std::string text(uint32_t id) {
  if (std::optional<std::string> found = StringTable::lookup(id)) return *found;
  return StringTable::lookupIn("ProductSettings", id).value_or(std::string());
}

}  // namespace

std::string ProductKeyPath(const std::string& section) {
  std::string path = text(kIdSoftware) + "\\" + text(kIdMaker) + "\\" + text(kIdProduct);
  if (!section.empty()) path += "\\" + section;
  return path;
}

long QueryProductValue(const std::string& section, const std::string& name, std::string* bytes) {
  RegValue value;
  const long rc = RegistryStore::forDataRoot().queryValue(Hive::LocalMachine,
                                                          ProductKeyPath(section), name, value);
  // On failure the caller's string keeps what it held.
  if (rc == REG_OK) bytes->assign(value.data.begin(), value.data.end());
  return rc;
}

std::string SettingText(const std::string& bytes) {
  // Without a NUL, find() gives npos and substr() keeps all the bytes.
  return bytes.substr(0, bytes.find('\0'));
}

// atoi without its undefined overflow.
int SettingInt(const std::string& text) {
  // strtoll saturates on overflow, so "99999999999999999999" still ends up as INT_MAX.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::optional<std::string> InstallPathSetting() {
  std::string bytes;
  // The limit applies to the raw bytes, before the cut at the NUL: 260 pass, 261 are refused
  // however short the text.
  if (QueryProductValue("", text(kIdInstallPath), &bytes) != REG_OK ||
      bytes.size() > kInstallPathCapacity) {
    return std::nullopt;
  }
  std::string path = SettingText(bytes);
  if (path.empty() || path.front() != '/') return std::nullopt;
  if (path.back() != '/') path += '/';
  return path;
}

bool ScaleDisplaySetting() {
  std::string bytes;
  // A failed query counts as on; a stored "0", or text that begins with no number, counts as off.
  return QueryProductValue(text(kIdGeneralSection), text(kIdScaleDisplay), &bytes) != REG_OK ||
         SettingInt(SettingText(bytes)) != 0;
}

}  // namespace jv
