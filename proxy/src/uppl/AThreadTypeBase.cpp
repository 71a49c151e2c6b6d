#include "AThreadTypeBase.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<int> kinds{0};

// The calling thread's objects, indexed by kind; null until the thread first asks.
thread_local std::vector<AThreadData*>* block = nullptr;

}  // namespace

AThreadTypeBase::AThreadTypeBase() : index_(kinds.fetch_add(1)) {}

AThreadData* AThreadTypeBase::datap() {
  if (!block) block = new std::vector<AThreadData*>;
  if (static_cast<size_t>(index_) >= block->size()) block->resize(kinds.load() + 4, nullptr);
  AThreadData*& data = (*block)[index_];
  if (!data) data = newData();
  return data;
}

void AThreadTypeBase::threadEnds() {
  if (!block) return;
  for (AThreadData* data : *block) delete data;
  delete block;
  block = nullptr;
}
