// Where the sound player's two channels play: the audio device through Qt Multimedia, or what
// a test puts in its place.
#pragma once

#include <functional>
#include <memory>

#include "JvwsSharedExport.h"
#include "WaveFile.h"

enum class SoundChannel { Simple, Mci };

class JVWSSHARED_EXPORT SoundOutput {
 public:
  virtual ~SoundOutput();

  // Starts `sound` from its beginning, stopping what was playing; false when the device
  // refuses it.
  virtual bool play(const jv::WaveSound& sound) = 0;
  // Stops at once; no end is reported.
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;

  // Called once each time a sound has played to its end.
  void setFinishedHandler(std::function<void()> handler) { finished_ = std::move(handler); }

 protected:
  void reportFinished();

 private:
  std::function<void()> finished_;
};

using SoundOutputFactory = std::function<std::unique_ptr<SoundOutput>(SoundChannel)>;

// Replaces how the channels' outputs are made and drops the ones made so far; an empty factory
// puts the audio device back.
JVWSSHARED_EXPORT void SetSoundOutputFactory(SoundOutputFactory factory);
// The output of a channel, made on first use.
JVWSSHARED_EXPORT SoundOutput& SoundChannelOutput(SoundChannel channel);
