// AThreadId: the identity of a thread, its system thread id. A default-made id is invalid and
// equal to no id, not even another invalid one.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "AString.h"
#include "UpqExport.h"

class AThread;

class UPQ_EXPORT AThreadId {
 public:
  AThreadId() = default;
  // The thread's id; UpqUserException when it was never started.
  AThreadId(const AThread& thread);

  static AThreadId current();

  int isValid() const { return flags_ & kValid; }
  uint32_t systemId() const { return id_; }
  // The id in decimal.
  AString format() const;

  int operator==(const AThreadId& other) const;
  int operator!=(const AThreadId& other) const { return !(*this == other); }

 private:
  static constexpr unsigned kValid = 1;

  explicit AThreadId(uint32_t id) : flags_(kValid), id_(id) {}

  unsigned flags_ = 0;
  uint32_t id_ = 0;
};

UPQ_EXPORT std::ostream& operator<<(std::ostream& out, const AThreadId& id);
