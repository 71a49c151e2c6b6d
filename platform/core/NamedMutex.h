// A named mutex shared by the processes of one data root: an flock on <run>/<name>.mutex.
//
// A process that dies lets go of it with its descriptors. The hold belongs to this object,
// not to a thread: any thread of the process may unlock what another locked, and the threads
// that share the object exclude each other too. Not recursive.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "ScopedFd.h"

namespace jv {

class NamedMutex {
 public:
  // Opens the mutex, creating it when missing, not held. Throws std::system_error when the
  // file cannot be used, std::invalid_argument for a bad name.
  explicit NamedMutex(const std::string& name);
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Waits without limit until the mutex is this object's.
  void lock();
  // Takes the mutex when it is free; false when another holds it.
  bool tryLock();
  void unlock();

 private:
  ScopedFd fd_;
  std::mutex stateMutex_;
  std::condition_variable released_;
  bool held_ = false;  // by a thread of this process, through this object
};

}  // namespace jv
