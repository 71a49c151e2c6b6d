/*
 * Identifies threads by their kernel thread id, looked up once per thread and cached. An id taken
 * from an AThread passes through AThread::id(), which raises if nothing was started.
 */
#include "AThreadId.h"

#include <unistd.h>

#include <ostream>

#include "AThread.h"

AThreadId::AThreadId(const AThread& thread) : AThreadId(thread.id()) {}

AThreadId AThreadId::current() {
  // gettid() is a system call; a thread's id never changes.
  thread_local const uint32_t id = static_cast<uint32_t>(gettid());
  return AThreadId(id);
}

AString AThreadId::format() const {
  return AString(static_cast<unsigned>(id_));
}

int AThreadId::operator==(const AThreadId& other) const {
  // Validity is tested first, since two default-made ids both hold 0.
  return isValid() && other.isValid() && id_ == other.id_;
}

std::ostream& operator<<(std::ostream& out, const AThreadId& id) {
  return out << id.format();
}
