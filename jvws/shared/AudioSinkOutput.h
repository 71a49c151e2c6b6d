// A sound channel on the default audio device: the samples play from memory through a
// QAudioSink. The end is reported once the sink has taken every sample and the sound's length
// has passed since it started (so it is heard to the end), or, should the device stall, a
// little after that.
//
// A stopped sink is deleted only a while later: the sound server's thread may still be
// reporting on it (Qt 6.4's PulseAudio sink does), and that must not find it gone.
#pragma once

#include <QPointer>
#include <QTimer>

#include "SoundOutput.h"

class QAudioSink;

class JVWSSHARED_EXPORT AudioSinkOutput : public SoundOutput {
 public:
  AudioSinkOutput();
  ~AudioSinkOutput() override;

  bool play(const jv::WaveSound& sound) override;
  void stop() override;
  bool isPlaying() const override { return !sink_.isNull() && !ended_; }

 private:
  void drained();
  void lengthPassed();
  void end();

  QPointer<QAudioSink> sink_;  // with its samples' buffer as its child
  QTimer length_;
  QTimer stall_;
  bool drained_ = false;
  bool lengthPassed_ = false;
  bool ended_ = false;
};
