#include "LaunchPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include "CShellLinkObject.h"
#include "ProcessLauncher.h"

namespace jv::adults {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool IsProgram(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return IsExecutableFile(program);
  return !ProcessLauncher(LaunchCommand{{program}, {}}).failure().has_value();
}

}  // namespace

bool IsLaunchablePath(const std::string& path) {
  if (path.empty()) return false;
  // A shortcut first: a Desktop Entry may carry the executable bit and still is no program.
  std::string target;
  if (CShellLinkObject::ReadShortcut(path, nullptr, nullptr, &target, nullptr) == S_OK) {
    return IsProgram(target);
  }
  return IsExecutableFile(path);
}

}  // namespace jv::adults
