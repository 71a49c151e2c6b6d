// A voice message from one child to another through the real desk, the shipped voice-mail and
// recording libraries, the test X server and the test sound server: Anna calls Zoé, hears the
// ring and Zoé's greeting, records a tone; Zoé's lamp blinks, she listens to it and deletes it;
// Zoé records a greeting, which Anna's next call plays. What is played and recorded is heard
// through the sink's monitor. Screenshots vmail-send.png, vmail-player.png and the captured
// playback vmail-playback.wav under build/screenshots/.
#include <QApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "CConfirmationDlg.h"
#include "CDDB.h"
#include "CGridWnd.h"
#include "CImage.h"
#include "CImageButton.h"
#include "CSound.h"
#include "DeskScreensFixture.h"
#include "IniSettings.h"
#include "SettingsFolders.h"
#include "SinkRecording.h"
#include "TestTones.h"
#include "WaveFile.h"
#include "X11Input.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kVoiceMailId = 5;
constexpr int kToneMs = 1500;
constexpr int kSlackMs = 200;
// A capture stream gives its first samples this long after the dialog opens, at most.
constexpr int kCaptureStartMs = 2500;
constexpr int kWindowSamples = SinkRecording::kRate / 20;  // 50 ms

enum Control : int {
  kStop = 1200,
  kListen = 2120,
  kGreeting = 2020,
  kPlay = 100,
  kRecordGreeting = 120,
  kDialogRecord = 2040,
  kDialogStop = 2034,
  kDialogSave = 2044,
  kDialogCancel = 2024,
};

