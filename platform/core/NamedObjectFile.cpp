#include "NamedObjectFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>

#include <cerrno>
#include <system_error>

#include "RunPath.h"

namespace jv {
namespace {

[[noreturn]] void fail(const std::filesystem::path& path) {
  throw std::system_error(errno, std::system_category(), path.string());
}

int flockRetrying(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// Whether this descriptor is the only holder: an exclusive lock is free to take.
bool takeAlone(int fd, const std::filesystem::path& path) {
  if (flockRetrying(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) fail(path);
  return false;
}

// The lock that orders the opening and closing of the named objects of one data root. Held
// for a few system calls at a time; released by the kernel when its holder dies.
class NamesLock {
 public:
  explicit NamesLock(const std::filesystem::path& runDir)
      : fd_(::open((runDir / "names.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_) flockRetrying(fd_.get(), LOCK_EX);
  }

 private:
  ScopedFd fd_;
};

}  // namespace

std::unique_ptr<NamedObjectFile> NamedObjectFile::open(std::string_view name,
                                                       std::string_view suffix,
                                                       NamedObjectMode mode, const Hook& create,
                                                       Hook lastClose) {
  std::filesystem::path path = runPath({}, name);
  path += suffix;
  NamesLock lock(path.parent_path());
  ScopedFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) fail(path);
  bool alone = takeAlone(fd.get(), path);
  if (alone ? mode == NamedObjectMode::OpenOnly : mode == NamedObjectMode::CreateOnly) {
    return nullptr;
  }
  if (alone) create(fd.get());
  // Under the names lock nobody can slip in while an exclusive hold turns shared.
  if (flockRetrying(fd.get(), LOCK_SH | LOCK_NB) != 0) fail(path);
  return std::unique_ptr<NamedObjectFile>(
      new NamedObjectFile(std::move(fd), std::move(path), alone, std::move(lastClose)));
}

NamedObjectFile::NamedObjectFile(ScopedFd fd, std::filesystem::path path, bool created,
                                 Hook lastClose)
    : fd_(std::move(fd)),
      path_(std::move(path)),
      created_(created),
      lastClose_(std::move(lastClose)) {}

void* NamedObjectFile::mapShared(size_t size) const {
  std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  ScopedFd own(::open(self.c_str(), O_RDWR | O_CLOEXEC));
  if (!own) fail(path_);
  void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, own.get(), 0);
  if (data == MAP_FAILED) fail(path_);
  return data;
}

NamedObjectFile::~NamedObjectFile() {
  NamesLock lock(path_.parent_path());
  if (lastClose_ && flockRetrying(fd_.get(), LOCK_EX | LOCK_NB) == 0) lastClose_(fd_.get());
  fd_.reset();  // still under the names lock, so no opener sees a holder that is leaving
}

}  // namespace jv
