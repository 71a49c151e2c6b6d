// The recording dialog offscreen with a fake microphone and loudspeaker: what its buttons do,
// what it saves, what it tells its parent, and how it fails.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "AccessoryMessages.h"
#include "CArtProgressCtrl.h"
#include "CImageButton.h"
#include "CRecordDialog.h"
#include "CSound.h"
#include "FakeCapture.h"
#include "FakeSoundOutput.h"
#include "LOGFONTA.h"
#include "MessageEvent.h"
#include "RecordingDeskWindow.h"
#include "TestRoot.h"
#include "WaveFile.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 11025;
constexpr size_t kLimitBytes = 88200;  // eight seconds at 11025 one-byte samples
// What the parent has received after a cancel. Tests compare the whole list, so a repeated notice
// fails as surely as a lacking one.
const std::vector<RecordedMessage> kClosed = {{WM_ACCESSORYCLOSED, 0, 0}};

// `ms` milliseconds of 8-bit samples, all `value`.
std::string Samples(int ms, char value = '\x90') {
  // Multiplying before dividing keeps the fraction until the end: 500 ms gives 5512500 / 1000 =
  // 5512 bytes, the half sample being cut off.
  return std::string(size_t(ms) * kRate / 1000, value);
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers every message box that opens while it lives, keeping its text.
class BoxAnswerer {
 public:
  // An open modal box runs its own event loop and holds up the test's code. The timer still fires
  // in that loop, so the box gets closed from inside it.
  BoxAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // The recording dialog can be the active modal widget too. The cast fails for it, so it is
      // left open.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.push_back(box->text());
        box->accept();
      }
    });
    timer_.start();
  }
  std::vector<QString> texts;

 private:
  QTimer timer_;
};

QString MciBox(int code) {
  return QStringLiteral("MCI Error(%1):  %2").arg(code).arg(MciErrorText(code));
}

// Runs an action from the event loop once its parent widget has first shown.
class OnShown : public QObject {
 public:
  // The widget is the parent and so the owner; callers can drop the pointer that new gives them.
  OnShown(QWidget* widget, std::function<void()> action)
      : QObject(widget), action_(std::move(action)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // A widget may be shown more than once. The exchange below empties action_, so later Show
    // events do nothing.
    if (event->type() == QEvent::Show && action_) {
      // The zero delay lets the widget finish its own show handling before the action starts to
      // click in it.
      QTimer::singleShot(0, this, std::exchange(action_, {}));
    }
    // False passes the event on; true would keep it from the widget.
    return false;
  }

 private:
  std::function<void()> action_;
};

class RecordDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each run of the factory makes new fakes. capture_ only borrows the newest one, so it may be
    // used no longer than the device that owns it lives. The logs belong to the fixture and
    // outlast both fakes.
    WaveDevice::SetPartsFactory([this] {
      auto capture = std::make_unique<FakeCapture>(&captureLog_);
      capture_ = capture.get();
      return WaveDevice::Parts{std::move(capture),
                               std::make_unique<FakeSoundOutput>(SoundChannel::Mci, &soundLog_)};
    });
    font_ = MakeLogFont("Arial", -11, FF_SWISS);
    // Normal weight, so the bold font that the layout test finds cannot simply be this one.
    font_.lfWeight = 400;
    parent_.show();
  }
  // The factory holds a pointer to this fixture, so it has to go before the fixture does.
  void TearDown() override { WaveDevice::SetPartsFactory(nullptr); }

  // Makes the dialog as the sound player does, runs `whileOpen` once it runs, and gives
  // DoAction's result.
  int Run(const std::function<void(CRecordDialog&)>& whileOpen, const std::string& source = "") {
    EXPECT_EQ(CRecordDialog::LoadDialog(&parent_, source.c_str(), target_.c_str(), 1, &font_, 2044,
                                        "Enregistrer un message vocal pour Zoé Martin"),
              1);
    // dialog_ takes ownership and keeps the dialog after Run returns, which lets tests look at
    // capture_ once the dialog has ended.
    dialog_.reset(CRecordDialog::CreatedDialog());
    EXPECT_TRUE(dialog_);
    if (!dialog_) return -1;
    // If the dialog ends without having been shown, these steps never run. The failure test relies
    // on that for its missing source.
    new OnShown(dialog_.get(), [this, whileOpen] {
      // A failed ASSERT in the steps returns from their lambda alone, so the cancel below still
      // ends the dialog and the test cannot hang here.
      whileOpen(*dialog_);
      // Whatever the steps left open ends now.
      if (dialog_->isVisible()) dialog_->OnCancel();
    });
    return CRecordDialog::RunCreatedDialog();
  }

  static void Click(CRecordDialog& dialog, int id) { dialog.Button(id)->click(); }

  // Lets the queued notices arrive.
  static void Settle() {
    // Handling one notice can queue another, so one round might not be enough.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // The name is fixed, so a second call in the same test writes over the first file.
  std::string SourceFile(const WaveSound& sound) {
    const fs::path file = root_.base() / "greeting.wav";
    EXPECT_TRUE(WaveFile::write(file, sound));
    return file.string();
  }

  // The order of these members matters. target_ is built from root_, and destruction runs
  // backwards, so dialog_ goes before the parent window and before the logs that its fakes write
  // to.
  TestRoot root_;
  FakeCaptureLog captureLog_;
  FakeCapture* capture_ = nullptr;
  FakeSoundLog soundLog_;
  LOGFONTA font_;
  RecordingDeskWindow parent_;
  std::unique_ptr<CRecordDialog> dialog_;
  fs::path target_ = root_.base() / "MSG00042.WAV";
};

