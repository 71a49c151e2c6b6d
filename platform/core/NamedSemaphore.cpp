#include "NamedSemaphore.h"

#include <sys/random.h>
#include <sys/sem.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace jv {
namespace {

// The set: free counts; room left below the maximum (the two always add up to the maximum,
// so one atomic operation on both refuses a release past it); a lock that keeps releases
// apart so each can read the count it left.
enum : unsigned short { kCount = 0, kRoom = 1, kReleaseLock = 2, kSetSize = 3 };

union SemArgument {
  int value;
  semid_ds* status;
  unsigned short* values;
};

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::system_category(), what);
}

// One operation on the set; waits up to `timeout` (forever when null). False on time-out.
bool operate(int id, sembuf* ops, size_t count, const Deadline& deadline) {
  for (;;) {
    std::optional<timespec> left = deadline.remaining();
    if (::semtimedop(id, ops, count, left ? &*left : nullptr) == 0) return true;
    if (errno == EAGAIN) return false;
    if (errno != EINTR) fail("semtimedop");
  }
}

key_t newKey() {
  key_t key = IPC_PRIVATE;
  while (key == IPC_PRIVATE) {
    if (::getrandom(&key, sizeof key, 0) != sizeof key) fail("getrandom");
  }
  return key;
}

// Removes the set an earlier generation of the object left behind, when it is still there
// and ours.
void removeStaleSet(key_t key) {
  int id = ::semget(key, 0, 0);
  semid_ds status{};
  SemArgument argument{.status = &status};
  if (id >= 0 && ::semctl(id, 0, IPC_STAT, argument) == 0 && status.sem_perm.cuid == ::geteuid()) {
    ::semctl(id, 0, IPC_RMID);
  }
}

}  // namespace

NamedSemaphore::NamedSemaphore(const std::string& name, int initial, int maximum) {
  if (maximum < 1 || maximum > 32767 || initial < 0 || initial > maximum) {
    throw std::invalid_argument("semaphore counts out of range");
  }
  auto create = [&](int fd) {
    key_t key;
    if (::pread(fd, &key, sizeof key, 0) == sizeof key) removeStaleSet(key);
    do {
      key = newKey();
      id_ = ::semget(key, kSetSize, IPC_CREAT | IPC_EXCL | 0600);
    } while (id_ < 0 && errno == EEXIST);
    if (id_ < 0) fail("semget");
    unsigned short values[kSetSize] = {static_cast<unsigned short>(initial),
                                       static_cast<unsigned short>(maximum - initial), 1};
    if (::semctl(id_, 0, SETALL, SemArgument{.values = values}) != 0 ||
        ::pwrite(fd, &key, sizeof key, 0) != sizeof key) {
      int error = errno;
      ::semctl(id_, 0, IPC_RMID);
      throw std::system_error(error, std::system_category(), "semaphore set-up");
    }
  };
  file_ = NamedObjectFile::open(name, ".sem", NamedObjectMode::CreateOrOpen, create,
                                [this](int) { ::semctl(id_, 0, IPC_RMID); });
  if (!file_->created()) {
    key_t key;
    if (::pread(file_->fd(), &key, sizeof key, 0) != sizeof key) fail("semaphore key");
    id_ = ::semget(key, kSetSize, 0);
    if (id_ < 0) fail("semget");
  }
}

bool NamedSemaphore::wait(std::chrono::milliseconds timeout) {
  sembuf take[] = {{kCount, -1, SEM_UNDO}, {kRoom, 1, SEM_UNDO}};
  if (!operate(id_, take, 2, Deadline(timeout))) return false;
  ++held_;
  return true;
}

std::optional<int> NamedSemaphore::release() {
  // Giving back a count this handle took cancels that take's undo; any other release is a
  // post that outlives this process.
  int held = held_.load();
  while (held > 0 && !held_.compare_exchange_weak(held, held - 1)) {
  }
  short undo = held > 0 ? SEM_UNDO : 0;

  sembuf lock[] = {{kReleaseLock, -1, SEM_UNDO}};
  operate(id_, lock, 1, Deadline(kWaitForever));
  sembuf give[] = {{kRoom, -1, static_cast<short>(IPC_NOWAIT | undo)}, {kCount, 1, undo}};
  bool given = ::semop(id_, give, 2) == 0;
  int error = errno;
  int count = given ? ::semctl(id_, kCount, GETVAL) : -1;
  sembuf unlock[] = {{kReleaseLock, 1, SEM_UNDO}};
  ::semop(id_, unlock, 1);

  if (given) return count - 1;
  if (held > 0) ++held_;
  if (error == EAGAIN) return std::nullopt;
  throw std::system_error(error, std::system_category(), "semop");
}

std::optional<int> NamedSemaphore::value() const {
  const int count = ::semctl(id_, kCount, GETVAL);
  if (count < 0) return std::nullopt;
  return count;
}

}  // namespace jv
