// AAutoMutex: releases a mutex when a scope ends, if the ending thread holds it. It never
// locks; code takes the lock itself and may hand it on with disable().
#pragma once

#include "UpqExport.h"

class AMutex;

class UPQ_EXPORT AAutoMutex {
 public:
  AAutoMutex() = default;
  explicit AAutoMutex(AMutex* mutex) : mutex_(mutex) {}
  ~AAutoMutex();
  AAutoMutex(const AAutoMutex&) = delete;
  AAutoMutex& operator=(const AAutoMutex&) = delete;

  void tie(AMutex* mutex) { mutex_ = mutex; }
  void enable() { enabled_ = 1; }
  void disable() { enabled_ = 0; }

 private:
  AMutex* mutex_ = nullptr;
  int enabled_ = 1;
};
