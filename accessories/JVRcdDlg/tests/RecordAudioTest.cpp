// The sound player's recording dialog, the real library on the test sound server and X server:
// a tone played into the sink while Record runs is what the saved file holds, for as long as
// it was played.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>

#include "CImageButton.h"
#include "CSound.h"
#include "LOGFONTA.h"
#include "RecordingDeskWindow.h"
#include "RegistryStore.h"
#include "SinkRecording.h"
#include "TestRoot.h"
#include "TestTones.h"
#include "WaveFile.h"
#include "X11Input.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kToneMs = 1500;
// Tolerance of a heard length: the start of a stream and the edges of the tone.
constexpr int kSlackMs = 200;
// How long a capture stream may take to give its first samples after the dialog opens.
constexpr int kCaptureStartMs = 2500;

QDialog* RunningDialog() {
  return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

void ClickButton(QDialog* dialog, int id) {
  for (auto* button : dialog->findChildren<CImageButton*>()) {
    if (button->GetDlgCtrlID() == id) {
      // The frameless dialog's own place: it moves itself when it shows.
      clickAt(dialog->geometry().topLeft() + button->geometry().center());
      QTest::qWait(100);
      return;
    }
  }
  ADD_FAILURE() << "no button " << id;
}

class RecordAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HasTestSoundServer()) GTEST_SKIP() << "no test sound server (PULSE_RUNTIME_PATH)";
    // The build's install folder is the test root's.
    fs::create_directory_symlink(JV_BUILD_DIR "/JVC", root_.root() / "JVC");
    RegistryStore::forDataRoot().setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                           "Install Path", (root_.root() / "JVC").string());
    font_ = MakeLogFont("Arial", -11, FF_SWISS);
    parent_.show();
    ASSERT_TRUE(waitExposed(parent_));
  }

  // Runs the sound player's recording dialog of the real library, with `steps` on the running
  // dialog once it shows; a dialog the steps leave open is cancelled after a while.
  bool RecordWithSteps(const std::function<void(QDialog*)>& steps) {
    bool ran = false;
    QTimer::singleShot(0, &parent_, [&] {
      if (!QTest::qWaitFor([] { return RunningDialog() != nullptr; }, 5000)) return;
      QDialog* dialog = RunningDialog();
      if (!waitExposed(*dialog)) return;
      steps(dialog);
      ran = true;
    });
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      if (QDialog* dialog = RunningDialog()) dialog->reject();
    });
    watchdog.start(30000);
    CSound sound;
    const bool saved = sound.RecordWithDialog(&parent_, "", target_.c_str(), 1, &font_, 2047,
                                              "Enregistrez le message de bienvenue");
    EXPECT_TRUE(ran) << "the dialog did not show";
    return saved;
  }

  TestRoot root_;
  RecordingDeskWindow parent_;
  LOGFONTA font_;
  const fs::path target_ = root_.base() / "MSG00001.WAV";
};

TEST_F(RecordAudioTest, AToneRecordedThroughTheDialogIsSavedWithItsLength) {
  const fs::path toneFile = root_.base() / "tone.wav";
  ASSERT_TRUE(WaveFile::write(toneFile, Tone(440, kToneMs)));
  EXPECT_TRUE(RecordWithSteps([&](QDialog* dialog) {
    QTest::qWait(kCaptureStartMs);
    ClickButton(dialog, 2040);  // Record
    CSound tone;
    ASSERT_TRUE(tone.PlayFile(toneFile.string(), true, nullptr));
    QTest::qWait(kToneMs / 2);
    const QRect frame = dialog->frameGeometry();
    dialog->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(screenshotPath("vmail-record.png"));
    QTest::qWait(kToneMs / 2 + 600);
    ClickButton(dialog, 2034);  // Stop
    ClickButton(dialog, 2044);  // Save
  }));
  const std::optional<WaveSound> saved = WaveFile::read(target_);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->channels, 1);
  EXPECT_EQ(saved->sampleRate, 11025u);
  EXPECT_EQ(saved->bitsPerSample, 8);
  const std::optional<LoudSpan> heard = LoudSpanOf(*saved);
  ASSERT_TRUE(heard) << "the tone is not in the file";
  EXPECT_NEAR(heard->lengthMs(), kToneMs, kSlackMs);
}

TEST_F(RecordAudioTest, CancelSavesNothingAndTellsTheParent) {
  EXPECT_FALSE(RecordWithSteps([](QDialog* dialog) {
    ClickButton(dialog, 2040);  // Record
    QTest::qWait(300);
    ClickButton(dialog, 2024);  // Cancel
  }));
  const std::vector<RecordedMessage> closed = {{WM_ACCESSORYCLOSED, 0, 0}};
  EXPECT_EQ(parent_.Messages(), closed);
  EXPECT_FALSE(fs::exists(target_));
}

}  // namespace
}  // namespace jv::test
