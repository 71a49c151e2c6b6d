/*
 * Walks a list of subkey names that reset() takes through the iterator's own copy of the SysDB, so
 * later changes to the keys do not shift the position.
 */
#include "SysDBKeyIterator.h"

#include "HeapText.h"

SysDBKeyIterator::SysDBKeyIterator(const SysDB& store) : store_(store) {
  reset();
}

SysDBKeyIterator::SysDBKeyIterator(const char* name) : store_(name) {
  reset();
}

void SysDBKeyIterator::reset() {
  store_.subkeyNames(nullptr, names_);
  next_ = 0;
}

char* SysDBKeyIterator::next() {
  return next_ < names_.size() ? mallocText(names_[next_++]) : nullptr;
}
