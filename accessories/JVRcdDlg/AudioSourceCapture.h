// The capture of the default audio input through a QAudioSource, opened in the recorder's own
// format when the device takes it, else in the device's preferred format through a Resampler.
//
// A stopped source is deleted only a while later, and then by Qt alone: the sound server's
// thread may still be reporting on it, and this library may be unloaded by then.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "Resampler.h"
#include "SoundCapture.h"

class QAudioSource;
class QIODevice;

namespace jv {

class AudioSourceCapture : public SoundCapture {
 public:
  AudioSourceCapture();
  ~AudioSourceCapture() override;

  bool start() override;
  void stop() override;
  void flush() override;
  bool delivering() const override { return delivering_; }

 private:
  void stateChanged();

  QObject context_;  // the receiver of the source's reports, gone with this object
  QPointer<QAudioSource> source_;
  QIODevice* input_ = nullptr;  // the source's, while it runs
  std::optional<Resampler> resampler_;
  bool delivering_ = false;
};

}  // namespace jv
