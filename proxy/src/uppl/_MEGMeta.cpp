/*
 * Holds a private copy of the rule data and a borrowed reader, to which the readiness calls are
 * passed on.
 */
#include "_MEGMeta.h"

#include <cstring>

#include "_DataBufferRead.h"

_MEGMeta::_MEGMeta() = default;

_MEGMeta::~_MEGMeta() {
  delete[] ruleData_;
}

int _MEGMeta::ready() {
  if (!reader_) return -1;
  reader_->waitUntilReady();
  return 1;
}

int _MEGMeta::isReady() {
  return reader_ ? reader_->isReady() : -1;
}

void _MEGMeta::initialize(const char* ruleData, _DataBufferRead* reader) {
  char* copy = nullptr;
  if (ruleData) {
    copy = new char[std::strlen(ruleData) + 1];
    std::strcpy(copy, ruleData);
  }
  // Freed after copying, so passing in the current ruleData() pointer still works.
  delete[] ruleData_;
  ruleData_ = copy;
  reader_ = reader;
}
