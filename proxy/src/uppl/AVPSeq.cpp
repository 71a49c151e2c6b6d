/*
 * Keeps the pointers in one array that grows by 16 slots and never shrinks. The public adders and
 * removers check their index or search first, then leave the shifting to insertAt() and
 * removeAt(), which check nothing.
 */
#include "AVPSeq.h"

#include <algorithm>

namespace {
constexpr long kGrowth = 16;
}

AVPSeq::AVPSeq() : items_(new void*[kGrowth]), capacity_(kGrowth), count_(0) {}

AVPSeq::~AVPSeq() {
  delete[] items_;
}

void AVPSeq::insertAt(void* entry, long index) {
  if (count_ == capacity_) {
    // Allocated before anything changes, so a failed allocation leaves the sequence intact.
    void** grown = new void*[capacity_ + kGrowth];
    std::copy(items_, items_ + count_, grown);
    delete[] items_;
    items_ = grown;
    capacity_ += kGrowth;
  }
  // Copies from the end because the ranges overlap: inserting at 1 of 3 moves entry 2 to 3, then 1
  // to 2.
  std::copy_backward(items_ + index, items_ + count_, items_ + count_ + 1);
  items_[index] = entry;
  ++count_;
}

void AVPSeq::removeAt(long index) {
  std::copy(items_ + index + 1, items_ + count_, items_ + index);
  --count_;
}

void AVPSeq::addAtEnd(void* entry) {
  insertAt(entry, count_);
}

int AVPSeq::addAsNext(void* entry, long index) {
  if (index < 0 || index >= count_) return 0;
  insertAt(entry, index + 1);
  return 1;
}

int AVPSeq::addAsPrevious(void* entry, long index) {
  // An index equal to the count appends, so this also works on an empty sequence.
  if (index < 0 || index > count_) return 0;
  insertAt(entry, index);
  return 1;
}

int AVPSeq::addUniqueAtEnd(void* entry) {
  if (std::find(items_, items_ + count_, entry) != items_ + count_) return 0;
  addAtEnd(entry);
  return 1;
}

void* AVPSeq::elementAt(long index) const {
  return index >= 0 && index < count_ ? items_[index] : nullptr;
}

void* AVPSeq::removeFirst() {
  if (count_ == 0) return nullptr;
  void* first = items_[0];
  removeAt(0);
  return first;
}

int AVPSeq::removeMatching(void* entry) {
  void** found = std::find(items_, items_ + count_, entry);
  // Only the first match is removed.
  if (found == items_ + count_) return 0;
  removeAt(found - items_);
  return 1;
}
