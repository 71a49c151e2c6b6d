#include "DataRoot.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "ProductSettings.h"

namespace jv {
std::filesystem::path dataRoot() {
  if (const char* root = std::getenv("JOYVALE_ROOT"); root && *root) {
    return std::filesystem::absolute(root);
  }
  const char* home = std::getenv("HOME");
  std::filesystem::path base = (home && *home) ? home : "/tmp";
  return base / ".local/share/joyvale";
}

std::filesystem::path installPath() {
  if (std::optional<std::string> setting = InstallPathSetting()) return *setting;
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : program.parent_path() / "";
}

std::filesystem::path registryPath() {
  return dataRoot() / "registry.db";
}

std::filesystem::path runFolder() {
  std::filesystem::path run = dataRoot() / "run";
  std::error_code ec;
  std::filesystem::create_directories(run, ec);
  // Named objects and sockets of this root are private to its user.
  ::chmod(run.c_str(), 0700);
  return run;
}

}  // namespace jv
