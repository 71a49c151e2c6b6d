/*
 * Builds a named memory block from a shared file mapping and a separate lock file that shows
 * whether the creator lives. create() sizes the file and takes the lock inside the callback it
 * hands to NamedObjectFile::open, while open() takes the file as it is. Both end in map(), which
 * reads the size from the file, so an opener need not know it.
 */
#include "SharedBlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "RunPath.h"

namespace jv {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::system_category(), what);
}

// The creator's liveness lock beside the block.
std::filesystem::path alivePath(const std::string& name) {
  std::filesystem::path path = runPath({}, name);
  return path += ".alive";
}

}  // namespace

std::unique_ptr<SharedBlock> SharedBlock::create(const std::string& name, size_t size) {
  if (size == 0) throw std::invalid_argument("empty shared block");
  std::unique_ptr<SharedBlock> block(new SharedBlock);
  block->alivePath_ = alivePath(name);
  // Sized and marked alive before any other process can open it.
  auto create = [&](int fd) {
    // Cutting to 0 first drops whatever a leftover file held, so the bytes up to `size` read as
    // zeros.
    if (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
      fail("shared block size");
    }
    block->creatorLock_.reset(
        ::open(block->alivePath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!block->creatorLock_ || ::flock(block->creatorLock_.get(), LOCK_EX | LOCK_NB) != 0) {
      fail(block->alivePath_.string());
    }
  };
  block->file_ = NamedObjectFile::open(name, ".block", NamedObjectMode::CreateOnly, create);
  if (!block->file_) return nullptr;
  block->map();
  return block;
}

std::unique_ptr<SharedBlock> SharedBlock::open(const std::string& name) {
  std::unique_ptr<SharedBlock> block(new SharedBlock);
  block->file_ = NamedObjectFile::open(name, ".block", NamedObjectMode::OpenOnly, {});
  if (!block->file_) return nullptr;
  block->alivePath_ = alivePath(name);
  block->map();
  return block;
}

void SharedBlock::map() {
  struct stat status {};
  if (::fstat(file_->fd(), &status) != 0) fail(file_->path().string());
  size_ = static_cast<size_t>(status.st_size);
  data_ = file_->mapShared(size_);
}

SharedBlock::~SharedBlock() {
  // data_ is still null when create() or open() gave up before the mapping was made.
  if (data_) ::munmap(data_, size_);
  creatorLock_.reset();  // the creator is gone before its handle is
}

// The creator's handle answers from its own lock. Others try a shared lock through a fresh
// descriptor: EWOULDBLOCK means the creator still holds it, a missing file or a granted lock means
// it does not. A granted lock goes again when `probe` closes.
bool SharedBlock::creatorAlive() const {
  if (creatorLock_) return true;
  ScopedFd probe(::open(alivePath_.c_str(), O_RDONLY | O_CLOEXEC));
  return probe && ::flock(probe.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

}  // namespace jv
