#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ScopedFd.h"

namespace jv {

WholeFile ReadWholeFile(const std::filesystem::path& file, size_t maxBytes, std::string* bytes) {
  bytes->clear();
  // Non-blocking, so that opening a FIFO does not wait for a writer; regular files ignore it.
  ScopedFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return errno == ENOENT ? WholeFile::kMissing : WholeFile::kFailed;
  struct stat info;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return WholeFile::kFailed;
  }
  bytes->reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    if (got == 0) return WholeFile::kRead;
    // The file may grow while it is read.
    if (static_cast<size_t>(got) > maxBytes - bytes->size()) break;
    bytes->append(buffer, static_cast<size_t>(got));
  }
  bytes->clear();
  return WholeFile::kFailed;
}

}  // namespace jv
