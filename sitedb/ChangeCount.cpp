#include "ChangeCount.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>

#include "DataRoot.h"

namespace sitedb {
namespace {

constexpr size_t kBlockSize = 4096;

std::atomic_ref<uint64_t> count(uint64_t& word) {
  return std::atomic_ref<uint64_t>(word);
}

}  // namespace

ChangeCount& ChangeCount::ofDataRoot() {
  // Kept for the life of the process: a handle opened under a root goes on reading its count.
  static std::mutex mutex;
  static auto* counts = new std::map<std::string, std::unique_ptr<ChangeCount>>;
  const std::string root = jv::dataRoot().string();
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<ChangeCount>& entry = (*counts)[root];
  if (!entry) entry.reset(new ChangeCount);
  return *entry;
}

ChangeCount::ChangeCount() : counts_(local_) {
  try {
    file_ = jv::NamedObjectFile::open(
        "SitedbChanges", ".block", jv::NamedObjectMode::CreateOrOpen, [](int fd) {
          // Zero counts for the first process of the root, whatever an earlier one left.
          if (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, kBlockSize) != 0) {
            throw std::system_error(errno, std::system_category(), "SitedbChanges");
          }
        });
    counts_ = static_cast<uint64_t*>(file_->mapShared(kBlockSize));
  } catch (const std::exception& error) {
    file_.reset();
    std::fprintf(stderr,
                 "sitedb: %s; changes made by other processes are seen only through the "
                 "folder's watch\n",
                 error.what());
  }
}

uint64_t ChangeCount::writes() const {
  return count(counts_[0]).load(std::memory_order_acquire);
}

bool ChangeCount::unchangedSince(uint64_t before) const {
  // The reads before it are ordered before the count is read again.
  std::atomic_thread_fence(std::memory_order_acquire);
  return count(counts_[0]).load(std::memory_order_relaxed) == before;
}

void ChangeCount::beginWrite() {
  // Odd, and other than before even when a dead writer left it odd.
  const uint64_t now = count(counts_[0]).load(std::memory_order_relaxed);
  count(counts_[0]).store((now + 1) | 1, std::memory_order_relaxed);
  // The count is seen odd before any byte the writer changes.
  std::atomic_thread_fence(std::memory_order_seq_cst);
}

void ChangeCount::endWrite() {
  count(counts_[0]).fetch_add(1, std::memory_order_release);
}

void ChangeCount::settleWrites() {
  if (writing(writes())) endWrite();
}

uint64_t ChangeCount::removals() const {
  return count(counts_[1]).load(std::memory_order_acquire);
}

void ChangeCount::noteRemoval() {
  count(counts_[1]).fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace sitedb
