// The Create / Initialize / UnInitialize / Destroy life cycle that every handle family of the
// plain function interface shares: a handle owns its object from Create or Initialize until
// UnInitialize or Destroy.
#pragma once

#include <memory>

#include "InterfaceGuard.h"

// A new handle holding the object `make` builds; null when that fails.
template <typename Handle, typename Make>
Handle* createHandle(_miqexception* exc, const char* function, Make make) {
  return guarded<Handle*>(exc, function, nullptr, [&] {
    auto object = make();
    auto* h = new Handle();  // every other word null
    h->object = object.release();
    return h;
  });
}

// Replaces the handle's object by the one `make` builds.
template <typename Handle, typename Make>
void initializeHandle(_miqexception* exc, Handle* h, const char* function, Make make) {
  guarded(exc, function, [&] {
    auto object = make();
    delete h->object;
    h->object = object.release();
  });
}

// Deletes the object (through its virtual destructor); the handle stays.
template <typename Handle>
void uninitializeHandle(_miqexception* exc, Handle* h) {
  clearStatus(exc);
  delete h->object;
  h->object = nullptr;
}

template <typename Handle>
void destroyHandle(_miqexception* exc, Handle* h) {
  uninitializeHandle(exc, h);
  delete h;
}
