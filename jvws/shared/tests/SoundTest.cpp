// The wave sound player over a fake audio device: the PlaySound setting, the busy object, the
// waiting with its held input, the shared MCI channel and its notices, the MCI error box, and
// the recording dialog library.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BoxesShownBy.h"
#include "CSound.h"
#include "DeskStrings.h"
#include "FakeSoundOutput.h"
#include "InstallFolder.h"
#include "LOGFONTA.h"
#include "MessageEvent.h"
#include "ResourceModule.h"
#include "Resources.h"
#include "Settings.h"
#include "TestRoot.h"
#include "WaveFile.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

constexpr unsigned kGreeting = 1000;  // the desk's standard greeting, module "Joyvale"
const jv::ResourceModule kDesk = QStringLiteral("Joyvale");

// A window that notes the input and MCI notices it gets, with the phase of the test then.
class NotingWindow : public QWidget {
 public:
  // Both pointers are borrowed and read at each event, so the list and the phase must outlive the
  // window. The phase is taken when an event arrives, not when it was posted, which is how input
  // held back until after the sound is told from input delivered while the call still waits.
  NotingWindow(const QString& name, std::vector<std::string>* notes, const std::string* phase)
      : notes_(notes), phase_(phase) {
    setObjectName(name);
    resize(200, 100);
  }

 protected:
  // Types outside the switch leave `what` empty and go unnoted. Each event still reaches
  // QWidget::event, so noting does not change how the window behaves. A note is phase, object name
  // and event: a press on `window_` that was held to the end reads "after desk press".
  bool event(QEvent* event) override {
    std::string what;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        what = "press";
        break;
      case QEvent::MouseButtonRelease:
        what = "release";
        break;
      case QEvent::KeyPress:
        what = "key " + static_cast<QKeyEvent*>(event)->text().toStdString();
        break;
      default:
        if (event->type() == MciNotifyEventType()) {
          const auto* notice = static_cast<jv::MessageEvent*>(event);
          // The numbers are wParam and lParam. The tests below expect 4/1 when a playback is cut
          // off by another one or by Close, and 1/1 when it ran to its end.
          what =
              "notice " + std::to_string(notice->wParam()) + "/" + std::to_string(notice->lParam());
        }
    }
    if (!what.empty()) notes_->push_back(*phase_ + " " + objectName().toStdString() + " " + what);
    return QWidget::event(event);
  }

 private:
  std::vector<std::string>* notes_;
  const std::string* phase_;
};

// Two windows write to one list, so the order of the notes is the order of arrival across both.
// The fake device's log records the plays and also steers them, through `lengthMs`, `refuse` and
// `whilePlaying`. A test sets `phase_` before and after a call, settles the event queue, then
// compares the notes.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.show();
    other_.show();
  }

  void SetSound(int enabled) {
    ASSERT_EQ(jv::WriteSettingInt(jv::DeskString(jv::IDS_GENERAL_SECTION),
                                  jv::DeskString(jv::IDS_PLAY_SOUND), enabled),
              0);
  }

  // The count goes in as a number of bytes, each 0x70, in the format a default WaveSound has. The
  // constant byte lets a test name the expected samples directly: 300 gives std::string(300,
  // '\x70').
  std::string WriteWave(const std::string& name, size_t frames) {
    jv::WaveSound sound;
    sound.samples.assign(frames, '\x70');
    const std::string path = (root_.base() / name).string();
    EXPECT_TRUE(jv::WaveFile::write(path, sound));
    return path;
  }

  // Runs `during` once the sound has started, while the call waits.
  void During(std::function<void()> during) { device_.log.whilePlaying = std::move(during); }

  // Lets what was held or posted arrive.
  void Settle() {
    // Repeated because handling one batch of events can post another.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // The order of these members matters: the windows keep pointers to `notes_` and `phase_`, which
  // must be built before them and destroyed after them.
  TestRoot root_;
  FakeSoundDevice device_;
  std::vector<std::string> notes_;
  std::string phase_ = "before";
  NotingWindow window_{"desk", &notes_, &phase_};
  NotingWindow other_{"other", &notes_, &phase_};
};

// One way to start a sound, with the result expected under each value of the setting and the
// channel it must use. The call is handed object, file and window, and takes what it needs.
struct SettingCase {
  const char* name;
  std::function<bool(CSound&, const std::string& file, QWidget* window)> call;
  bool resultWhenOn;
  bool resultWhenOff;
  SoundChannel channel;
};