TEST_F(RecordDialogTest, ARecordingKeepsWhatCameAfterTheClickAndSaves) {
  BoxAnswerer boxes;
  const int result = Run([&](CRecordDialog& dialog) {
    EXPECT_FALSE(dialog.Button(CRecordDialog::kSave)->isEnabled());
    // Capture runs from the opening; what it held when Record came is not kept.
    EXPECT_TRUE(capture_->running());
    // Three sample values mark the three phases: 0x10 before Record, 0x90 while recording, 0x20
    // after Stop. Only the middle one may turn up in the file.
    capture_->capture(Samples(500, '\x10'));
    Click(dialog, CRecordDialog::kRecord);
    EXPECT_TRUE(dialog.Button(CRecordDialog::kSave)->isEnabled());
    capture_->arrive(Samples(2000));
    Click(dialog, CRecordDialog::kStop);
    // The bar counts milliseconds of sound: 22050 bytes at 11025 a second are 2000.
    EXPECT_EQ(dialog.TimeBar()->GetPos(), 2000);
    capture_->arrive(Samples(300, '\x20'));
    Click(dialog, CRecordDialog::kSave);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(boxes.texts.empty());
  const std::optional<WaveSound> saved = WaveFile::read(target_);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (WaveSound{1, kRate, 8, Samples(2000)}));
  // Record takes up the capture that is already running and does not start another.
  EXPECT_EQ(captureLog_.starts, 1);
  EXPECT_FALSE(capture_->running());
  // A save is told by the result 1 alone; the closing notice belongs to cancelling.
  EXPECT_TRUE(parent_.Messages().empty());
}

TEST_F(RecordDialogTest, TheSavedFileHasTheRecordersHeader) {
  Run([&](CRecordDialog& dialog) {
    Click(dialog, CRecordDialog::kRecord);
    capture_->arrive(Samples(1001));
    Click(dialog, CRecordDialog::kSave);
  });
  const std::string bytes = ReadBytes(target_);
  // The checks below read fixed offsets up to byte 44, so a shorter file must stop the test here.
  ASSERT_GE(bytes.size(), 44u);
  // Copies a little-endian field into the low bytes of a zeroed number, so two-byte fields come
  // out right as well. This needs a little-endian host.
  auto field = [&](size_t offset, size_t size) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, size);
    return value;
  };
  const uint32_t data = uint32_t(Samples(1001).size());  // 11036, even: no pad byte
  struct Field {
    const char* name;
    size_t offset, size;
    uint32_t expected;
  };
  // The RIFF size leaves out its own eight leading bytes: 36 + 11036 = 11072, while the whole file
  // has 44 + 11036 = 11080.
  const Field fields[] = {
      {"RIFF size", 4, 4, 36 + data}, {"fmt size", 16, 4, 16}, {"format tag", 20, 2, 1},
      {"channels", 22, 2, 1},         {"rate", 24, 4, 11025},  {"bytes per second", 28, 4, 11025},
      {"block align", 32, 2, 1},      {"bits", 34, 2, 8},      {"data size", 40, 4, data},
  };
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  for (const Field& f : fields) EXPECT_EQ(field(f.offset, f.size), f.expected) << f.name;
  EXPECT_EQ(bytes.size(), 44u + data);
}

TEST_F(RecordDialogTest, ARecordingStopsByItselfAtEightSecondsOfSound) {
  Run([&](CRecordDialog& dialog) {
    Click(dialog, CRecordDialog::kRecord);
    // Sound comes faster than the clock: the limit counts samples.
    for (int i = 0; i < 11; ++i) capture_->arrive(Samples(1000));
    // Eight of the eleven chunks make 8 × 11025 = 88200 bytes, exactly the limit, so the last
    // three must add nothing. The notices of the stop are let in before the checks.
    Settle();
    EXPECT_EQ(dialog.TimeBar()->Percent(), 100);
    EXPECT_EQ(dialog.Device().lengthMs(), 8000u);
    EXPECT_FALSE(dialog.Device().isRecording());
    Click(dialog, CRecordDialog::kSave);
  });
  const std::optional<WaveSound> saved = WaveFile::read(target_);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->samples.size(), kLimitBytes);
}

