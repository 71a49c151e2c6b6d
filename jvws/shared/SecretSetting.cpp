#include "SecretSetting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "AsciiCase.h"
#include "DataRoot.h"
#include "DeskStrings.h"
#include "RegistryStore.h"
#include "ScopedFd.h"

namespace jv {
namespace {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    text.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

}  // namespace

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
  const std::filesystem::path temporary = file.string() + ".tmp";
  ::unlink(temporary.c_str());
  ScopedFd fd(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) return REG_ACCESS_DENIED;
  const bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  fd.reset();
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return REG_STORE_FAILED;
  }
  return REG_OK;
}

}  // namespace jv