// Runs the table with the setting at 1, then at 0. With 0 the plain calls must return false and
// start nothing, while the two that ask for MCI play either way.
TEST_F(SoundTest, OnlyMciPlaysWhenSoundIsOff) {
  const std::string file = WriteWave("greeting.wav", 200);
  const std::vector<SettingCase> cases = {
      {"PlayWaveUntilClick",
       [](CSound& s, const std::string&, QWidget* w) {
         return s.PlayWaveUntilClick(kGreeting, kDesk, w);
       },
       true, false, SoundChannel::Simple},
      {"PlayWaveUntilClick by name",
       [](CSound& s, const std::string&, QWidget* w) {
         // A resource may also be named by text: "1000" has to be accepted just as the number is.
         return s.PlayWaveUntilClick("1000", kDesk, w);
       },
       true, false, SoundChannel::Simple},
      {"PlayWave",
       [](CSound& s, const std::string&, QWidget*) {
         return s.PlayWave(kGreeting, kDesk, false, nullptr);
       },
       true, false, SoundChannel::Simple},
      {"PlayFile",
       [](CSound& s, const std::string& f, QWidget*) { return s.PlayFile(f, false, nullptr); },
       true, false, SoundChannel::Simple},
      {"PlayWave MCI",
       [](CSound& s, const std::string&, QWidget* w) {
         return s.PlayWave(kGreeting, kDesk, true, w);
       },
       true, true, SoundChannel::Mci},
      {"PlayFile MCI",
       [](CSound& s, const std::string& f, QWidget* w) { return s.PlayFile(f, true, w); }, true,
       true, SoundChannel::Mci},
  };
  // Kept short because the calls that do not use MCI return only once their sound has ended.
  device_.log.lengthMs = 20;
  for (int enabled : {1, 0}) {
    SetSound(enabled);
    for (const SettingCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (enabled ? " on" : " off"));
      // The device's log lives on from case to case, so it is emptied to make the count below 1 or
      // 0.
      device_.log.plays.clear();
      // A new object is not busy, so no case can be refused because of the one before it.
      CSound sound;
      EXPECT_EQ(c.call(sound, file, &window_), enabled ? c.resultWhenOn : c.resultWhenOff);
      const bool plays = enabled ? c.resultWhenOn : c.resultWhenOff;
      // The return value alone would not show that a refused call left the device untouched. This
      // is an assert because the next check reads plays[0].
      ASSERT_EQ(device_.log.plays.size(), plays ? 1u : 0u);
      if (plays) {
        EXPECT_EQ(device_.log.plays[0].channel, c.channel);
      }
      // An MCI play returns while its sound still runs; this ends it before the next case.
      sound.Close();
    }
  }
}

// First pins the form of the greeting itself, 8-bit mono at 11025 Hz and longer than a second,
// then checks that its bytes and those of a file reach the device unchanged.
TEST_F(SoundTest, TheGreetingAndAFileArePlayedAsTheyAre) {
  const std::optional<QByteArray> greeting = jv::Resources::dataIn(kDesk, "WAVE", kGreeting);
  ASSERT_TRUE(greeting);
  const std::optional<jv::WaveSound> tune =
      jv::WaveFile::parse(std::string_view(greeting->constData(), greeting->size()));
  ASSERT_TRUE(tune);
  EXPECT_GT(tune->durationMs(), 1000u);
  EXPECT_EQ(tune->sampleRate, 11025u);
  EXPECT_EQ(tune->bitsPerSample, 8);
  EXPECT_EQ(tune->channels, 1);

  // A path with quotes and spaces is only a path.
  const std::string file = WriteWave("l'\"accueil\" de Léa.wav", 300);
  device_.log.lengthMs = 10;
  CSound sound;
  ASSERT_TRUE(sound.PlayWave(kGreeting, kDesk, false, nullptr));
  ASSERT_TRUE(sound.PlayFile(file, false, nullptr));
  // The MCI play of a file comes last because it leaves the object busy, and a busy object would
  // refuse PlayWave.
  ASSERT_TRUE(sound.PlayFile(file, true, nullptr));
  ASSERT_EQ(device_.log.plays.size(), 3u);
  EXPECT_EQ(device_.log.plays[0].samples, tune->samples);
  EXPECT_EQ(device_.log.plays[1].samples, std::string(300, '\x70'));
  EXPECT_EQ(device_.log.plays[2].samples, std::string(300, '\x70'));
  sound.Close();
}