TEST_F(RecordDialogTest, PlayPlaysTheSourceAndCancelLeavesItAndTellsTheParent) {
  // 22050 samples of two bytes each: one second of sound in a format other than the recorder's
  // own.
  const WaveSound greeting{1, 22050, 16, std::string(22050 * 2, '\x05')};
  const std::string source = SourceFile(greeting);
  const std::string before = ReadBytes(source);
  // Source and target are the same file here, so the byte comparison at the end also shows that
  // cancelling wrote nothing to the target.
  target_ = source;
  // The fake ends its playback after 20 ms, so the test need not wait out the full second.
  soundLog_.lengthMs = 20;
  const int result = Run(
      [&](CRecordDialog& dialog) {
        EXPECT_FALSE(dialog.Button(CRecordDialog::kSave)->isEnabled());
        Click(dialog, CRecordDialog::kPlay);
        // ASSERT rather than EXPECT, because the next line reads the first entry.
        ASSERT_EQ(soundLog_.plays.size(), 1u);
        EXPECT_EQ(soundLog_.plays[0].samples, greeting.samples);
        EXPECT_TRUE(dialog.IsBusy());
        // Waiting runs the event loop, which the end of the sound needs in order to arrive. Five
        // seconds is just the upper bound.
        ASSERT_TRUE(QTest::qWaitFor([&] { return soundLog_.endedByThemselves == 1; }, 5000));
        Settle();
        // The bar ends at the length of the sound, 1000 ms, and not at the 20 ms the fake took.
        EXPECT_EQ(dialog.TimeBar()->GetPos(), 1000);
        Click(dialog, CRecordDialog::kCancel);
      },
      source);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(source), before);
  EXPECT_EQ(parent_.Messages(), kClosed);
}

