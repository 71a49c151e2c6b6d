// The wave sound player on the test sound server: what it plays is heard, for as long as the
// sound lasts, through the sink's monitor; the MCI notice comes once the file has played.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>
#include <cmath>
#include <numbers>
#include <string>

#include "CSound.h"
#include "MessageEvent.h"
#include "Resources.h"
#include "SinkRecording.h"
#include "TestRoot.h"
#include "WaveFile.h"

namespace jv::test {
namespace {

// Tolerance of a heard length: the start of a stream and the fade of a tune's last note.
constexpr int kSlackMs = 200;

// A tone of 440 Hz at half strength, 16-bit stereo at 22050 Hz.
jv::WaveSound Tone(int ms) {
  jv::WaveSound sound{2, 22050, 16, {}};
  const int frames = ms * 22050 / 1000;
  for (int i = 0; i < frames; ++i) {
    const auto value =
        static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * 440 * i / 22050.0));
    for (int channel = 0; channel < 2; ++channel) {
      sound.samples.push_back(static_cast<char>(value & 0xFF));
      sound.samples.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
  }
  return sound;
}

class NoticeWindow : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (event->type() == MciNotifyEventType()) {
      notices.push_back(static_cast<jv::MessageEvent*>(event)->wParam());
      return true;
    }
    return QWidget::event(event);
  }
  std::vector<quintptr> notices;
};

class SoundAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HasTestSoundServer()) GTEST_SKIP() << "no test sound server (PULSE_RUNTIME_PATH)";
  }

  // A tone file in a folder and under a name with quotes and spaces.
  std::string ToneFile(int ms) {
    const auto folder = root_.base() / "l'\"été\" de Zoé";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "bonjour \"Zoé\" l'ami.wav").string();
    EXPECT_TRUE(jv::WaveFile::write(path, Tone(ms)));
    return path;
  }

  TestRoot root_;
};

TEST_F(SoundAudioTest, AWaveResourceIsHeardForItsLength) {
  const std::optional<QByteArray> bytes = jv::Resources::dataIn("Joyvale", "WAVE", 1000);
  ASSERT_TRUE(bytes);
  const int lengthMs = static_cast<int>(
      jv::WaveFile::parse(std::string_view(bytes->constData(), bytes->size()))->durationMs());

  SinkRecording recording;
  ASSERT_TRUE(recording.running());
  CSound sound;
  EXPECT_TRUE(sound.PlayWave(1000u, QStringLiteral("Joyvale"), false, nullptr));
  recording.stop();
  const std::optional<LoudSpan> heard = recording.loudSpan();
  ASSERT_TRUE(heard) << "nothing was heard";
  EXPECT_NEAR(heard->lengthMs(), lengthMs, kSlackMs);
}

TEST_F(SoundAudioTest, AFileWithQuotesInItsPathIsHeardForItsLength) {
  const std::string file = ToneFile(800);
  SinkRecording recording;
  ASSERT_TRUE(recording.running());
  CSound sound;
  EXPECT_TRUE(sound.PlayFile(file, false, nullptr));
  recording.stop();
  const std::optional<LoudSpan> heard = recording.loudSpan();
  ASSERT_TRUE(heard) << "nothing was heard";
  EXPECT_NEAR(heard->lengthMs(), 800, kSlackMs);
}

TEST_F(SoundAudioTest, TheMciNoticeComesAfterTheFilesLength) {
  const std::string file = ToneFile(700);
  NoticeWindow window;
  SinkRecording recording;
  ASSERT_TRUE(recording.running());
  CSound sound;
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(sound.PlayFile(file, true, &window));
  EXPECT_TRUE(sound.IsBusy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.notices.empty(); }, 10000));
  EXPECT_GE(clock.elapsed(), 700);
  EXPECT_EQ(window.notices, std::vector<quintptr>{kMciNotifySuccessful});
  recording.stop();
  const std::optional<LoudSpan> heard = recording.loudSpan();
  ASSERT_TRUE(heard) << "nothing was heard";
  EXPECT_NEAR(heard->lengthMs(), 700, kSlackMs);
  sound.Close();
}

}  // namespace
}  // namespace jv::test
