/*
 * Works out the folders everything else is kept in, and makes the data root private. Paths are
 * computed anew on each call; the one state kept is the starting umask, which PrepareDataRoot()
 * records. runFolder() goes through PrepareDataRoot(), whereas registryPath() only names a path.
 */
#include "DataRoot.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "ProductSettings.h"

namespace jv {
namespace {

std::atomic<int> startingUmask{-1};

// Group and other permissions off everything under `root`, the owner's kept (programs stay
// runnable). Links are not followed: what they point to is not the family's to change.
void TakeOthersPermissions(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::recursive_directory_iterator entries(
      root, std::filesystem::directory_options::skip_permission_denied, ec);
  for (; !ec && entries != std::filesystem::recursive_directory_iterator(); entries.increment(ec)) {
    struct stat info;
    if (::lstat(entries->path().c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
      ::chmod(entries->path().c_str(), info.st_mode & 0700);
    }
  }
}

}  // namespace

std::filesystem::path dataRoot() {
  // An empty JOYVALE_ROOT counts as unset.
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
  // Joining an empty name adds the closing slash: /a/JVC/prog gives /a/JVC/.
  return ec ? std::filesystem::path() : program.parent_path() / "";
}

std::filesystem::path registryPath() {
  return dataRoot() / "registry.db";
}

std::filesystem::path PrepareDataRoot() {
  static std::once_flag privateFiles;
  // umask() returns the old mask only by setting a new one, so a second call would record 077 as
  // the starting value.
  std::call_once(privateFiles, [] { startingUmask = int(::umask(077)); });
  const std::filesystem::path root = dataRoot();
  std::error_code ec;
  std::filesystem::create_directories(root.parent_path(), ec);
  // Success means a new, empty root that is already private, so there is nothing to tighten.
  if (::mkdir(root.c_str(), 0700) == 0) return root;
  struct stat info;
  if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || (info.st_mode & 077) == 0) {
    return root;
  }
  // The root's own mode changes last: if the walk is cut short, the root still looks open and the
  // next call starts over.
  TakeOthersPermissions(root);
  ::chmod(root.c_str(), info.st_mode & 0700);
  std::fprintf(stderr, "joyvale: the data root %s was open to other accounts: now private\n",
               root.c_str());
  return root;
}

int StartingUmask() {
  return startingUmask;
}

std::filesystem::path runFolder() {
  std::filesystem::path run = PrepareDataRoot() / "run";
  std::error_code ec;
  std::filesystem::create_directories(run, ec);
  // Named objects and sockets of this root are private to its user.
  ::chmod(run.c_str(), 0700);
  return run;
}

}  // namespace jv
