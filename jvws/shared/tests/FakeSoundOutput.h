// A stand-in for the audio device: the sound player's channels play into a log, and a sound
// ends when the test says so or, when given a length, after that many milliseconds.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SoundOutput.h"

namespace jv::test {

struct FakeSoundLog {
  struct Play {
    SoundChannel channel;
    std::string samples;
  };
  std::vector<Play> plays;
  bool refuse = false;  // play() fails, as with no device
  int lengthMs = -1;    // a sound ends by itself after this long; never when negative
  std::function<void()> whilePlaying;  // run once, from the event loop, after the next play
  SoundOutput* simple = nullptr;
  SoundOutput* mci = nullptr;
  int stopsWhilePlaying = 0;
  int endedByThemselves = 0;
};

class FakeSoundOutput : public SoundOutput {
 public:
  FakeSoundOutput(SoundChannel channel, FakeSoundLog* log) : channel_(channel), log_(log) {
    (channel == SoundChannel::Simple ? log->simple : log->mci) = this;
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { end(); });
  }
  ~FakeSoundOutput() override {
    (channel_ == SoundChannel::Simple ? log_->simple : log_->mci) = nullptr;
  }

  bool play(const jv::WaveSound& sound) override {
    stop();
    if (log_->refuse) return false;
    log_->plays.push_back({channel_, sound.samples});
    playing_ = true;
    if (log_->lengthMs >= 0) timer_.start(log_->lengthMs);
    if (log_->whilePlaying) QTimer::singleShot(0, &timer_, std::exchange(log_->whilePlaying, {}));
    return true;
  }
  void stop() override {
    if (playing_) ++log_->stopsWhilePlaying;
    playing_ = false;
    timer_.stop();
  }
  bool isPlaying() const override { return playing_; }

  // The sound reaches its end.
  void end() {
    if (!playing_) return;
    playing_ = false;
    ++log_->endedByThemselves;
    reportFinished();
  }

 private:
  SoundChannel channel_;
  FakeSoundLog* log_;
  QTimer timer_;
  bool playing_ = false;
};

// Puts fake outputs in place of the audio device while it lives.
class FakeSoundDevice {
 public:
  FakeSoundDevice() {
    SetSoundOutputFactory(
        [this](SoundChannel channel) { return std::make_unique<FakeSoundOutput>(channel, &log); });
  }
  ~FakeSoundDevice() { SetSoundOutputFactory(nullptr); }
  FakeSoundDevice(const FakeSoundDevice&) = delete;
  FakeSoundDevice& operator=(const FakeSoundDevice&) = delete;

  FakeSoundLog log;
};

}  // namespace jv::test
