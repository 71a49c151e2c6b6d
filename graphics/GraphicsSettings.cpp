#include "GraphicsSettings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "RegistryStore.h"
#include "StringTable.h"

namespace jv {
namespace {

// The settings' names. The desk program defines the same numbers, and its texts come first.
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
JV_STRING_TABLE("JVGRPHCS", kStrings);

std::string text(uint32_t id) {
  if (std::optional<std::string> found = StringTable::lookup(id)) return *found;
  return StringTable::lookupIn("JVGRPHCS", id).value_or(std::string());
}

std::string productKey(uint32_t section) {
  std::string key = text(kIdSoftware) + "\\" + text(kIdMaker) + "\\" + text(kIdProduct);
  if (section != 0) key += "\\" + text(section);
  return key;
}

// A value's text up to its first NUL, when it exists and fits in `capacity` bytes.
std::optional<std::string> readText(uint32_t section, uint32_t name, size_t capacity) {
  RegValue value;
  if (RegistryStore::forDataRoot().queryValue(Hive::LocalMachine, productKey(section), text(name),
                                              value) != REG_OK ||
      value.data.size() > capacity) {
    return std::nullopt;
  }
  const auto end = std::find(value.data.begin(), value.data.end(), uint8_t(0));
  return std::string(value.data.begin(), end);
}

}  // namespace

bool ScaleDisplayEnabled() {
  // Integer settings are decimal text; a text that does not begin with a number reads as 0.
  const std::optional<std::string> value = readText(kIdGeneralSection, kIdScaleDisplay, 300);
  return !value || std::atoi(value->c_str()) != 0;
}

float EffectiveScale(float requested) {
  if (!ScaleDisplayEnabled()) return 1.0f;
  return requested >= 1.0f ? requested : 1.0f;
}

QString InstallPath() {
  const std::optional<std::string> value = readText(0, kIdInstallPath, 260);
  if (!value || value->empty() || value->front() != '/') return QString();
  QString path = QString::fromStdString(*value);
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

}  // namespace jv