// The strength of one frequency in a window of samples (Goertzel).
double Strength(const int16_t* samples, int count, double hertz) {
  const double k = 2 * std::cos(2 * std::numbers::pi * hertz / SinkRecording::kRate);
  double s1 = 0, s2 = 0;
  for (int i = 0; i < count; ++i) {
    const double s = samples[i] + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// What each 50-ms window of a recording holds: ' ' quiet, else the letter of the group of
// frequencies clearly strongest there, or '?' when none is.
std::string Windows(const QByteArray& bytes, const std::map<char, std::vector<double>>& groups) {
  const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
  const int count = int(bytes.size() / 2);
  std::string out;
  for (int at = 0; at + kWindowSamples <= count; at += kWindowSamples) {
    int peak = 0;
    for (int i = at; i < at + kWindowSamples; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    if (peak <= 1500) {
      out += ' ';
      continue;
    }
    std::vector<std::pair<double, char>> strengths;
    for (const auto& [letter, frequencies] : groups) {
      double strength = 0;
      for (double hertz : frequencies) {
        strength = std::max(strength, Strength(samples + at, kWindowSamples, hertz));
      }
      strengths.emplace_back(strength, letter);
    }
    std::sort(strengths.rbegin(), strengths.rend());
    out += strengths.size() < 2 || strengths[0].first > 3 * strengths[1].first ? strengths[0].second
                                                                               : '?';
  }
  return out;
}

// The ring (r), the standard greeting's notes (s) and Zoé's greeting tone (z).
const std::map<char, std::vector<double>> kCallSounds = {
    {'r', {440, 480}}, {'s', {523.25, 659.25, 783.99, 1046.5}}, {'z', {880}}};

// Whether `heard` is the ring and then `greeting`, nothing else: ring windows first (with the
// ring's pause), then the greeting's.
::testing::AssertionResult RingThen(const std::string& heard, char greeting) {
  const size_t firstRing = heard.find('r');
  const size_t lastRing = heard.rfind('r');
  const size_t firstGreeting = heard.find(greeting);
  if (firstRing == std::string::npos || firstGreeting == std::string::npos ||
      heard.find_first_not_of(" ?") != firstRing || lastRing > firstGreeting ||
      std::count(heard.begin(), heard.end(), greeting) < 8) {
    return ::testing::AssertionFailure() << "heard \"" << heard << "\"";
  }
  return ::testing::AssertionSuccess();
}

CImageButton* ButtonOf(QWidget* window, int id) {
  for (QWidget* child : window->findChildren<QWidget*>()) {
    auto* button = dynamic_cast<CImageButton*>(child);
    if (button && button->GetDlgCtrlID() == id && button->isVisible()) return button;
  }
  return nullptr;
}

void Click(QWidget* window, int id) {
  CImageButton* button = ButtonOf(window, id);
  ASSERT_NE(button, nullptr) << id;
  clickAt(button->mapToGlobal(button->rect().center()));
  QTest::qWait(150);
}

void Screenshot(QWidget* window, const char* name) {
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(window->screen()
                  ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                  .save(screenshotPath(QString::fromLatin1(name))));
}

class VMailDeskX11Test : public DeskScreensTest {
 protected:
  VMailDeskX11Test() {
    for (const char* library : {"libJVVMail.so", "libJVRcdDlg.so", "libJVIcnEdt.so"}) {
      fs::create_symlink(fs::path(JV_INSTALL_DIR) / library, install() / library);
    }
    SetAccessories({"JVVMail.dll"});
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
  }
  ~VMailDeskX11Test() override { CDDB::SetStaticPalette(nullptr); }

  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
    if (!HasTestSoundServer()) GTEST_SKIP() << "no test sound server (PULSE_RUNTIME_PATH)";
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    platform_.screen = {screen.width(), screen.height()};
    AddKid("Anna", [](CKid& kid) { kid.m_lastName = "Martin"; });
    AddKid("Zoé", [](CKid& kid) { kid.m_lastName = "Martin"; });
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
  }

  // The desk of the child at `index` of the selection screen (the guest is first).
  CDeskWin* OpenDesk(int index) {
    Choose(index);
    CDeskWin* desk = main_->DeskWin();
    EXPECT_NE(desk, nullptr);
    if (!desk) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk->isVisible(); }, 5000));
    QTest::qWait(300);
    return desk;
  }
  void LeaveDesk(CDeskWin* desk) {
    CImageButton* stop = desk->GetButton(CDeskWin::kStop);
    ASSERT_NE(stop, nullptr);
    clickAt(stop->mapToGlobal(stop->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk->isVisible(); }, 5000));
    QTest::qWait(300);
  }
  // Clicks the telephone and waits for the voice-mail window.
  QWidget* OpenPhone(CDeskWin* desk) {
    movePointer(desk->mapToGlobal(Phone(desk).center()));
    QTest::qWait(200);
    clickAt(desk->mapToGlobal(Phone(desk).center()));
    QWidget* window = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (window = AccessoryWindow()) != nullptr; }, 5000));
    if (window) {
      EXPECT_TRUE(waitExposed(*window));
    }
    return window;
  }
  static QRect Phone(CDeskWin* desk) {
    for (const auto& accessory : desk->Theme().Accessories()) {
      if (accessory->GetAccessoryId() == kVoiceMailId) return accessory->GetRect();
    }
    ADD_FAILURE() << "no telephone on the desk";
    return QRect();
  }
  // How many different pictures the telephone shows over 1.5 s.
  static int PhoneLooks(CDeskWin* desk) {
    const QRect rect(desk->mapToGlobal(Phone(desk).topLeft()), Phone(desk).size());
    std::vector<QImage> seen;
    for (int n = 0; n < 10; ++n) {
      QTest::qWait(150);
      const QImage now = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(rect);
      if (std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
    }
    return int(seen.size());
  }
  QWidget* AccessoryWindow() const {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && !window->windowFlags().testFlag(Qt::ToolTip) &&
          window != main_.get() && window != main_->DeskWin() &&
          window->windowTitle() == "VMail Main Window") {
        return window;
      }
    }
    return nullptr;
  }
  // Picks the recipient whose caption begins with `first` on the sending pane's grid.
  static void PickRecipient(QWidget* window, const QString& first) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
      auto* grid = dynamic_cast<CGridWnd*>(child);
      if (!grid || !grid->isVisible()) continue;
      for (int cell = 0; cell < grid->CellRects().size(); ++cell) {
        CJoyvaleObject* item = grid->ItemAt(cell);
        if (item && item->GetCaption().startsWith(first)) {
          clickAt(grid->mapToGlobal(grid->CellRects()[cell].center()));
          return;
        }
      }
    }
    ADD_FAILURE() << "no recipient " << first.toStdString();
  }
  // Runs `act` on the next modal window, from within the event loop that runs it.
  void WhenModal(QWidget* context, std::function<void(QWidget*)> act) {
    poll_ = [this, context, act] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        act(modal);
        return;
      }
      QTimer::singleShot(50, context, poll_);
    };
    QTimer::singleShot(50, context, poll_);
  }
  // Once the recording dialog runs: `seen`, then Record while `tone` plays, Stop and Save; or
  // Cancel without a tone.
  void WhenTheDialogRuns(QWidget* context, const fs::path& tone,
                         const std::function<void(QDialog*)>& seen) {
    WhenModal(context, [this, tone, seen](QWidget* modal) {
      QDialog* dialog = qobject_cast<QDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // Whatever fails below, the dialog ends and the test goes on.
      const auto end = qScopeGuard([dialog] {
        if (dialog->isVisible()) dialog->reject();
      });
      ASSERT_TRUE(waitExposed(*dialog));
      dialog->raise();
      dialog->activateWindow();
      if (seen) seen(dialog);
      if (tone.empty()) {
        Click(dialog, kDialogCancel);
        dialogsDone_++;
        return;
      }
      QTest::qWait(kCaptureStartMs);
      // A click the test server drops is given again: Record enables Save.
      for (int n = 0; n < 3 && !ButtonOf(dialog, kDialogSave)->isEnabled(); ++n) {
        Click(dialog, kDialogRecord);
      }
      if (!ButtonOf(dialog, kDialogSave)->isEnabled()) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            screenshotPath("vmail-record-failed.png"));
      }
      ASSERT_TRUE(ButtonOf(dialog, kDialogSave)->isEnabled());
      CSound player;
      ASSERT_TRUE(player.PlayFile(tone.string(), true, nullptr));
      QTest::qWait(kToneMs + 700);
      Click(dialog, kDialogStop);
      for (int n = 0; n < 3 && dialog->isVisible(); ++n) Click(dialog, kDialogSave);
      dialogsDone_++;
    });
  }
  static std::vector<std::string> MessageFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(GetChildrenFolder() + folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("MSG")) names.push_back(name);
    }
    return names;
  }
  static int KidInt(const std::string& folder, const std::string& section, const char* key) {
    int value = -1;
    ReadIniInt(section, key, &value, -1, GetKidIniPath(folder, true));
    return value;
  }

  std::unique_ptr<Palette> palette_;
  int dialogsDone_ = 0;
  std::function<void()> poll_;
};

