// Walks along the links of records (a host chain, a site chain, the used list). A chain
// holds each record once, so a walk longer than the file has records is going round a
// damaged chain and must stop. Short walks never ask the file for its size.
#pragma once

#include <cstdint>

#include "RecordFile.h"

namespace sitedb {

class ChainSteps {
 public:
  explicit ChainSteps(const RecordFile& records) : records_(records) {}

  // True while another step may be taken.
  bool another();

 private:
  static constexpr uint64_t kUnchecked = 64;

  const RecordFile& records_;
  uint64_t steps_ = 0;
  uint64_t limit_ = kUnchecked;
  bool sized_ = false;
};

enum class ChainEnd {
  kEnd,         // the link -1 was reached
  kStopped,     // the visitor answered false
  kUnreadable,  // a record could not be read, or the chain goes round
};

// Visits the records of a chain from `first`, following `link` (&SiteRecord::nextHost or
// &SiteRecord::siteChain), until the end or until `visit(id, record)` answers false.
template <typename Visit>
ChainEnd WalkChain(const RecordFile& records, uint32_t first, uint32_t SiteRecord::*link,
                   Visit&& visit) {
  ChainSteps steps(records);
  for (uint32_t id = first; id != SiteRecord::kEndOfChain;) {
    SiteRecord record;
    if (!steps.another() || records.read(id, record) != SiteRecord::kSize) {
      return ChainEnd::kUnreadable;
    }
    if (!visit(id, record)) return ChainEnd::kStopped;
    id = record.*link;
  }
  return ChainEnd::kEnd;
}

}  // namespace sitedb
