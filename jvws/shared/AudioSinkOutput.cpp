#include "AudioSinkOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace {

// How long after its length a sound whose device stalls is taken as ended.
constexpr int kStallMs = 3000;
// How long a stopped sink is kept before it is deleted.
constexpr int kRetireMs = 2000;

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
  length_.setTimerType(Qt::PreciseTimer);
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
  sink_ = new QAudioSink(device, formatOf(sound));
  auto* samples = new QBuffer(sink_);
  samples->setData(QByteArray(sound.samples.data(), static_cast<qsizetype>(sound.samples.size())));
  samples->open(QIODevice::ReadOnly);
  drained_ = lengthPassed_ = ended_ = false;
  // The sink may report from the sound server's thread: the reports come queued to the timer
  // of this output, and one about a sink stopped since is ignored.
  QAudioSink* sink = sink_;
  QObject::connect(sink, &QAudioSink::stateChanged, &length_, [this, sink](QAudio::State state) {
    if (sink != sink_) return;
    if (state == QAudio::IdleState) drained();
    if (state == QAudio::StoppedState && sink->error() != QAudio::NoError) end();
  });
  sink_->start(samples);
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
    QTimer::singleShot(kRetireMs, sink_.data(), &QObject::deleteLater);
    sink_ = nullptr;
  }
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
