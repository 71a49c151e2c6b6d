// A stand-in for the microphone: the test says what it captures; what the device holds until
// the next flush() stays pending, as a real input's buffer does.
#pragma once

#include <string>
#include <string_view>

#include "SoundCapture.h"

namespace jv::test {

struct FakeCaptureLog {
  bool refuse = false;  // start() fails, as with no input
  int starts = 0;
  int stops = 0;
};

class FakeCapture : public SoundCapture {
 public:
  explicit FakeCapture(FakeCaptureLog* log) : log_(log) {}

  bool start() override {
    ++log_->starts;
    running_ = !log_->refuse;
    return running_;
  }
  void stop() override {
    if (running_) ++log_->stops;
    running_ = false;
    pending_.clear();
  }
  void flush() override {
    if (!running_) return;
    delivered_ = delivered_ || !pending_.empty();
    deliver(std::exchange(pending_, {}));
  }
  bool delivering() const override { return delivered_; }

  // The device captures `samples` and keeps them until the next flush.
  void capture(std::string_view samples) {
    if (running_) pending_.append(samples);
  }
  // The device captures `samples` and hands them over at once.
  void arrive(std::string_view samples) {
    capture(samples);
    flush();
  }
  // The input goes away.
  void fail() {
    running_ = false;
    reportFailure();
  }
  bool running() const { return running_; }

 private:
  FakeCaptureLog* log_;
  std::string pending_;
  bool running_ = false;
  bool delivered_ = false;
};

}  // namespace jv::test
