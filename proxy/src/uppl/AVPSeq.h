// AVPSeq: a growable sequence of untyped pointers, index 0 first. It does not own what the
// entries point to.
#pragma once

#include "UpqExport.h"

class UPQ_EXPORT AVPSeq {
 public:
  AVPSeq();
  AVPSeq(const AVPSeq&) = delete;
  AVPSeq& operator=(const AVPSeq&) = delete;
  ~AVPSeq();

  long size() const { return count_; }
  void addAtEnd(void* entry);
  // Inserts after the entry at index (0 to size() - 1); returns 0, changing nothing, otherwise.
  int addAsNext(void* entry, long index);
  // Inserts at index (0 to size()), moving that entry and the later ones up; returns 0,
  // changing nothing, for any other index.
  int addAsPrevious(void* entry, long index);
  // Returns 0 when the same pointer is present already, else appends it and returns 1.
  int addUniqueAtEnd(void* entry);
  void clear() { count_ = 0; }
  void* elementAt(long index) const;
  void* removeFirst();
  int removeMatching(void* entry);

 private:
  void insertAt(void* entry, long index);
  void removeAt(long index);

  void** items_;
  long capacity_;
  long count_;
};
