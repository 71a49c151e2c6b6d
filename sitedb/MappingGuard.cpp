#include "MappingGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace sitedb {

struct MappingGuard::Region {
  std::atomic<bool> taken{false};
  std::atomic<uintptr_t> begin{0};  // 0 while the slot is free
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> cut{false};
};

namespace {

// A few files per open database and user: far more than a process keeps mapped.
constexpr size_t kRegions = 256;

MappingGuard::Region gRegions[kRegions];
std::atomic<uint64_t> gFaults{0};
uintptr_t gPageSize = 0;
struct sigaction gPrevious {};

// What SIGBUS did before this handler, for faults that are not ours.
void passOn(int signal, siginfo_t* info, void* context) {
  if ((gPrevious.sa_flags & SA_SIGINFO) != 0) {
    gPrevious.sa_sigaction(signal, info, context);
  } else if (gPrevious.sa_handler == SIG_IGN) {
    // A fault cannot be ignored: only a signal sent by a process can.
    if (info->si_code > 0) ::signal(signal, SIG_DFL);
  } else if (gPrevious.sa_handler != SIG_DFL) {
    gPrevious.sa_handler(signal);
  } else {
    // Delivered as soon as this handler returns, with its default action.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
}

// Maps zeros over the page of `address` when it lies in a region, which is then marked cut.
// Async-signal-safe: atomics and mmap only.
bool mendCut(uintptr_t address) {
  for (MappingGuard::Region& region : gRegions) {
    const uintptr_t begin = region.begin.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= region.end.load(std::memory_order_acquire)) {
      continue;
    }
    // Marked before the page changes: a reader of another thread that copies the zeros finds
    // the mark when it looks after its copy.
    region.cut.store(true, std::memory_order_seq_cst);
    const uintptr_t page = address & ~(gPageSize - 1);
    if (::mmap(reinterpret_cast<void*>(page), gPageSize, PROT_READ,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
      return false;
    }
    gFaults.fetch_add(1, std::memory_order_release);
    return true;
  }
  return false;
}

void onBusError(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // Only a page past the end of a file is ours to mend; a failing memory is not.
  const bool mended =
      info->si_code == BUS_ADRERR && mendCut(reinterpret_cast<uintptr_t>(info->si_addr));
  errno = savedErrno;
  if (!mended) passOn(signal, info, context);
}

bool installHandler() {
  static const bool installed = [] {
    gPageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &gPrevious) == 0;
  }();
  return installed;
}

}  // namespace

MappingGuard::Region* MappingGuard::add(const void* base, size_t length) {
  if (!installHandler()) return nullptr;
  for (Region& region : gRegions) {
    bool taken = false;
    if (!region.taken.compare_exchange_strong(taken, true, std::memory_order_acq_rel)) continue;
    region.cut.store(false, std::memory_order_relaxed);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(base);
    region.end.store(begin + length, std::memory_order_relaxed);
    region.begin.store(begin, std::memory_order_release);
    return &region;
  }
  return nullptr;
}

void MappingGuard::remove(Region* region) {
  region->begin.store(0, std::memory_order_release);
  region->taken.store(false, std::memory_order_release);
}

bool MappingGuard::isCut(const Region* region) {
  return region->cut.load(std::memory_order_acquire);
}

uint64_t MappingGuard::faults() {
  return gFaults.load(std::memory_order_acquire);
}

}  // namespace sitedb
