// Where the recorder's sound comes from: the default input through Qt Multimedia, or what a
// test puts in its place. Samples are 8-bit unsigned mono at 11025 Hz and reach the handler,
// on the user-interface thread, as the device gives them.
#pragma once

#include <functional>
#include <string_view>

namespace jv {

class SoundCapture {
 public:
  using SamplesHandler = std::function<void(std::string_view samples)>;
  using FailedHandler = std::function<void()>;

  virtual ~SoundCapture() = default;

  // Starts capturing; false when there is no input or it refuses to start.
  virtual bool start() = 0;
  // Stops at once; nothing more is delivered.
  virtual void stop() = 0;
  // Delivers at once what the device has captured and not yet delivered.
  virtual void flush() = 0;
  // Whether samples have begun to come since start().
  virtual bool delivering() const = 0;

  void setSamplesHandler(SamplesHandler handler) { samples_ = std::move(handler); }
  // Called once when a running capture stops by itself (the device went away).
  void setFailedHandler(FailedHandler handler) { failed_ = std::move(handler); }

 protected:
  void deliver(std::string_view samples) {
    if (samples_ && !samples.empty()) samples_(samples);
  }
  void reportFailure() {
    if (failed_) failed_();
  }

 private:
  SamplesHandler samples_;
  FailedHandler failed_;
};

}  // namespace jv
