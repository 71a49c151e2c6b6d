#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace jv {

namespace {

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t wrote = ::write(fd, data.data(), data.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

// Unique per process and call, so writers that hold no lock never share a temporary file.
std::string temporaryName(const std::string& target) {
  static std::atomic<unsigned> serial{0};
  return target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         mode_t mode) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::canonical(file, ec);
  std::string target = ec ? file.string() : resolved.string();

  struct stat old;
  bool existed = ::stat(target.c_str(), &old) == 0;
  std::string temp = temporaryName(target);
  ScopedFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!fd) return false;
  bool ok = (!existed || ::fchmod(fd.get(), old.st_mode & 07777) == 0) &&
            writeAll(fd.get(), data) && ::fsync(fd.get()) == 0;
  int saved = errno;
  ok = ::close(fd.release()) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    if (ok) saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
  }
  std::string folder = std::filesystem::path(target).parent_path().string();
  ScopedFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) ::fsync(dir.get());
  return true;
}

AtomicFileLock::AtomicFileLock(const std::filesystem::path& file)
    : fd_(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  if (!fd_) return;
  int rc;
  do {
    rc = ::flock(fd_.get(), LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  held_ = rc == 0;
}

}  // namespace jv
