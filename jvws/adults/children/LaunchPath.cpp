#include "LaunchPath.h"

#include "CShellLinkObject.h"
#include "ProcessLauncher.h"

namespace jv::adults {
namespace {

bool IsProgram(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return isExecutableFile(program);
  return !findInPath(program).empty();
}

}  // namespace

bool IsLaunchablePath(const std::string& path) {
  if (path.empty()) return false;
  // A shortcut first: a Desktop Entry may carry the executable bit and still is no program.
  std::string target;
  if (CShellLinkObject::ReadShortcut(path, nullptr, nullptr, &target, nullptr) == S_OK) {
    return IsProgram(target);
  }
  return isExecutableFile(path);
}

}  // namespace jv::adults
