// One open file of the database, read and written at explicit offsets, so several threads
// can read through one descriptor at once.
//
// A file that is read often (the open database's files, a user file held for lookups) is
// also mapped for reading: a read below the file's known length is then a copy from the
// mapping, without a system call. Writes always go through the descriptor, which the mapping
// sees at once. The known length is the one read when the file opened or was last refreshed,
// raised by this process's own writes; the formats only ever append, so it stays true unless
// the file is cut short from outside. Such damage is noticed by the folder's watch (FileCheck)
// a moment later, or by the first read of the mapping that meets a page past the new end:
// MappingGuard turns that fault into a mark on the mapping, and the read goes through the
// descriptor instead, which never faults. (A cut inside the mapping's last page reads as zeros
// until it is noticed.)
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "MappingGuard.h"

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
  // True when the file is at least `end` bytes long; asks the system only when the known
  // length does not show it.
  bool holds(uint64_t end) const;
  // Reads the file's length afresh, which replaces the known one (a shorter file is read
  // through the descriptor only): true when the file got shorter.
  bool refresh() const;
  // Whether the path the file was opened by still names it: false once it was removed or
  // replaced by another file.
  bool stillNamed() const;
  // The offset at which a new unit is appended: the end of the file, which must lie on the
  // grid of `unit`-byte units that follow the `start`-byte header. Empty when it does not
  // (a damaged file), when the size cannot be read, or past the formats' 32-bit offsets.
  std::optional<uint32_t> appendOffset(uint32_t start, uint32_t unit) const;

 private:
  struct Mapping {
    const char* base;
    uint64_t length;  // may reach past the end of the file
    MappingGuard::Region* region;
  };

  bool opened(int fd, const std::string& path);
  // A mapping that covers [0, end), made once the file has been read often; null otherwise.
  // A mapping found cut is not used again: the length is read afresh and another is made.
  const Mapping* mappingFor(uint64_t end) const;
  void extendLength(uint64_t end) const;

  int fd_ = -1;
  std::string path_;
  uint64_t device_ = 0;
  uint64_t inode_ = 0;
  mutable std::atomic<uint64_t> length_{0};  // the known length: the mapping is read below it
  mutable std::atomic<uint32_t> reads_{0};
  mutable std::atomic<const Mapping*> mapping_{nullptr};
  // Every mapping made stays until the file closes: a reader may still copy from an older
  // one while another thread maps a longer one.
  mutable std::mutex mappingMutex_;
  mutable std::vector<std::unique_ptr<Mapping>> mappings_;
};

}  // namespace sitedb