TEST_F(RecordDialogTest, EscapeCancelsWithoutSavingARecording) {
  const int result = Run([&](CRecordDialog& dialog) {
    Click(dialog, CRecordDialog::kRecord);
    capture_->arrive(Samples(700));
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(fs::exists(target_));
  // Escape has the same outcome as the Cancel button: result 0 and one closing notice.
  EXPECT_EQ(parent_.Messages(), kClosed);
  EXPECT_FALSE(capture_->running());
}

TEST_F(RecordDialogTest, FailuresShowTheErrorBoxAndEndTheDialogWithNothingSaved) {
  // One way to fail. setUp runs after the logs are cleared and before the dialog is made; empty
  // steps mean that the dialog must fail before it is shown.
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string source;
    std::function<void(CRecordDialog&)> steps;
    int code;
  };
  const Case cases[] = {
      {"missing source", {}, (root_.base() / "none.wav").string(), {}, MCIERR_FILE_NOT_FOUND},
      {"no microphone", [this] { captureLog_.refuse = true; }, "",
       [](CRecordDialog& d) { Click(d, CRecordDialog::kRecord); }, MCIERR_WAVE_INPUTSUNSUITABLE},
      {"microphone lost while recording",
       {},
       "",
       [this](CRecordDialog& d) {
         Click(d, CRecordDialog::kRecord);
         capture_->arrive(Samples(200));
         capture_->fail();
         Settle();
       },
       MCIERR_HARDWARE},
      {"no loudspeaker", [this] { soundLog_.refuse = true; }, "",
       [this](CRecordDialog& d) {
         Click(d, CRecordDialog::kRecord);
         capture_->arrive(Samples(200));
         Click(d, CRecordDialog::kPlay);
       },
       MCIERR_HARDWARE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the refusals that an earlier case switched on, so each case meets only its own
    // failure.
    captureLog_ = {};
    soundLog_ = {};
    parent_.ClearMessages();
    if (c.setUp) c.setUp();
    BoxAnswerer boxes;
    bool ran = false;
    const int result = Run(
        [&](CRecordDialog& dialog) {
          ran = true;
          if (c.steps) c.steps(dialog);
          // Run cancels a dialog that is still open, and that gives 0 as well. This check is what
          // tells an ending by failure from that cancel.
          EXPECT_FALSE(dialog.isVisible());
        },
        c.source);
    EXPECT_EQ(result, 0);
    // Comparing the whole list also catches a second box for the same failure.
    EXPECT_EQ(boxes.texts, std::vector<QString>{MciBox(c.code)});
    // An empty std::function equals nullptr, so this expects no steps for the missing source and
    // steps for the others.
    EXPECT_EQ(ran, c.steps != nullptr);
    EXPECT_FALSE(fs::exists(target_));
    // Unlike a cancel, a failure sends the parent no closing notice.
    EXPECT_TRUE(parent_.Messages().empty());
    // The dialog must be gone before the next turn resets the logs its fakes point to.
    dialog_.reset();
  }
}

// Writes fail as on a full disk while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the program can handle.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit goes down; with the hard limit untouched, the destructor may raise it
    // again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back first, so the old signal handler is never in force while the low limit
  // holds.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(RecordDialogTest, AFailedSaveKeepsTheOldFile) {
  const std::string old = SourceFile(WaveSound{1, kRate, 8, Samples(100, '\x70')});
  const std::string before = ReadBytes(old);
  // The old file is only the target. Run gets no source, so the dialog opens without a sound.
  target_ = old;
  BoxAnswerer boxes;
  const int result = Run([&](CRecordDialog& dialog) {
    Click(dialog, CRecordDialog::kRecord);
    capture_->arrive(Samples(2000));
    // Two seconds need 22050 bytes and a header, far over 4096, so the save breaks off partway.
    // The limit covers the whole process and ends with this lambda.
    FileSizeLimit full(4096);
    Click(dialog, CRecordDialog::kSave);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.texts, std::vector<QString>{MciBox(MCIERR_FILE_NOT_SAVED)});
  EXPECT_EQ(ReadBytes(old), before);
  // The greeting is one of the two entries; a partial file from the failed save would make a
  // third.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_.base()), {}), 2) << "a file left behind";
}

TEST_F(RecordDialogTest, ASecondDialogIsRefusedWhileOneRuns) {
  // None of the calls is expected to give -1, so a step that did not run shows up as a failure.
  int nested = -1;
  // The optional tells "never asked" from "asked and got null".
  std::optional<CRecordDialog*> nestedDialog;
  int nestedRun = -1;
  Run([&](CRecordDialog& dialog) {
    nested = CRecordDialog::LoadDialog(&dialog, "", "other.wav", 1, &font_, 2047, "");
    nestedDialog = CRecordDialog::CreatedDialog();
    nestedRun = CRecordDialog::RunCreatedDialog();
    Click(dialog, CRecordDialog::kCancel);
  });
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(nestedDialog, std::optional<CRecordDialog*>(nullptr));
  // RunCreatedDialog gives 2 when there is no created dialog to run, both here and after the outer
  // one has gone.
  EXPECT_EQ(nestedRun, 2);
  // Once it has ended, the library makes dialogs again.
  dialog_.reset();
  EXPECT_EQ(CRecordDialog::CreatedDialog(), nullptr);
  EXPECT_EQ(CRecordDialog::RunCreatedDialog(), 2);
}

TEST_F(RecordDialogTest, TheDialogIsLaidOutFromItsTemplateAtTheScale) {
  // The load gets the address of font_ and could write through it, hence the copy beforehand.
  const LOGFONTA before = font_;
  ASSERT_EQ(CRecordDialog::LoadDialog(&parent_, "", target_.c_str(), 2, &font_, 2047, "Bonjour"),
            1);
  dialog_.reset(CRecordDialog::CreatedDialog());
  EXPECT_EQ(std::memcmp(&font_, &before, sizeof font_), 0) << "the caller's font changed";
  EXPECT_EQ(dialog_->size(), QSize(816, 608));
  EXPECT_EQ(dialog_->BoldFont().pixelSize(), 32);
  EXPECT_TRUE(dialog_->BoldFont().bold());
  EXPECT_EQ(dialog_->Title(), "Bonjour");
  struct Place {
    int id;
    QPoint corner;
  };
  // Dialog units × 6/4 across and × 13/8 down, times 2.
  const Place places[] = {{CRecordDialog::kRecord, {106, 260}},
                          {CRecordDialog::kStop, {286, 260}},
                          {CRecordDialog::kPlay, {454, 260}},
                          {CRecordDialog::kSave, {604, 244}},
                          {CRecordDialog::kCancel, {604, 308}}};
  for (const Place& place : places) {
    SCOPED_TRACE(place.id);
    const CImageButton* button = dialog_->Button(place.id);
    EXPECT_EQ(button->pos(), place.corner);
    // A button takes part in the layout even when its picture did not load; its empty size would
    // give that away.
    EXPECT_FALSE(button->size().isEmpty()) << "no picture";
  }
  EXPECT_EQ(dialog_->TimeBar()->geometry(), QRect(106, 422, 616, 66));
  // The range is the recording limit in milliseconds, whatever the scale.
  EXPECT_EQ(dialog_->TimeBar()->GetRange(), 8000);
}

}  // namespace
}  // namespace jv::test
