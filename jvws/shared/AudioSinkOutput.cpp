#include "AudioSinkOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace {

// How long after its length a sound whose device stalls is taken as ended.
constexpr int kStallMs = 3000;

QAudioFormat formatOf(const jv::WaveSound& sound) {
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(sound.sampleRate));
  format.setChannelCount(sound.channels);
  format.setSampleFormat(sound.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  return format;
}

}  // namespace

AudioSinkOutput::AudioSinkOutput() {
  length_.setSingleShot(true);
  stall_.setSingleShot(true);
  QObject::connect(&length_, &QTimer::timeout, [this] { lengthPassed(); });
  QObject::connect(&stall_, &QTimer::timeout, [this] { end(); });
}

AudioSinkOutput::~AudioSinkOutput() {
  stop();
}

bool AudioSinkOutput::play(const jv::WaveSound& sound) {
  stop();
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;
  sink_ = std::make_unique<QAudioSink>(device, formatOf(sound));
  buffer_.setData(QByteArray(sound.samples.data(), static_cast<qsizetype>(sound.samples.size())));
  buffer_.open(QIODevice::ReadOnly);
  drained_ = lengthPassed_ = ended_ = false;
  QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(),
                   [this](QAudio::State state) {
                     if (state == QAudio::IdleState) drained();
                     if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) end();
                   });
  sink_->start(&buffer_);
  if (sink_->error() != QAudio::NoError && sink_->state() == QAudio::StoppedState) {
    stop();
    return false;
  }
  const auto lengthMs = static_cast<int>(std::min<uint64_t>(sound.durationMs(), 1u << 30));
  length_.start(lengthMs);
  stall_.start(lengthMs + kStallMs);
  return true;
}

void AudioSinkOutput::stop() {
  length_.stop();
  stall_.stop();
  if (sink_) {
    sink_->disconnect();
    sink_->stop();
    sink_.reset();
  }
  buffer_.close();
  buffer_.setData(QByteArray());
  ended_ = false;
}

void AudioSinkOutput::drained() {
  drained_ = true;
  if (lengthPassed_) end();
}

void AudioSinkOutput::lengthPassed() {
  lengthPassed_ = true;
  if (drained_) end();
}

void AudioSinkOutput::end() {
  if (ended_ || !sink_) return;
  ended_ = true;
  length_.stop();
  stall_.stop();
  reportFinished();
}
