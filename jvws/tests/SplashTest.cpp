// The start-up picture, the about box and the start-up animation on the offscreen platform,
// the animation over a fake player: a click or timer 255 closes the picture and asks the main
// window for the selection screen, the about box asks nothing; the animation ends black with
// IDOK at the clip's end, with 0 on a key or button over the video (which still gets it), and
// at once when the clip cannot play.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "CDlgSplashAVI.h"
#include "CImage.h"
#include "CSplash.h"
#include "DialogResults.h"
#include "FakeAviPlay.h"
#include "MainWind.h"
#include "MainWindStandIn.h"
#include "ResourceModule.h"
#include "StartScreen.h"
#include "ZAVIPlayCallback.h"

namespace {

using jv::test::FakeAviPlay;

// Objects given to deleteLater() are not deleted by processEvents() alone when no event loop is
// running, so those events are sent explicitly. Ordinary events come second, which also handles
// what a destructor has just posted.
void DeliverDeletesAndPosts() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override { SetTheMainWind(&main_); }
  void TearDown() override { SetTheMainWind(nullptr); }

  jv::ResourceModuleScope module_{QStringLiteral("Joyvale")};
  jv::test::MainWindStandIn main_;
};

TEST_F(SplashTest, StartPictureClosesOnAClickOrItsTimerAndAsksForTheSelectionScreen) {
  for (const bool click : {true, false}) {
    // The picture writes its own address here when it is made and clears it when it goes, so the
    // pointer tells whether the window still exists.
    CSplash* member = nullptr;
    auto* splash = new CSplash(&member, &main_, CSplash::kStartPicture, false);
    EXPECT_EQ(member, splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->HasTimer());
    // The picture with a border one pixel wide on each side; the pixel test below shifts by that 1
    // as well.
    EXPECT_EQ(splash->size(), QSize(400 + 2, 300 + 2));
    const CImage picture(CSplash::kStartPicture, jv::ResourceModule());
    EXPECT_EQ(splash->grab().toImage().pixel(1 + 200, 1 + 100), picture.Bitmap().pixel(200, 100));

    // Another button does nothing.
    QTest::mouseClick(splash, Qt::RightButton);
    // Delivers what the click might have caused, so a delayed close would show up in the next
    // check.
    DeliverDeletesAndPosts();
    // The test must stop if the window is gone, since splash is used again below.
    ASSERT_EQ(member, splash);
    EXPECT_EQ(main_.kidChoosers, 0);

    if (click) {
      QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(30, 30));
    } else {
      // Called directly, to save the test from waiting for the real time to pass.
      splash->OnTimer();
    }
    // The window deletes itself later and not inside the handler, so member is still set until
    // this call.
    DeliverDeletesAndPosts();
    EXPECT_EQ(member, nullptr) << click;
    EXPECT_EQ(main_.kidChoosers, 1) << click;
    main_.kidChoosers = 0;
  }
}

TEST_F(SplashTest, AboutBoxHasNoTimerAndAsksNothing) {
  // The about box belongs to an ordinary window here, and main_ must still not be asked for
  // anything.
  QWidget adults;
  CSplash* member = nullptr;
  auto* about = new CSplash(&member, &adults, CSplash::kAboutPicture, true);
  EXPECT_FALSE(about->HasTimer());
  EXPECT_EQ(about->size(), QSize(640 + 2, 452 + 2));
  QTest::mouseClick(about, Qt::LeftButton);
  DeliverDeletesAndPosts();
  EXPECT_EQ(member, nullptr);
  EXPECT_EQ(main_.kidChoosers, 0);
}

TEST_F(SplashTest, AboutBoxGoesWithItsParent) {
  CSplash* member = nullptr;
  {
    // Leaving this block destroys the parent, which deletes its children. The picture must clear
    // member then too, or its owner would keep a dangling pointer.
    QWidget adults;
    new CSplash(&member, &adults, CSplash::kAboutPicture, true);
    ASSERT_NE(member, nullptr);
  }
  EXPECT_EQ(member, nullptr);
}

// Without its clip the start shows the still picture, which asks for the selection screen
// when it closes.
TEST_F(SplashTest, WithoutTheClipTheStartShowsTheStillPicture) {
  CSplash* still = nullptr;
  // No such file exists, so the animation gives up and the still picture takes over. The selection
  // screen is asked for once, when that picture closes, and not already when the clip fails.
  ShowStartScreen(&main_, QStringLiteral("/nowhere/Logojv2.avi"), &still);
  ASSERT_NE(still, nullptr);
  EXPECT_TRUE(still->isVisible());
  EXPECT_TRUE(still->HasTimer());
  EXPECT_EQ(main_.kidChoosers, 0);
  still->OnTimer();
  DeliverDeletesAndPosts();
  EXPECT_EQ(still, nullptr);
  EXPECT_EQ(main_.kidChoosers, 1);
}

