// The browsers' side of the proxy host's life: a named semaphore counts the running browsers;
// the first one starts the host (when none runs) and the last one stops it and waits a while
// for its death event.
#pragma once

#include <memory>

#include "NamedEvent.h"
#include "NamedSemaphore.h"

namespace jv {

class ProxyHostLink {
 public:
  // Takes this browser's count. Throws std::system_error when the system gives no semaphore.
  ProxyHostLink();
  ~ProxyHostLink();

  // Whether this browser came first: it found no other browser, or the host stopped or
  // stopping (a last browser is on its way out).
  bool first() const { return first_; }

  // The first browser starts <install>/jvproxy (with "/a" in adult mode) when no host runs,
  // after waiting up to 12 s for a stopping one to die. False when it could not be started.
  bool startHost(bool adult);

  // Gives this browser's count back; the last browser asks the host to close and, when it
  // started it, waits up to 5 s for its death. True for the last browser.
  bool release();

 private:
  NamedSemaphore count_;
  bool first_ = false;
  bool released_ = false;
  std::unique_ptr<NamedEvent> death_;  // held by the first browser only
};

}  // namespace jv
