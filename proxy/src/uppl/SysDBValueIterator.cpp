#include "SysDBValueIterator.h"

#include <iostream>

#include "HeapText.h"
#include "RegistryStore.h"

SysDBValueIterator::SysDBValueIterator(const SysDB& store, const char* subkey)
    : store_(store), subkey_(subkey ? subkey : "") {
  reset();
}

SysDBValueIterator::SysDBValueIterator(const char* name) : store_(name) {
  reset();
}

void SysDBValueIterator::reset() {
  long rc = store_.valueNames(subkey_.c_str(), names_);
  // A missing key simply has no values; anything else means the store failed.
  if (rc != jv::REG_OK && rc != jv::REG_NOT_FOUND) std::cout << "QueryInfo Key failed" << std::endl;
  next_ = 0;
}

char* SysDBValueIterator::next(unsigned long* type) {
  while (next_ < names_.size()) {
    const std::string& name = names_[next_++];
    // A value deleted since the key was read is skipped.
    long found = store_.valueType(subkey_.c_str(), name);
    if (found < 0) continue;
    if (type) *type = static_cast<unsigned long>(found);
    return mallocText(name);
  }
  return nullptr;
}
