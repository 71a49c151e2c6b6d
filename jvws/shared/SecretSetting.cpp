#include "SecretSetting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "AsciiCase.h"
#include "AtomicFile.h"
#include "DataRoot.h"
#include "DeskStrings.h"
#include "RegistryStore.h"
#include "ScopedFd.h"

namespace jv {

std::optional<SecretSetting> SecretSetting::Find(const std::string& section,
                                                 const std::string& name) {
  if (equalsIgnoringAsciiCase(section, DeskString(IDS_GENERAL_SECTION)) &&
      equalsIgnoringAsciiCase(name, DeskString(IDS_AOL_PASSWORD))) {
    return SecretSetting(DeskString(IDS_AOL_PASSWORD));
  }
  return std::nullopt;
}

std::filesystem::path SecretSetting::File() const {
  return dataRoot() / "secrets" / fileName_;
}

long SecretSetting::Read(std::string* out) const {
  ScopedFd fd(::open(File().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd) return errno == ENOENT ? REG_NOT_FOUND : REG_ACCESS_DENIED;
  std::string text;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return REG_STORE_FAILED;
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  *out = std::move(text);
  return REG_OK;
}

long SecretSetting::Write(const std::string& text) const {
  const std::filesystem::path file = File();
  const std::filesystem::path folder = file.parent_path();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return REG_ACCESS_DENIED;
  ::chmod(folder.c_str(), 0700);
  // The secret goes into a file of its own that only its owner reads, whatever an older one
  // was: a link is replaced, not followed, and a file others could read is closed first.
  struct stat old;
  if (::lstat(file.c_str(), &old) == 0) {
    if (S_ISLNK(old.st_mode) ? ::unlink(file.c_str()) != 0 : ::chmod(file.c_str(), 0600) != 0) {
      return REG_ACCESS_DENIED;
    }
  }
  return WriteFileAtomically(file, text, 0600) ? REG_OK : REG_STORE_FAILED;
}

}  // namespace jv