TEST_F(VMailDeskX11Test, AnnaLeavesZoeAMessageThatZoeHearsAndDeletes) {
  const fs::path tone = root_.base() / "tone.wav";
  ASSERT_TRUE(WaveFile::write(tone, Tone(440, kToneMs)));
  const fs::path zoeTone = root_.base() / "zoe.wav";
  ASSERT_TRUE(WaveFile::write(zoeTone, Tone(880, kToneMs)));

  // Anna calls Zoé: the ring, the standard greeting, then the dialog titled for Zoé.
  CDeskWin* desk = OpenDesk(1);
  ASSERT_NE(desk, nullptr);
  const std::string anna = desk->Kid()->m_folderName;
  QWidget* window = OpenPhone(desk);
  ASSERT_NE(window, nullptr);
  Screenshot(window, "vmail-send.png");
  auto call = std::make_unique<SinkRecording>();
  ASSERT_TRUE(call->running());
  QString title;
  QByteArray heard;
  WhenTheDialogRuns(window, tone, [&](QDialog* dialog) {
    title = dialog->windowTitle();
    heard = call->data();
  });
  PickRecipient(window, QString::fromUtf8("Zoé"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogsDone_ == 1; }, 30000));
  QTest::qWait(300);
  EXPECT_EQ(title, QString::fromUtf8("Enregistrer un message vocal pour\nZoé Martin"));
  EXPECT_TRUE(RingThen(Windows(heard, kCallSounds), 's'));
  call.reset();
  Click(window, kStop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  LeaveDesk(desk);

  // Zoé's folder holds the message: the tone, as long as it was played.
  const std::string zoe = "Zoé_Martin";
  const std::vector<std::string> files = MessageFiles(zoe);
  ASSERT_EQ(files.size(), 1u);
  const std::optional<WaveSound> message =
      WaveFile::read(GetChildrenFolder() + zoe + "/" + files[0]);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->channels, 1);
  EXPECT_EQ(message->sampleRate, 11025u);
  EXPECT_EQ(message->bitsPerSample, 8);
  const std::optional<LoudSpan> recorded = LoudSpanOf(*message);
  ASSERT_TRUE(recorded) << "the tone is not in the message";
  EXPECT_NEAR(recorded->lengthMs(), kToneMs, kSlackMs);
  EXPECT_EQ(KidInt(zoe, GetKidIniSection(), "VMailMessageCount"), 1);

  // Zoé's lamp blinks; she listens to the message.
  desk = OpenDesk(2);
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(desk->Kid()->m_folderName, zoe);
  EXPECT_GE(PhoneLooks(desk), 2);
  window = OpenPhone(desk);
  ASSERT_NE(window, nullptr);
  Click(window, kListen);
  auto playback = std::make_unique<SinkRecording>();
  ASSERT_TRUE(playback->running());
  Click(window, kPlay);
  QTest::qWait(700);
  Screenshot(window, "vmail-player.png");
  QTest::qWait(kToneMs + 1500);
  playback->stop();
  const std::optional<LoudSpan> played = playback->loudSpan();
  ASSERT_TRUE(played) << "the message was not heard";
  // The message, and the short chime that follows it.
  const std::string after = Windows(playback->data(), {{'m', {440}}, {'c', {1318.51, 987.77}}});
  EXPECT_NEAR(double(std::count(after.begin(), after.end(), 'm')) * 50, recorded->lengthMs(),
              kSlackMs + 100)
      << after;
  const QByteArray capture = playback->data();
  WaveSound kept{1, SinkRecording::kRate, 16, std::string(capture.constData(), capture.size())};
  EXPECT_TRUE(WaveFile::write(screenshotPath("vmail-playback.wav").toStdString(), kept));
  playback.reset();

  // Stop, Yes: the file, its record and the lamp are gone.
  WhenModal(window, [](QWidget* modal) {
    auto* question = dynamic_cast<CConfirmationDlg*>(modal);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(waitExposed(*question));
    if (!clickUntilHidden(question->GetYesButton())) {
      ADD_FAILURE() << "the question did not take the click on Yes";
      question->reject();
    }
  });
  Click(window, kStop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  EXPECT_TRUE(MessageFiles(zoe).empty());
  EXPECT_EQ(KidInt(zoe, GetKidIniSection(), "VMailMessageCount"), 0);
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  EXPECT_EQ(PhoneLooks(desk), 1);

  // Zoé records her greeting.
  window = OpenPhone(desk);
  ASSERT_NE(window, nullptr);
  Click(window, kGreeting);
  WhenTheDialogRuns(window, zoeTone, {});
  Click(window, kRecordGreeting);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogsDone_ == 2; }, 30000));
  QTest::qWait(300);
  EXPECT_EQ(KidInt(zoe, "JVVmail.dll", "CustomGreeting"), 1);
  Click(window, kStop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  LeaveDesk(desk);

  // Anna's next call plays it.
  desk = OpenDesk(1);
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(desk->Kid()->m_folderName, anna);
  window = OpenPhone(desk);
  ASSERT_NE(window, nullptr);
  call = std::make_unique<SinkRecording>();
  ASSERT_TRUE(call->running());
  WhenTheDialogRuns(window, {}, [&](QDialog*) { heard = call->data(); });
  PickRecipient(window, QString::fromUtf8("Zoé"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogsDone_ == 3; }, 30000));
  QTest::qWait(300);
  EXPECT_TRUE(RingThen(Windows(heard, kCallSounds), 'z'));
  EXPECT_TRUE(MessageFiles(zoe).empty());
  Click(window, kStop);
}

}  // namespace
}  // namespace jv::test
