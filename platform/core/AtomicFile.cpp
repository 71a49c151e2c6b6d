#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace jv {

namespace {

// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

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

// The file that `file` stands for: its symbolic links followed, a dangling one too, so that a
// link stays a link and the file it points to is the one replaced; and the path made canonical
// so that every writer of one file takes the same lock, whatever path it was given.
std::filesystem::path resolve(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path target = file;
  for (int hops = 0; hops < kMaxLinks && std::filesystem::is_symlink(target, ec); ++hops) {
    std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  std::filesystem::path canonical = std::filesystem::weakly_canonical(target, ec);
  return ec ? target : canonical;
}

// Unique per process and call, so writers that hold no lock never share a temporary file.
std::string temporaryName(const std::string& target) {
  static std::atomic<unsigned> serial{0};
  return target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
}

// A new file in `folder` for the new bytes. Where the file system allows it the file has no
// name while it is written, so a writer that dies before its rename leaves nothing behind;
// elsewhere it is `temporary` from the start. `named` tells which.
ScopedFd openTemporary(const std::string& folder, const std::string& temporary, mode_t mode,
                       bool* named) {
  *named = false;
  ScopedFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (fd || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  *named = true;
  return ScopedFd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
}

// Gives an unnamed file the name `temporary`, for the rename.
bool nameTemporary(int fd, const std::string& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, mode_t mode) {
  const std::string target = resolve(file).string();
  std::string folder = std::filesystem::path(target).parent_path().string();
  if (folder.empty()) folder = ".";

  struct stat old;
  const bool existed = ::stat(target.c_str(), &old) == 0;
  const std::string temporary = temporaryName(target);
  bool named = false;
  ScopedFd fd = openTemporary(folder, temporary, mode, &named);
  if (!fd) return false;
  bool ok = (!existed || ::fchmod(fd.get(), old.st_mode & 07777) == 0) &&
            writeAll(fd.get(), data) && ::fsync(fd.get()) == 0;
  if (ok && !named) named = ok = nameTemporary(fd.get(), temporary);
  ok = ok && ::close(fd.release()) == 0 && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int saved = errno;
    if (named) ::unlink(temporary.c_str());
    errno = saved;
    return false;
  }
  // The rename itself reaches the disk with the folder.
  ScopedFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) ::fsync(dir.get());
  return true;
}

AtomicFileLock::AtomicFileLock(const std::filesystem::path& file)
    : fd_(::open((resolve(file).string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  if (!fd_) return;
  int rc;
  do {
    rc = ::flock(fd_.get(), LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  held_ = rc == 0;
}

}  // namespace jv
