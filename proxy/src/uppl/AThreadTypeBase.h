// AThreadTypeBase: one kind of per-thread object. Each thread gets its own object of each kind
// on first use; a framework thread deletes all of its objects as it ends.
#pragma once

#include "AThreadData.h"
#include "UpqExport.h"

class UPQ_EXPORT AThreadTypeBase {
 public:
  AThreadTypeBase();
  virtual ~AThreadTypeBase() = default;
  AThreadTypeBase(const AThreadTypeBase&) = delete;
  AThreadTypeBase& operator=(const AThreadTypeBase&) = delete;

  // Makes the calling thread's object of this kind.
  virtual AThreadData* newData() const = 0;

  // The calling thread's object of this kind, made on first use.
  AThreadData* datap();
  // Deletes every per-thread object of the calling thread.
  static void threadEnds();

 private:
  int index_;
};