// Busy belongs to the object and not to the device. While it lasts, the three resource calls
// return false before anything is started, so the log stays at one play.
TEST_F(SoundTest, ABusyObjectRefusesUntilItsNextMciCallOrAPlainFile) {
  const std::string file = WriteWave("a.wav", 100);
  CSound sound;
  ASSERT_TRUE(sound.PlayFile(file, true, &window_));
  EXPECT_TRUE(sound.IsBusy());
  device_.log.lengthMs = 10;
  EXPECT_FALSE(sound.PlayWaveUntilClick(kGreeting, kDesk, &window_));
  EXPECT_FALSE(sound.PlayWave(kGreeting, kDesk, false, nullptr));
  EXPECT_FALSE(sound.PlayWave(kGreeting, kDesk, true, &window_));
  EXPECT_EQ(device_.log.plays.size(), 1u);
  EXPECT_TRUE(sound.IsBusy());

  // Another object is not busy.
  CSound other;
  EXPECT_TRUE(other.PlayWave(kGreeting, kDesk, false, nullptr));

  // A plain file play clears busy; a resource's MCI play leaves the object free.
  EXPECT_TRUE(sound.PlayFile(file, false, nullptr));
  EXPECT_FALSE(sound.IsBusy());
  EXPECT_TRUE(sound.PlayWave(kGreeting, kDesk, true, &window_));
  EXPECT_FALSE(sound.IsBusy());
  // Made busy once more to show the other way out: after Close, the same object accepts PlayWave
  // again.
  ASSERT_TRUE(sound.PlayFile(file, true, &window_));
  sound.Close();
  EXPECT_FALSE(sound.IsBusy());
  EXPECT_TRUE(sound.PlayWave(kGreeting, kDesk, false, nullptr));
}

