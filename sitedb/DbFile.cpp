/*
 * Reads and writes one database file at explicit offsets, switching frequent reads from pread to a
 * shared memory mapping. A read uses the mapping only below the known length, and falls back to
 * the descriptor when there is no mapping or a page turned out to be cut off. Writes go through
 * the descriptor and raise the known length, which refresh() alone may lower. The const methods
 * share that length and the mappings through atomics and a mutex; opening and closing are not
 * synchronised with them.
 */
#include "DbFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace sitedb {
namespace {

// Files read only a few times (the user table, a user file opened for one change) are not
// worth a mapping.
constexpr uint32_t kReadsBeforeMapping = 32;
// Mappings grow by doubling, from this length on, so a growing file is mapped a few times.
constexpr uint64_t kFirstMappingLength = uint64_t{1} << 20;

}  // namespace

DbFile::~DbFile() {
  close();
}

bool DbFile::createNew(const std::string& path) {
  close();
  // O_EXCL makes the open fail when the path exists, so an existing file is never truncated or
  // taken over.
  return opened(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600), path);
}

bool DbFile::openExisting(const std::string& path) {
  close();
  return opened(::open(path.c_str(), O_RDWR | O_CLOEXEC), path);
}

bool DbFile::opened(int fd, const std::string& path) {
  struct stat st;
  if (fd < 0) return false;
  // fd_ is not set yet, so close() would not release this descriptor; it has to be closed here.
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  // Device and inode identify the file itself, so stillNamed() can tell when the path leads to
  // another one.
  device_ = st.st_dev;
  inode_ = st.st_ino;
  length_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void DbFile::close() {
  for (const std::unique_ptr<Mapping>& mapping : mappings_) {
    // The region leaves the guard before its addresses are unmapped, since the system may hand
    // them out again for something else. No other thread may be reading at this point.
    MappingGuard::remove(mapping->region);
    ::munmap(const_cast<char*>(mapping->base), mapping->length);
  }
  mappings_.clear();
  mapping_ = nullptr;
  reads_ = 0;
  length_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

size_t DbFile::readAt(uint64_t offset, void* buffer, size_t length) const {
  // Mappings may reach past the end of the file, so the known length, not the mapping's, decides
  // whether a copy is allowed.
  if (fd_ >= 0 && offset + length <= length_.load(std::memory_order_acquire)) {
    if (const Mapping* mapping = mappingFor(offset + length)) {
      std::memcpy(buffer, mapping->base + offset, length);
      // A page past the end read as zeros: the descriptor tells what the file holds.
      if (!MappingGuard::isCut(mapping->region)) return length;
    }
  }
  size_t done = 0;
  while (fd_ >= 0 && done < length) {
    ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, length - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the end of the file. Either way the bytes read so far are reported, so callers
    // must compare the result with the length they asked for.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t DbFile::writeAt(uint64_t offset, const void* buffer, size_t length) const {
  // An offset equal to the file's length passes, which is how an append gets through; one byte
  // further would leave a hole and is refused.
  if (fd_ < 0 || !holds(offset)) return 0;
  size_t done = 0;
  while (done < length) {
    ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + done, length - done,
                         static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Counts the bytes that arrived, so a write cut short does not raise the known length past the
  // real end.
  extendLength(offset + done);
  return done;
}

std::optional<uint64_t> DbFile::size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

bool DbFile::holds(uint64_t end) const {
  if (end <= length_.load(std::memory_order_acquire)) return true;
  std::optional<uint64_t> current = size();
  return current && end <= *current;
}

bool DbFile::refresh() const {
  // A length that cannot be read counts as none: only the descriptor is read then.
  const uint64_t current = size().value_or(0);
  // The exchange returns the previous length: 4096 known and 1024 found gives true, while a file
  // that grew gives false.
  return length_.exchange(current, std::memory_order_acq_rel) > current;
}

bool DbFile::stillNamed() const {
  struct stat st;
  return fd_ >= 0 && ::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

void DbFile::extendLength(uint64_t end) const {
  uint64_t known = length_.load(std::memory_order_relaxed);
  // A failed exchange reloads `known`, so the loop ends once this thread or another has raised the
  // length to at least `end`; it never lowers it.
  while (end > known && !length_.compare_exchange_weak(known, end)) {
  }
}

const DbFile::Mapping* DbFile::mappingFor(uint64_t end) const {
  auto covers = [end](const Mapping* mapping) {
    return mapping != nullptr && end <= mapping->length && !MappingGuard::isCut(mapping->region);
  };
  const Mapping* mapping = mapping_.load(std::memory_order_acquire);
  if (covers(mapping)) return mapping;
  // Only reads that no mapping covers are counted. The first 32 go to the descriptor and the 33rd
  // makes a mapping.
  if (reads_.fetch_add(1, std::memory_order_relaxed) < kReadsBeforeMapping) return nullptr;
  std::lock_guard<std::mutex> lock(mappingMutex_);
  mapping = mapping_.load(std::memory_order_acquire);
  // Another thread may have made a long enough mapping while this one waited for the mutex.
  if (covers(mapping)) return mapping;
  uint64_t length = kFirstMappingLength;
  if (mapping != nullptr && MappingGuard::isCut(mapping->region)) {
    // Reads stay below the file's length as it is now.
    refresh();
    if (end > length_.load(std::memory_order_acquire)) return nullptr;
  } else if (mapping != nullptr) {
    // From a mapping of 1 MiB, a read ending at 5 MiB starts at 2 MiB and doubles to 4 and then 8
    // MiB.
    length = 2 * mapping->length;
  }
  while (length < end) length *= 2;
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, 0);
  if (base == MAP_FAILED) return nullptr;
  MappingGuard::Region* region = MappingGuard::add(base, length);
  if (region == nullptr) {
    ::munmap(base, length);
    return nullptr;
  }
  mappings_.push_back(
      std::make_unique<Mapping>(Mapping{static_cast<const char*>(base), length, region}));
  // Published only after the guard knows the region, so a reader that finds the mapping can rely
  // on its faults being caught.
  mapping_.store(mappings_.back().get(), std::memory_order_release);
  return mappings_.back().get();
}

// With a 64-byte header and 32-byte units, an end of 160 is accepted because 96 is a multiple of
// 32; an end of 170 leaves 10 over and gives nothing.
std::optional<uint32_t> DbFile::appendOffset(uint32_t start, uint32_t unit) const {
  std::optional<uint64_t> end = size();
  if (!end || *end < start || (*end - start) % unit != 0) return std::nullopt;
  // The whole new unit must fit below the 32-bit limit, not just its start.
  if (*end + unit > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(*end);
}

}  // namespace sitedb