// An animation dialog over a fake player.
class FakeSplash : public CDlgSplashAVI {
 public:
  FakeSplash(bool closable, FakeAviPlay::Script script)
      : CDlgSplashAVI(nullptr, closable), script_(script) {
    SetClipName(QStringLiteral("/install/Logojv2.avi"));
  }
  // The cast holds because MakePlayer below creates nothing but a FakeAviPlay.
  FakeAviPlay* Player() const { return static_cast<FakeAviPlay*>(GetPlayer()); }

  // Runs the dialog; `steps` run once the clip plays.
  int Run(std::function<void()> steps) {
    // DoModal blocks until the dialog ends, so the steps are queued first and run inside its event
    // loop. Being tied to the dialog, the timer cannot fire after it is destroyed.
    QTimer::singleShot(0, this, [this, steps] {
      (void)QTest::qWaitFor([this] { return GetPlayer()->IsPlaying() || !isVisible(); }, 5000);
      // A dialog that closed without playing, or a wait that ran out, skips the steps; the tests
      // of failing clips rely on that.
      if (GetPlayer()->IsPlaying()) steps();
    });
    return DoModal();
  }

 protected:
  // The base class asks for its player here, and the fake gets the dialog as its window and the
  // script of the test.
  std::unique_ptr<CAVIPlay> MakePlayer() override {
    return std::make_unique<FakeAviPlay>(this, script_);
  }

 private:
  FakeAviPlay::Script script_;
};

