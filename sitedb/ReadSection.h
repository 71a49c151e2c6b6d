// Lets threads use objects that another thread may take out of use meanwhile, with neither a
// lock nor a count shared between them: either would carry one cache line from core to core
// at every use, and lookups on many threads would wait for each other there.
//
// A thread marks itself inside a section in a slot of its own. A thread that takes an object
// out of use first makes it unreachable for new sections, then waits (synchronize) until
// every section that had begun has ended, and only then frees it.
//
// Sections nest. Inside one a thread must not wait for anything that could wait for a
// synchronize (a lock another thread holds while it takes objects out of use), and it must
// not call synchronize itself.
#pragma once

namespace sitedb {

class ReadSection {
 public:
  ReadSection();
  ~ReadSection();
  ReadSection(const ReadSection&) = delete;
  ReadSection& operator=(const ReadSection&) = delete;

  // Returns once every section that had begun when it was called has ended.
  static void synchronize();

  struct Slot;

 private:
  Slot* slot_;
};

}  // namespace sitedb
