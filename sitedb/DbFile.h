// One open file of the database, read and written at explicit offsets (pread/pwrite), so
// several threads can read through one descriptor at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sitedb {

class DbFile {
 public:
  DbFile() = default;
  ~DbFile();
  DbFile(const DbFile&) = delete;
  DbFile& operator=(const DbFile&) = delete;

  // A new file that must not exist yet, readable and writable by its owner only.
  bool createNew(const std::string& path);
  // An existing file, for reading and writing.
  bool openExisting(const std::string& path);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  // The bytes moved; fewer than asked at the end of the file or on an error.
  size_t readAt(uint64_t offset, void* buffer, size_t length) const;
  // The bytes moved. A write that would start beyond the end of the file is refused (0):
  // the formats only ever rewrite what is there or append at the end.
  size_t writeAt(uint64_t offset, const void* buffer, size_t length) const;

  std::optional<uint64_t> size() const;
  // The offset at which a new unit is appended: the end of the file, which must lie on the
  // grid of `unit`-byte units that follow the `start`-byte header. Empty when it does not
  // (a damaged file), when the size cannot be read, or past the formats' 32-bit offsets.
  std::optional<uint32_t> appendOffset(uint32_t start, uint32_t unit) const;

 private:
  int fd_ = -1;
};

}  // namespace sitedb