TEST_F(SplashTest, ClipEndFillsBlackAndEndsWithIdOk) {
  FakeSplash dialog(true, {});
  const int result = dialog.Run([&] {
    FakeAviPlay* player = dialog.Player();
    EXPECT_EQ(player->opened, QStringLiteral("/install/Logojv2.avi"));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(CurrentAviCallback() != nullptr, true);
    player->Video()->setAutoFillBackground(true);
    // Yellow makes the video visible in the shot, so the same pixel proves first that the video
    // covers the dialog and then that black has replaced it.
    player->Video()->setPalette(QPalette(Qt::yellow));
    EXPECT_EQ(dialog.grab().toImage().pixel(320, 240), QColor(Qt::yellow).rgb());

    player->OnModeNotify(MCI_MODE_PLAY);
    EXPECT_TRUE(dialog.IsStarted());
    // Other modes change nothing.
    for (unsigned mode : {MCI_MODE_NOT_READY, MCI_MODE_SEEK, MCI_MODE_PAUSE, 600u}) {
      player->OnModeNotify(mode);
    }
    EXPECT_TRUE(dialog.isVisible());
    // A stop notice is how the end of the clip is announced. The checks after it still run because
    // the dialog's loop returns only when these steps are done.
    player->OnModeNotify(MCI_MODE_STOP);
    EXPECT_TRUE(dialog.IsBlackedOut());
    EXPECT_EQ(dialog.grab().toImage().pixel(320, 240), qRgb(0, 0, 0));
    EXPECT_EQ(player->GetLength(), 3000);
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(SplashTest, KeyOverTheVideoEndsWithZeroAndStillReachesIt) {
  FakeSplash dialog(true, {});
  jv::test::FakeVideoWindow* video = nullptr;
  const int result = dialog.Run([&] {
    // Kept for the check after Run: the player and its video belong to the dialog, which is still
    // alive then.
    video = dialog.Player()->Video();
    dialog.Player()->OnModeNotify(MCI_MODE_PLAY);
    QTest::keyClick(video, Qt::Key_Space);
  });
  // 0 tells an ending by the user from the IDOK of a clip that ran to its end, and the screen
  // isn't blackened for it.
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(dialog.IsBlackedOut());
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->keys, std::vector<int>{Qt::Key_Space});
}

TEST_F(SplashTest, NotClosableIgnoresInputUntilTheEnd) {
  FakeSplash dialog(false, {});
  const int result = dialog.Run([&] {
    // Escape would close an ordinary dialog, so it is tried here as well as a click.
    QTest::keyClick(dialog.Player()->Video(), Qt::Key_Escape);
    QTest::mouseClick(dialog.Player()->Video(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // Without this stop the dialog would never end, as it takes no input.
    dialog.Player()->OnModeNotify(MCI_MODE_STOP);
  });
  EXPECT_EQ(result, IDOK);
}

// A clip that cannot be opened, or that reports an error as it opens, ends the dialog before
// it shows; one that cannot play or reports an error later, at once.
TEST_F(SplashTest, ClipThatCannotPlayEndsAtOnce) {
  const struct {
    const char* name;
    FakeAviPlay::Script script;
  } cases[] = {
      {"open fails", {.open = false}},
      {"play fails", {.play = false}},
      {"error while opening", {.errorOnOpen = true}},
  };
  for (const auto& c : cases) {
    FakeSplash dialog(true, c.script);
    // Stays false when the steps never ran, that is, when the clip never got as far as playing.
    bool ran = false;
    EXPECT_EQ(dialog.Run([&] { ran = true; }), CDlgSplashAVI::kNotPlayed) << c.name;
    EXPECT_FALSE(ran) << c.name;
    EXPECT_FALSE(dialog.IsBlackedOut()) << c.name;
    // Only a clip that opened is played.
    EXPECT_EQ(dialog.Player()->plays, c.script.open && !c.script.errorOnOpen ? 1 : 0) << c.name;
  }
  FakeSplash dialog(true, {});
  const int result = dialog.Run([&] {
    dialog.Player()->OnModeNotify(MCI_MODE_PLAY);
    // An error after playing has begun ends the dialog with the same result as one at opening, and
    // the player keeps its text for the caller.
    dialog.Player()->OnErrorNotify(QStringLiteral("flux illisible"));
  });
  EXPECT_EQ(result, CDlgSplashAVI::kNotPlayed);
  EXPECT_EQ(dialog.GetPlayer()->GetErrorText(), QStringLiteral("flux illisible"));
}

TEST_F(SplashTest, PaletteComesFromPicture131WithBlackAndWhiteAtItsEnds) {
  FakeSplash dialog(true, {});
  // Run through to the end, and the palette is still there to be read afterwards.
  dialog.Run([&] { dialog.Player()->OnModeNotify(MCI_MODE_STOP); });
  const jv::Palette* palette = dialog.GetPalette();
  ASSERT_NE(palette, nullptr);
  jv::BitmapInfo info;
  // Loads the picture's colours for comparison; no place is passed for the third argument, as only
  // info is read.
  CDDB::LoadResPcx(QStringLiteral("131"), &info, nullptr);
  const jv::PaletteEntries& entries = palette->Entries();
  // The two ends are fixed whatever the picture has there, and their flag is 0. The entries
  // between carry the picture's colours with kPaletteEntryFree.
  EXPECT_EQ(entries[0], (jv::PaletteEntry{0, 0, 0, 0}));
  EXPECT_EQ(entries[255], (jv::PaletteEntry{255, 255, 255, 0}));
  // 1 and 254 are the neighbours of the fixed ends, where a range that is off by one would show.
  for (int i : {1, 10, 100, 254}) {
    EXPECT_EQ(entries[i], (jv::PaletteEntry{info.colors[i].red, info.colors[i].green,
                                            info.colors[i].blue, jv::kPaletteEntryFree}))
        << i;
  }
  EXPECT_EQ(dialog.RealizePaletteIn(nullptr, true), 0);
}

TEST_F(SplashTest, TheReceiverGoesWithTheDialog) {
  {
    FakeSplash dialog(true, {});
    // The receiver must outlive Run and go with the dialog itself, so it is checked on both sides
    // of the closing brace.
    dialog.Run([&] { dialog.OnUserInput(); });
    EXPECT_NE(CurrentAviCallback(), nullptr);
  }
  EXPECT_EQ(CurrentAviCallback(), nullptr);
}

// What the player tells its receiver.
class Recorder : public ZAVIPlayCallback {
 public:
  void OnError(const QString& text) override { errors.append(text); }
  // Name, blank and number: a mode without a name leaves a leading blank.
  void OnModeChange(const QString& name, unsigned mode) override {
    modes.append(name + ' ' + QString::number(mode));
  }
  void OnPosition(long) override {}
  void OnMedia(const QString&) override {}
  void OnSize(QWidget*) override {}
  void OnUserInput() override { ++inputs; }

  QStringList errors;
  QStringList modes;
  int inputs = 0;
};

class PlayerTest : public ::testing::Test {
 protected:
  // Players report to one current receiver. It is cleared in TearDown, before recorder_ is
  // destroyed.
  void SetUp() override { SetCurrentAviCallback(&recorder_); }
  void TearDown() override { SetCurrentAviCallback(nullptr); }

  Recorder recorder_;
  QWidget window_;
};

TEST_F(PlayerTest, ModeNoticesCarryTheirNames) {
  FakeAviPlay player(&window_, {});
  // The named modes run from 524 to 530. One number on each side is added to check that unknown
  // modes are still passed on, with an empty name.
  for (unsigned mode = 523; mode <= 531; ++mode) player.OnModeNotify(mode);
  EXPECT_EQ(recorder_.modes,
            QStringList({" 523", "MCI_MODE_NOT_READY 524", "MCI_MODE_STOP 525", "MCI_MODE_PLAY 526",
                         "MCI_MODE_RECORD 527", "MCI_MODE_SEEK 528", "MCI_MODE_PAUSE 529",
                         "MCI_MODE_OPEN 530", " 531"}));
}

TEST_F(PlayerTest, StopsOnlyWhatPlaysAndAStopNoticeEndsPlaying) {
  FakeAviPlay player(&window_, {});
  ASSERT_TRUE(player.Open(QStringLiteral("a.avi")));
  // Opening a clip in an idle player must not send a stop.
  EXPECT_EQ(player.stops, 0);
  ASSERT_TRUE(player.Play());
  EXPECT_TRUE(player.IsPlaying());
  // Playing again while a clip plays stops it first, so there are now two plays and one stop.
  ASSERT_TRUE(player.Play());
  EXPECT_EQ(player.stops, 1);
  EXPECT_EQ(player.plays, 2);
  // The notice alone ends the playing state, without a call to the player. That is why opening
  // b.avi afterwards adds no second stop.
  player.OnModeNotify(MCI_MODE_STOP);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.IsPaused());
  EXPECT_EQ(player.GetLength(), 3000);
  ASSERT_TRUE(player.Open(QStringLiteral("b.avi")));
  EXPECT_EQ(player.stops, 1);

  // When Play fails the player must not be left believing that it plays.
  FakeAviPlay failing(&window_, {.play = false});
  EXPECT_FALSE(failing.Play());
  EXPECT_FALSE(failing.IsPlaying());
}

// Keys and mouse buttons over the video window count as the user's; the events still arrive.
TEST_F(PlayerTest, InputWatcherCountsKeysAndButtonsOverTheVideo) {
  window_.resize(100, 100);
  FakeAviPlay player(&window_, {});
  // A child of the video window counts as part of it; the separate window below does not.
  auto* inner = new QWidget(player.Video());
  QWidget elsewhere;
  const struct {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
    bool counts;
  } cases[] = {
      {"left down", QEvent::MouseButtonPress, Qt::LeftButton, true},
      {"left up", QEvent::MouseButtonRelease, Qt::LeftButton, true},
      {"right down", QEvent::MouseButtonPress, Qt::RightButton, true},
      {"right up", QEvent::MouseButtonRelease, Qt::RightButton, false},
      {"middle down", QEvent::MouseButtonPress, Qt::MiddleButton, true},
      {"middle up", QEvent::MouseButtonRelease, Qt::MiddleButton, true},
      {"move", QEvent::MouseMove, Qt::NoButton, false},
  };
  // Downs of all three buttons count, and so do the left and middle ups, but not the right up or a
  // plain move. Each case is sent to the video, to its child and to the unrelated window, where
  // nothing may count.
  for (const auto& c : cases) {
    for (QWidget* target : {static_cast<QWidget*>(player.Video()), inner, &elsewhere}) {
      recorder_.inputs = 0;
      QMouseEvent event(c.type, QPointF(5, 5), QPointF(5, 5), c.button, c.button, Qt::NoModifier);
      QApplication::sendEvent(target, &event);
      // Tested as more than zero and not as one, because Qt passes an unhandled mouse event on to
      // the parent widget and the watcher may then see it again.
      EXPECT_EQ(recorder_.inputs > 0, c.counts && target != &elsewhere) << c.name;
    }
  }
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    recorder_.inputs = 0;
    QKeyEvent key(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(player.Video(), &key);
    EXPECT_GT(recorder_.inputs, 0) << type;
  }
  // Both the press and the release were counted above, but the fake video records presses, so one
  // entry shows that the key still arrived.
  EXPECT_EQ(player.Video()->keys, std::vector<int>{Qt::Key_A});
}

}  // namespace
