/*
 * Keeps one sound in memory and moves between closed, stopped, recording and playing. The capture
 * hands its samples to captured(), which keeps them only while recording; the output's end, the
 * limit and a capture failure go out through postNotice(). Starting or closing raises the
 * operation count, which is how an outdated notice is recognised.
 */
#include "WaveDevice.h"

#include <QMetaObject>

#include "AudioSinkOutput.h"
#include "AudioSourceCapture.h"
#include "CSound.h"
#include "Resampler.h"

namespace jv {
namespace {

WaveDevice::PartsFactory& Factory() {
  static WaveDevice::PartsFactory factory;
  return factory;
}

WaveSound EmptyRecording() {
  return WaveSound{1, Resampler::kOutputRate, 8, {}};
}

}  // namespace

void WaveDevice::SetPartsFactory(PartsFactory factory) {
  Factory() = std::move(factory);
}

WaveDevice::WaveDevice() {
  Parts parts = Factory() ? Factory()()
                          : Parts{std::make_unique<AudioSourceCapture>(),
                                  std::make_unique<AudioSinkOutput>()};
  capture_ = std::move(parts.capture);
  output_ = std::move(parts.output);
  capture_->setSamplesHandler([this](std::string_view samples) { captured(samples); });
  capture_->setFailedHandler([this] { captureFailed(); });
  output_->setFinishedHandler([this] {
    if (mode_ != Mode::Playing) return;
    mode_ = Mode::Stopped;
    postNotice(0);
  });
}

WaveDevice::~WaveDevice() {
  close();
}

int WaveDevice::openFile(const std::string& path) {
  close();
  WaveSound sound;
  if (const int error = OpenWaveFile(path, &sound)) return error;
  sound_ = std::move(sound);
  mode_ = Mode::Stopped;
  startCapture();
  return 0;
}

int WaveDevice::openNew() {
  beginOperation();
  sound_ = EmptyRecording();
  mode_ = Mode::Stopped;
  startCapture();
  return 0;
}

int WaveDevice::record(uint32_t limitMs) {
  beginOperation();
  if (!isOpen()) return MCIERR_HARDWARE;
  startCapture();
  // Opening ignores a capture that did not start, so that a sound can still be played without an
  // input; here it is an error.
  if (!capturing_) return MCIERR_WAVE_INPUTSUNSUITABLE;
  // What the device holds now was captured before this call.
  capture_->flush();
  // A fresh sound also replaces an opened file's format with that of the captured samples.
  sound_ = EmptyRecording();
  // 8000 ms give 88200 samples. The 64-bit product keeps limits beyond about 389 seconds from
  // overflowing.
  limitSamples_ = uint64_t{limitMs} * Resampler::kOutputRate / 1000;
  mode_ = Mode::Recording;
  return 0;
}

int WaveDevice::play() {
  beginOperation();
  if (!isOpen()) return MCIERR_HARDWARE;
  mode_ = Mode::Playing;
  if (sound_.frameCount() == 0) {
    mode_ = Mode::Stopped;
    // An empty sound ends like a played one, through the queued notice and not inside this call.
    postNotice(0);
    return 0;
  }
  if (!output_->play(sound_)) {
    mode_ = Mode::Stopped;
    return MCIERR_HARDWARE;
  }
  return 0;
}

int WaveDevice::stop() {
  if (mode_ == Mode::Recording) {
    // The flush comes before the mode changes, because captured() drops what arrives in another
    // mode.
    capture_->flush();
    mode_ = Mode::Stopped;
  } else if (mode_ == Mode::Playing) {
    output_->stop();
    mode_ = Mode::Stopped;
  }
  return 0;
}

int WaveDevice::save(const std::string& path) const {
  if (!isOpen()) return MCIERR_HARDWARE;
  return WaveFile::write(path, sound_) ? 0 : MCIERR_FILE_NOT_SAVED;
}

void WaveDevice::close() {
  ++operation_;
  output_->stop();
  capture_->stop();
  capturing_ = false;
  mode_ = Mode::Closed;
  sound_ = WaveSound{};
}

bool WaveDevice::captureDelivering() const {
  return capturing_ && capture_->delivering();
}

void WaveDevice::startCapture() {
  // A refused start leaves the flag false, so the next record() tries again.
  if (!capturing_) capturing_ = capture_->start();
}

void WaveDevice::captured(std::string_view samples) {
  if (mode_ != Mode::Recording) return;
  // Never negative, as the mode leaves Recording once the limit is reached. With 88000 of 88200
  // samples held, a chunk of 500 adds 200.
  const uint64_t room = limitSamples_ - sound_.samples.size();
  sound_.samples.append(
      samples.substr(0, static_cast<size_t>(std::min<uint64_t>(room, samples.size()))));
  if (sound_.samples.size() >= limitSamples_) {
    mode_ = Mode::Stopped;
    postNotice(0);
  }
}

void WaveDevice::captureFailed() {
  capturing_ = false;
  if (mode_ != Mode::Recording) return;
  mode_ = Mode::Stopped;
  postNotice(MCIERR_HARDWARE);
}

void WaveDevice::postNotice(int error) {
  QMetaObject::invokeMethod(
      &context_,
      [this, error, operation = operation_] {
        // A notice queued by operation 3 is dropped once play() has made the count 4.
        if (operation == operation_ && notice_) notice_(error);
      },
      Qt::QueuedConnection);
}

void WaveDevice::beginOperation() {
  stop();
  // Raised after stop(), whose flush may itself reach the limit and queue a notice that must
  // become stale too.
  ++operation_;
}

}  // namespace jv
