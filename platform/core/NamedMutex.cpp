/*
 * Takes two holds in order: held_ between threads, then the flock between processes. The flag is
 * needed because a second flock through the same descriptor succeeds at once. unlock() drops the
 * flock first, so the next thread never has its new lock undone by the previous holder.
 */
#include "NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <system_error>

#include "RunPath.h"

namespace jv {

NamedMutex::NamedMutex(const std::string& name) {
  std::filesystem::path path = runPath({}, name);
  path += ".mutex";
  fd_.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd_) throw std::system_error(errno, std::system_category(), path.string());
}

void NamedMutex::lock() {
  {
    std::unique_lock state(stateMutex_);
    released_.wait(state, [this] { return !held_; });
    held_ = true;
  }
  // Only one thread of this process gets here at a time, so the flock waits for other
  // processes alone.
  while (::flock(fd_.get(), LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // Saved first, since the calls in unlock() may change errno; unlock() then clears held_ for
    // waiting threads.
    int error = errno;
    unlock();
    throw std::system_error(error, std::system_category(), "flock");
  }
}

bool NamedMutex::tryLock() {
  std::lock_guard state(stateMutex_);
  if (held_) return false;
  if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    // An interrupted attempt also counts as not taken.
    if (errno == EWOULDBLOCK || errno == EINTR) return false;
    throw std::system_error(errno, std::system_category(), "flock");
  }
  held_ = true;
  return true;
}

void NamedMutex::unlock() {
  ::flock(fd_.get(), LOCK_UN);
  {
    std::lock_guard state(stateMutex_);
    held_ = false;
  }
  released_.notify_one();
}

}  // namespace jv
