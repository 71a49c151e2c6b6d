#include "AudioSourceCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <QTimer>

namespace jv {
namespace {

// How long a stopped source is kept before it is deleted.
constexpr int kRetireMs = 2000;

QAudioFormat RecorderFormat() {
  QAudioFormat format;
  format.setSampleRate(Resampler::kOutputRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::UInt8);
  return format;
}

std::optional<CaptureFormat> CaptureFormatOf(const QAudioFormat& format) {
  CaptureFormat capture{format.sampleRate(), format.channelCount(), CaptureSampleFormat::UInt8};
  switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
      break;
    case QAudioFormat::Int16:
      capture.sampleFormat = CaptureSampleFormat::Int16;
      break;
    case QAudioFormat::Int32:
      capture.sampleFormat = CaptureSampleFormat::Int32;
      break;
    case QAudioFormat::Float:
      capture.sampleFormat = CaptureSampleFormat::Float;
      break;
    default:
      return std::nullopt;
  }
  if (capture.sampleRate <= 0 || capture.channels <= 0) return std::nullopt;
  return capture;
}

}  // namespace

AudioSourceCapture::AudioSourceCapture() = default;

AudioSourceCapture::~AudioSourceCapture() {
  stop();
}

bool AudioSourceCapture::start() {
  stop();
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull()) return false;
  QAudioFormat format = RecorderFormat();
  if (!device.isFormatSupported(format)) format = device.preferredFormat();
  const std::optional<CaptureFormat> capture = CaptureFormatOf(format);
  if (!capture) return false;
  if (format == RecorderFormat()) {
    resampler_.reset();
  } else {
    resampler_.emplace(*capture);
  }
  source_ = new QAudioSource(device, format);
  // The source may report from the sound server's thread: its reports then come queued to
  // this object's context, and one about a source stopped since is ignored. (Automatic
  // connections take the queued arguments' types from Qt's own records, so nothing of this
  // library is registered with Qt's type system.)
  QAudioSource* source = source_;
  QObject::connect(source, &QAudioSource::stateChanged, &context_, [this, source] {
    if (source == source_) stateChanged();
  });
  input_ = source_->start();
  if (!input_ || source_->error() != QAudio::NoError) {
    stop();
    return false;
  }
  QObject::connect(input_, &QIODevice::readyRead, &context_, [this, source] {
    if (source == source_) flush();
  });
  return true;
}

void AudioSourceCapture::stop() {
  if (source_) {
    source_->disconnect();
    if (input_) input_->disconnect();
    source_->stop();
    // Qt's own slot, so nothing of this library runs when the timer fires.
    QTimer::singleShot(kRetireMs, source_.data(), SLOT(deleteLater()));
  }
  source_ = nullptr;
  input_ = nullptr;
  delivering_ = false;
}

void AudioSourceCapture::flush() {
  if (!input_) return;
  const QByteArray bytes = input_->readAll();
  if (bytes.isEmpty()) return;
  delivering_ = true;
  const std::string_view read(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (resampler_) {
    deliver(resampler_->convert(read));
  } else {
    deliver(read);
  }
}

void AudioSourceCapture::stateChanged() {
  if (!source_) return;
  if (source_->state() == QAudio::StoppedState && source_->error() != QAudio::NoError) {
    stop();
    reportFailure();
  }
}

}  // namespace jv
