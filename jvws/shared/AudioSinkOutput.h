// A sound channel on the default audio device: the samples play from memory through a
// QAudioSink. The end is reported once the sink has taken every sample and the sound's length
// has passed since it started (so it is heard to the end), or, should the device stall, a
// little after that.
#pragma once

#include <QBuffer>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "SoundOutput.h"

class QAudioSink;

class AudioSinkOutput : public SoundOutput {
 public:
  AudioSinkOutput();
  ~AudioSinkOutput() override;

  bool play(const jv::WaveSound& sound) override;
  void stop() override;
  bool isPlaying() const override { return sink_ != nullptr && !ended_; }

 private:
  void drained();
  void lengthPassed();
  void end();

  std::unique_ptr<QAudioSink> sink_;
  QBuffer buffer_;
  QTimer length_;
  QTimer stall_;
  bool drained_ = false;
  bool lengthPassed_ = false;
  bool ended_ = false;
};
