// A named event shared by the processes of one data root: manual reset (stays set until
// reset) or auto reset (one wait takes the setting back).
//
// Its state is a word in <run>/<name>.event (a named object file) mapped by every handle;
// waiters sleep on it with a futex, which works across processes on a shared file mapping,
// so a wait costs nothing until the event is set or the time-out ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "Deadline.h"
#include "NamedObjectFile.h"

namespace jv {

class NamedEvent {
 public:
  enum class Reset { Manual, Auto };

  // Opens the event, creating it of kind `reset`, set when `initiallySet`, if no live
  // process has it; an existing one keeps its kind and state. Throws std::system_error when
  // the file cannot be used, std::invalid_argument for a bad name.
  NamedEvent(const std::string& name, Reset reset, bool initiallySet);
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  // Whether this handle made the event (no live process had it).
  bool created() const { return file_->created(); }

  void set();
  void reset();
  // Waits up to `timeout` for the event to be set; an auto-reset event is then reset by this
  // wait. False when the time-out ran out first.
  bool wait(std::chrono::milliseconds timeout = kWaitForever);

 private:
  struct Shared {
    uint32_t state;   // 1 set, 0 not; the futex word
    uint32_t manual;  // 1 manual reset, 0 auto reset
  };

  std::unique_ptr<NamedObjectFile> file_;
  Shared* shared_ = nullptr;
};

}  // namespace jv