TEST_F(SoundTest, APressBeforeTheCallIsDroppedAndDoesNotStopTheSound) {
  device_.log.lengthMs = 60;
  // postEvent takes ownership of the event, so it must come from the heap. Nothing is processed
  // before the call, so both events are still queued when the sound is asked for.
  QCoreApplication::postEvent(
      &window_, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  // A release queued with it still arrives: it belongs to the press that asked for the sound.
  QCoreApplication::postEvent(
      &window_, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  phase_ = "during";
  CSound sound;
  EXPECT_TRUE(sound.PlayWaveUntilClick(kGreeting, kDesk, &window_));
  phase_ = "after";
  Settle();
  // Had the queued press counted as the stopping click, this would be 0; had it merely been held,
  // "after desk press" would stand in the notes.
  EXPECT_EQ(device_.log.endedByThemselves, 1);
  EXPECT_EQ(notes_, std::vector<std::string>{"after desk release"});
}

// The lambda runs inside the waiting call, so all its input arrives while PlayWaveUntilClick has
// yet to return.
TEST_F(SoundTest, APressDuringTheSoundStopsItAndIsSwallowed) {
  During([this] {
    QTest::keyClick(&other_, Qt::Key_A);
    // A click is a press and a release. The press ends the sound and is used up; the release is
    // held and delivered later.
    QTest::mouseClick(&window_, Qt::LeftButton, {}, QPoint(10, 10));
    // This key comes after the stopping press but before the call returns, so it must still be
    // held and must follow the release.
    QTest::keyClick(&window_, Qt::Key_B);
  });
  phase_ = "during";
  CSound sound;
  EXPECT_TRUE(sound.PlayWaveUntilClick(kGreeting, kDesk, &window_));
  phase_ = "after";
  EXPECT_EQ(device_.log.stopsWhilePlaying, 1);
  EXPECT_FALSE(device_.log.simple->isPlaying());
  Settle();
  // What came meanwhile arrives afterwards, in order; the press that stopped it does not.
  EXPECT_EQ(notes_, (std::vector<std::string>{"after other key a", "after desk release",
                                              "after desk key b"}));
}

// With a click window given, neither a left click elsewhere nor a right click on that window stops
// the sound. The 150 ms run out, and only then do the five events arrive, in the order they were
// made.
TEST_F(SoundTest, OtherInputWaitsForTheEndOfTheSoundInOrder) {
  device_.log.lengthMs = 150;
  During([this] {
    QTest::mouseClick(&other_, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&window_, Qt::RightButton, {}, QPoint(10, 10));
    QTest::keyClick(&window_, Qt::Key_C);
  });
  phase_ = "during";
  CSound sound;
  EXPECT_TRUE(sound.PlayWaveUntilClick(kGreeting, kDesk, &window_));
  phase_ = "after";
  EXPECT_EQ(device_.log.endedByThemselves, 1);
  Settle();
  EXPECT_EQ(notes_, (std::vector<std::string>{"after other press", "after other release",
                                              "after desk press", "after desk release",
                                              "after desk key c"}));
}

// Null widens the choice of window: the left press on `other_`, which only waited in the test
// above, now stops the sound and is used up, leaving just its release.
TEST_F(SoundTest, WithoutAClickWindowAnyPressStopsTheSound) {
  During([this] { QTest::mouseClick(&other_, Qt::LeftButton, {}, QPoint(10, 10)); });
  phase_ = "during";
  CSound sound;
  EXPECT_TRUE(sound.PlayWaveUntilClick(kGreeting, kDesk, nullptr));
  phase_ = "after";
  EXPECT_EQ(device_.log.stopsWhilePlaying, 1);
  Settle();
  EXPECT_EQ(notes_, std::vector<std::string>{"after other release"});
}

// These calls have no stopping click, so even a left press is kept, and both halves of the click
// arrive after the sound. The loop checks this for a resource, then for a file.
TEST_F(SoundTest, APlainPlayWaitsForItsEndAndHoldsEveryPress) {
  device_.log.lengthMs = 100;
  const std::string file = WriteWave("a.wav", 100);
  for (const bool fromFile : {false, true}) {
    notes_.clear();
    // The count and the notes carry over from round to round, so both start afresh.
    device_.log.endedByThemselves = 0;
    During([this] { QTest::mouseClick(&window_, Qt::LeftButton, {}, QPoint(10, 10)); });
    phase_ = "during";
    CSound sound;
    EXPECT_TRUE(fromFile ? sound.PlayFile(file, false, nullptr)
                         : sound.PlayWave(kGreeting, kDesk, false, nullptr));
    phase_ = "after";
    EXPECT_EQ(device_.log.endedByThemselves, 1);
    Settle();
    EXPECT_EQ(notes_, (std::vector<std::string>{"after desk press", "after desk release"}));
  }
}

// The inner play takes over the channel from inside the outer wait. The outer call must not go on
// waiting for the sound that was replaced: it returns true and leaves the channel silent.
TEST_F(SoundTest, ASoundStartedDuringAWaitEndsThatWaitWithIt) {
  bool innerPlayed = false;
  During([&] {
    // Set only here so that it applies to the inner sound; the outer one has already started.
    device_.log.lengthMs = 30;
    CSound inner;
    innerPlayed = inner.PlayWave(kGreeting, kDesk, false, nullptr);
  });
  CSound outer;
  EXPECT_TRUE(outer.PlayWaveUntilClick(kGreeting, kDesk, &window_));
  EXPECT_TRUE(innerPlayed);
  EXPECT_EQ(device_.log.plays.size(), 2u);
  EXPECT_FALSE(device_.log.simple->isPlaying());
}

// The objects share one MCI channel, while a notice goes to the window given with the play it is
// about. The steps build on each other: a play replaced, a play run out, a play closed through
// another object, and a play whose window is gone.
TEST_F(SoundTest, ASecondMciPlayClosesTheFirstAndEachWindowHearsOfItsOwn) {
  const std::string file = WriteWave("a.wav", 100);
  CSound first;
  CSound second;
  ASSERT_TRUE(first.PlayFile(file, true, &window_));
  ASSERT_TRUE(second.PlayFile(file, true, &other_));
  Settle();
  EXPECT_EQ(notes_, std::vector<std::string>{"before desk notice 4/1"});
  EXPECT_TRUE(device_.log.mci->isPlaying());

  notes_.clear();
  // Ends the playback by hand instead of waiting for its length. The log's pointer must be cast to
  // the fake to reach end().
  static_cast<FakeSoundOutput*>(device_.log.mci)->end();
  Settle();
  EXPECT_EQ(notes_, std::vector<std::string>{"before other notice 1/1"});
  EXPECT_TRUE(second.IsBusy());  // until its next MCI call

  // Close cuts the playback off, whoever started it, and frees the object.
  notes_.clear();
  CSound third;
  ASSERT_TRUE(third.PlayWave(kGreeting, kDesk, true, &window_));
  // `third` started what is playing now, so its window gets the 4/1 notice, although the Close
  // comes from `second`.
  second.Close();
  EXPECT_FALSE(device_.log.mci->isPlaying());
  EXPECT_FALSE(second.IsBusy());
  Settle();
  EXPECT_EQ(notes_, std::vector<std::string>{"before desk notice 4/1"});

  // A window that is gone is not told.
  notes_.clear();
  {
    // The window is destroyed at the end of this block while its playback still runs. The list
    // outlives it, so a notice that still arrived would show there.
    NotingWindow gone("gone", &notes_, &phase_);
    ASSERT_TRUE(first.PlayFile(file, true, &gone));
  }
  static_cast<FakeSoundOutput*>(device_.log.mci)->end();
  Settle();
  EXPECT_TRUE(notes_.empty());
}

// An MCI file play that has to fail: `refuse` makes the fake device turn it down, and `code` is
// the error the box must name.
struct MciErrorCase {
  const char* name;
  std::string file;
  bool refuse;
  int code;
};

TEST_F(SoundTest, MciErrorsShowTheBoxAndFail) {
  const std::string good = WriteWave("good.wav", 100);
  const std::string notWave = (root_.base() / "notes.txt").string();
  // The text begins with the letters RIFF, so a look at the first four bytes alone would not
  // reject it. The temporary stream closes at the end of the statement, so the file is complete
  // before it is played.
  std::ofstream(notWave) << "RIFF, but not really";
  // Opening a pipe for reading would wait for a writer that never comes.
  const std::string pipe = (root_.base() / "pipe.wav").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A path that names nothing, the empty one included, counts as not found; something that exists
  // but is no wave file counts as invalid. The last row has a playable file, so its failure can
  // only come from the device.
  const std::vector<MciErrorCase> cases = {
      {"missing", (root_.base() / "missing.wav").string(), false, MCIERR_FILE_NOT_FOUND},
      {"empty path", "", false, MCIERR_FILE_NOT_FOUND},
      {"folder", root_.base().string(), false, MCIERR_INVALID_FILE},
      {"pipe", pipe, false, MCIERR_INVALID_FILE},
      {"not a wave", notWave, false, MCIERR_INVALID_FILE},
      {"no device", good, true, MCIERR_HARDWARE},
  };
  for (const MciErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    device_.log.refuse = c.refuse;
    CSound sound;
    // Starts as true so that the false expected below can only come from the call.
    bool result = true;
    const std::vector<QString> boxes =
        BoxesShownBy([&] { result = sound.PlayFile(c.file, true, &window_); });
    EXPECT_FALSE(result);
    EXPECT_FALSE(sound.IsBusy());
    ASSERT_EQ(boxes.size(), 1u);
    // The two spaces after the colon are part of the expected text.
    EXPECT_EQ(boxes[0], QStringLiteral("MCI Error(%1):  %2").arg(c.code).arg(MciErrorText(c.code)));
  }
  // The check above takes its wording from MciErrorText itself, so this one pins the actual French
  // text for one code.
  EXPECT_TRUE(MciErrorText(MCIERR_FILE_NOT_FOUND).startsWith("Le fichier indiqué est introuvable"));
}

// The counterpart of the error box test: a resource that is not found and a plain file that cannot
// be played give false, with no box and no play.
TEST_F(SoundTest, AMissingOrUnplayableSoundFailsQuietly) {
  // Not PCM: as good as missing.
  const std::string floatFile = (root_.base() / "float.wav").string();
  {
    std::string bytes = jv::WaveFile::serialize(jv::WaveSound{1, 8000, 8, "abcd"});
    // The tag follows the 12-byte RIFF header and the 8-byte header of the format chunk, hence
    // offset 20. PCM is 1 and floating point is 3; the field is little-endian, so changing its low
    // byte is enough.
    bytes[20] = 3;  // the format tag
    std::ofstream(floatFile, std::ios::binary) << bytes;
  }
  device_.log.lengthMs = 10;
  CSound sound;
  const std::vector<QString> boxes = BoxesShownBy([&] {
    EXPECT_FALSE(sound.PlayWaveUntilClick(4242u, kDesk, &window_));
    EXPECT_FALSE(sound.PlayWaveUntilClick("nothing", kDesk, &window_));
    EXPECT_FALSE(sound.PlayWave(4242u, kDesk, false, nullptr));
    // Asking for MCI does not bring up the error box when it is the resource that cannot be found.
    EXPECT_FALSE(sound.PlayWave(4242u, kDesk, true, &window_));
    EXPECT_FALSE(sound.PlayWave(kGreeting, QStringLiteral("NoSuchModule"), true, &window_));
    EXPECT_FALSE(sound.PlayFile((root_.base() / "missing.wav").string(), false, nullptr));
    EXPECT_FALSE(sound.PlayFile(floatFile, false, nullptr));
  });
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(device_.log.plays.empty());
}

// The recording dialog library, as the tests built it, in the test root's install folder.
class RecordTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    install_ = MakeInstallFolder(root_.root());
    root_.set("JV_TEST_RECORDER_LOG", log_.string());
    // A marker: the tests check that it is current again after a recording, although the log shows
    // the library loaded under the module JVRcdDlg.
    jv::SetCurrentResourceModule(QStringLiteral("Before"));
    font_.lfHeight = -12;
    std::strcpy(font_.lfFaceName, "Arial");
    // Renamed from "desk" so that parent=page in the log shows this window was passed on.
    window_.setObjectName("page");
  }
  // The current module is not part of the fixture, so it is reset here lest "Before" carry over
  // into later tests.
  void TearDown() override { jv::SetCurrentResourceModule({}); }

  void Install(const char* library) {
    fs::copy_file(library, install_ / "JVRcdDlg.so", fs::copy_options::overwrite_existing);
  }

  // All arguments but the title are fixed, and the log repeats them, as in scale=2 and ok=2047.
  // The title also picks the outcome: "save" makes the test recorder write `save_`, while the long
  // French title acts as a cancel.
  bool Record(const std::string& title) {
    CSound sound;
    return sound.RecordWithDialog(&window_, "start.wav", save_.c_str(), 2, &font_, 2047,
                                  title.c_str());
  }

  // Reading uses the log up: the file is removed, so the next call returns only lines written
  // since. If no log was written, the result is empty.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(log_);
    return lines;
  }

  fs::path install_;
  // May be built from `root_` because base class members are constructed before these.
  fs::path log_ = root_.base() / "recorder.log";
  std::string save_ = (root_.base() / "new greeting.wav").string();
  LOGFONTA font_;
};

