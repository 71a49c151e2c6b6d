// The recorder's sound device, standing for the system's wave-audio device: one sound that is
// opened from a file or started empty, recorded into from the capture up to a limit, played,
// stopped, measured and saved as an 8-bit mono 11025 Hz wave file.
//
// Capture starts when the device opens and runs until it closes, because a capture stream gives
// its first samples only a second or two after it starts. record() keeps the samples captured
// from the call on; the limit and the length count samples, not clock time. The notice handler
// is called, from the event loop, once a recording reaches its limit or a playback its end
// (error 0), or when the capture fails during a recording (the error code); a notice about an
// operation that another one or close() has replaced since is dropped. Errors are the
// codes the sound player's ShowMciError shows.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "SoundCapture.h"
#include "SoundOutput.h"
#include "WaveFile.h"

namespace jv {

class WaveDevice {
 public:
  struct Parts {
    std::unique_ptr<SoundCapture> capture;
    std::unique_ptr<SoundOutput> output;
  };
  using PartsFactory = std::function<Parts()>;
  using NoticeHandler = std::function<void(int error)>;

  // Replaces the audio input and output of the devices made from now on; an empty factory puts
  // the default devices back.
  static void SetPartsFactory(PartsFactory factory);

  WaveDevice();
  ~WaveDevice();
  WaveDevice(const WaveDevice&) = delete;
  WaveDevice& operator=(const WaveDevice&) = delete;

  void setNoticeHandler(NoticeHandler handler) { notice_ = std::move(handler); }

  // Opens the wave file at `path` as the sound; 0 or the error code (the device stays closed).
  int openFile(const std::string& path);
  // Opens an empty recording, or empties the open sound.
  int openNew();
  // Starts a new recording that keeps what is captured from now on, up to `limitMs`.
  int record(uint32_t limitMs);
  int play();
  // Ends a recording (keeping what was captured until now) or a playback.
  int stop();
  uint64_t lengthMs() const { return sound_.durationMs(); }
  // Writes the sound to `path` through the atomic writer: the old file stays whole on failure.
  int save(const std::string& path) const;
  void close();

  bool isOpen() const { return mode_ != Mode::Closed; }
  bool isRecording() const { return mode_ == Mode::Recording; }
  // Whether the capture has begun to deliver samples.
  bool captureDelivering() const;
  const WaveSound& sound() const { return sound_; }

 private:
  enum class Mode { Closed, Stopped, Recording, Playing };

  void startCapture();
  void captured(std::string_view samples);
  void captureFailed();
  void postNotice(int error);
  // Stops what runs and makes the notices still queued for it stale.
  void beginOperation();

  QObject context_;  // receives the queued notices; they go with the device
  std::unique_ptr<SoundCapture> capture_;
  std::unique_ptr<SoundOutput> output_;
  NoticeHandler notice_;
  WaveSound sound_;
  Mode mode_ = Mode::Closed;
  bool capturing_ = false;
  uint64_t limitSamples_ = 0;
  uint64_t operation_ = 0;  // counts started operations; a notice carries its own
};

}  // namespace jv
