/*
 * Wraps a pthread mutex and records the owner's system thread id beside it, 0 meaning unowned.
 * Each operation tests that id before it touches the pthread mutex, so misuse raises an exception
 * and leaves the mutex as it was.
 */
#include "AMutex.h"

#include <cerrno>
#include <iostream>

#include "AThreadId.h"
#include "UpqException.h"

namespace {

[[noreturn]] void throwSystemError(int rc) {
  if (rc == ENOMEM) throw UpqMemoryException();
  throw UpqResourceException("A mutex operation failed.");
}

uint32_t self() {
  return AThreadId::current().systemId();
}

}  // namespace

AMutex::AMutex() {
  // Adaptive: a locker spins a little before it sleeps. Most holds are a few instructions,
  // and a thread woken by a condition variable finds the mutex still held by its waker.
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
  int rc = pthread_mutex_init(&mutex_, &attributes);
  pthread_mutexattr_destroy(&attributes);
  // Tested only now so that the attributes are released on failure too.
  if (rc) throwSystemError(rc);
}

AMutex::~AMutex() {
  if (int rc = pthread_mutex_destroy(&mutex_)) {
    std::cerr << "Error from AMutex::~AMutex().  Received rc=" << rc << " from CloseHandle()";
  }
}

void AMutex::lock() {
  if (amIowner()) throw UpqResourceException("AMutex::lock: the caller owns the mutex already.");
  if (int rc = pthread_mutex_lock(&mutex_)) throwSystemError(rc);
  // Relaxed order is enough: only a thread itself stores its own id here, so a stale value read by
  // another thread can never match that reader.
  owner_.store(self(), std::memory_order_relaxed);
}

int AMutex::trylock() {
  if (amIowner()) {
    throw UpqResourceException("AMutex::trylock: the caller owns the mutex already.");
  }
  int rc = pthread_mutex_trylock(&mutex_);
  if (rc == EBUSY) return 0;
  if (rc) throwSystemError(rc);
  owner_.store(self(), std::memory_order_relaxed);
  return 1;
}

void AMutex::unlock() {
  if (!amIowner()) throw UpqResourceException("AMutex::unlock: the caller is not the owner.");
  // Cleared while the mutex is still held; done after the unlock, it could wipe out the id the
  // next owner has just stored.
  owner_.store(0, std::memory_order_relaxed);
  if (int rc = pthread_mutex_unlock(&mutex_)) throwSystemError(rc);
}

int AMutex::amIowner() const {
  return owner_.load(std::memory_order_relaxed) == self();
}