TEST_F(RecordTest, SavedAndCancelledRecordingsRunTheDialogInTheLibrarysModule) {
  Install(JV_TEST_RECORDER);
  EXPECT_TRUE(Record("save"));
  EXPECT_EQ(jv::CurrentResourceModule(), "Before");
  // The part of the first log line common to both recordings; each check appends its own title.
  const std::string loaded = "load module=JVRcdDlg parent=page start=start.wav save=" + save_ +
                             " scale=2 font=Arial ok=2047 title=";
  EXPECT_EQ(LogLines(), (std::vector<std::string>{loaded + "save", "do", "deleted"}));
  EXPECT_TRUE(jv::WaveFile::read(save_));

  // Without this, the file saved by the first recording would still be there for the last check to
  // find.
  fs::remove(save_);
  EXPECT_FALSE(Record("Enregistrez le message de bienvenue"));
  EXPECT_EQ(jv::CurrentResourceModule(), "Before");
  EXPECT_EQ(LogLines(), (std::vector<std::string>{loaded + "Enregistrez le message de bienvenue",
                                                  "do", "deleted"}));
  EXPECT_FALSE(fs::exists(save_));
}

// The first call finds no library at all, the second one that lacks an entry point. The log is
// read once at the end, so its being empty covers both.
TEST_F(RecordTest, AMissingLibraryOrEntryPointCallsNothing) {
  EXPECT_FALSE(Record("save"));
  EXPECT_EQ(jv::CurrentResourceModule(), "Before");

  Install(JV_TEST_RECORDER_PARTIAL);
  EXPECT_FALSE(Record("save"));
  EXPECT_EQ(jv::CurrentResourceModule(), "Before");
  EXPECT_TRUE(LogLines().empty());
  EXPECT_FALSE(fs::exists(save_));
}

}  // namespace
}  // namespace jv::test
