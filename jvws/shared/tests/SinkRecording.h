// What the test sound server's sink plays, heard through its default source (a remap of the
// sink's monitor that the test runner sets up): a recording at 8000 Hz, mono, and the span in
// which it is loud.
#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>

namespace jv::test {

// Whether the tests run against the test runner's sound server.
inline bool HasTestSoundServer() {
  return !qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH") &&
         !QMediaDevices::defaultAudioOutput().isNull() &&
         !QMediaDevices::defaultAudioInput().isNull();
}

struct LoudSpan {
  int firstMs;
  int lastMs;
  int lengthMs() const { return lastMs - firstMs; }
};

class SinkRecording {
 public:
  static constexpr int kRate = 8000;

  SinkRecording() {
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    source_ = std::make_unique<QAudioSource>(QMediaDevices::defaultAudioInput(), format);
    buffer_.open(QIODevice::WriteOnly);
    source_->start(&buffer_);
    // The stream is running, and has been for a while, before anything plays.
    running_ = QTest::qWaitFor([this] { return buffer_.size() >= kRate / 5 * 2; }, 10000);
    QTest::qWait(200);
  }

  bool running() const { return running_; }
  // How long it has recorded so far.
  int recordedMs() const { return int(buffer_.size() / 2 * 1000 / kRate); }
  // What was heard so far: 16-bit samples at kRate.
  QByteArray data() const { return buffer_.data(); }

  // Ends the recording a moment after the last sound, so its tail is in.
  void stop() {
    QTest::qWait(400);
    source_->stop();
  }

  // From the first to the last sample above `threshold` (of 32767); nothing when all is quiet.
  std::optional<LoudSpan> loudSpan(int threshold = 1500) const {
    const QByteArray& bytes = buffer_.data();
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < count; ++i) {
      if (std::abs(samples[i]) > threshold) {
        if (first < 0) first = i;
        last = i;
      }
    }
    if (first < 0) return std::nullopt;
    return LoudSpan{static_cast<int>(first * 1000 / kRate), static_cast<int>(last * 1000 / kRate)};
  }

 private:
  std::unique_ptr<QAudioSource> source_;
  QBuffer buffer_;
  bool running_ = false;
};

}  // namespace jv::test
