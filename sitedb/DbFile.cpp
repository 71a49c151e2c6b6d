#include "DbFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace sitedb {

DbFile::~DbFile() {
  close();
}

bool DbFile::createNew(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  return fd_ >= 0;
}

bool DbFile::openExisting(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  return fd_ >= 0;
}

void DbFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

size_t DbFile::readAt(uint64_t offset, void* buffer, size_t length) const {
  size_t done = 0;
  while (fd_ >= 0 && done < length) {
    ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, length - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t DbFile::writeAt(uint64_t offset, const void* buffer, size_t length) const {
  std::optional<uint64_t> end = size();
  if (!end || offset > *end) return 0;
  size_t done = 0;
  while (done < length) {
    ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + done, length - done,
                         static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

std::optional<uint64_t> DbFile::size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<uint32_t> DbFile::appendOffset(uint32_t start, uint32_t unit) const {
  std::optional<uint64_t> end = size();
  if (!end || *end < start || (*end - start) % unit != 0) return std::nullopt;
  if (*end + unit > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(*end);
}

}  // namespace sitedb
