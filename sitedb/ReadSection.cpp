#include "ReadSection.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace sitedb {

// A line of its own, so that threads entering their sections never touch each other's.
struct alignas(64) ReadSection::Slot {
  std::atomic<uint64_t> sequence{0};  // odd while its thread is inside a section
  std::atomic<bool> taken{false};
  unsigned depth = 0;    // its thread's nested sections
  Slot* next = nullptr;  // the list of every slot, which only grows
};

namespace {

std::atomic<ReadSection::Slot*> gSlots{nullptr};

void forgetOtherThreads();

// The calling thread's slot, taken at its first section and given back when it ends.
class SlotOwner {
 public:
  ~SlotOwner() {
    if (slot_ != nullptr) slot_->taken.store(false, std::memory_order_release);
  }

  ReadSection::Slot* slot() {
    if (slot_ == nullptr) slot_ = take();
    return slot_;
  }

 private:
  static ReadSection::Slot* take() {
    // A child made by fork() has only the forking thread: the others' sections never end.
    static const bool registered = pthread_atfork(nullptr, nullptr, forgetOtherThreads) == 0;
    (void)registered;
    for (ReadSection::Slot* slot = gSlots.load(std::memory_order_acquire); slot != nullptr;
         slot = slot->next) {
      bool taken = false;
      if (slot->taken.compare_exchange_strong(taken, true, std::memory_order_acq_rel)) {
        return slot;
      }
    }
    auto* slot = new ReadSection::Slot;  // never freed: synchronize may be reading it
    slot->taken.store(true, std::memory_order_relaxed);
    slot->next = gSlots.load(std::memory_order_relaxed);
    while (!gSlots.compare_exchange_weak(slot->next, slot, std::memory_order_release,
                                         std::memory_order_relaxed)) {
    }
    return slot;
  }

  ReadSection::Slot* slot_ = nullptr;

  friend void forgetOtherThreads();
};

thread_local SlotOwner tOwner;

void forgetOtherThreads() {
  for (ReadSection::Slot* slot = gSlots.load(std::memory_order_acquire); slot != nullptr;
       slot = slot->next) {
    if (slot == tOwner.slot_) continue;
    slot->depth = 0;
    if ((slot->sequence.load(std::memory_order_relaxed) & 1) != 0) slot->sequence++;
    slot->taken.store(false, std::memory_order_relaxed);
  }
}

}  // namespace

ReadSection::ReadSection() : slot_(tOwner.slot()) {
  // Ordered before the reads of the section, and after any unlinking that a synchronize
  // which found the slot outside a section waited on.
  if (slot_->depth++ == 0) slot_->sequence.fetch_add(1, std::memory_order_seq_cst);
}

ReadSection::~ReadSection() {
  if (--slot_->depth == 0) slot_->sequence.fetch_add(1, std::memory_order_release);
}

void ReadSection::synchronize() {
  // Callers made their objects unreachable before: a section that begins after its slot is
  // read here cannot find them.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  for (Slot* slot = gSlots.load(std::memory_order_acquire); slot != nullptr; slot = slot->next) {
    const uint64_t seen = slot->sequence.load(std::memory_order_seq_cst);
    if ((seen & 1) == 0) continue;
    while (slot->sequence.load(std::memory_order_acquire) == seen) std::this_thread::yield();
  }
}

}  // namespace sitedb
