#include "ProductPages.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CRegistryKey.h"
#include "DataRoot.h"
#include "ErrorPage.h"

namespace ProductPages {
namespace {

constexpr const char* kProductKey = "SOFTWARE\\Quorly\\Joyvale";
constexpr const char* kInstallPathValue = "Install Path";
constexpr const char* kPageFolder = "html";
constexpr uint32_t kMaxInstallPath = 260;

// The install path the registry gives, else the data root's own.
std::string installPath() {
  jv::CRegistryKey key;
  char path[kMaxInstallPath];
  uint32_t length = sizeof path;
  if (key.Open(jv::Hive::LocalMachine, kProductKey) == 0 &&
      key.QueryStringValue(path, kInstallPathValue, &length) == 0 && path[0] != '\0')
    return path;
  return jv::installPath().string();
}

}  // namespace

std::optional<std::string> read(std::string_view name) {
  if (!ErrorPage::known(name)) return std::nullopt;
  std::ifstream in(std::filesystem::path(installPath()) / kPageFolder / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace ProductPages
