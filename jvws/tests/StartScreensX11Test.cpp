// What a child sees before the desk on the test X server, with the program's pictures, typed
// and clicked through XTest: the password dialog at scale 2 with a wrong password and then
// the right one, its New Password button to the change dialog, the new-password dialog, the
// start-up picture until its timer, the about box closed by a click, and the start-up
// animation (the install folder's Logojv2.avi) in the real video widget until it ends black
// or is clicked; a broken clip ends it at once and the still picture comes instead.
// Screenshots under build/screenshots/: password-wrong.png, password-change.png,
// password-new.png, splash.png, about.png, splash-video.png, splash-video-end.png and
// splash-after-broken-clip.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "CDlgSplashAVI.h"
#include "CImage.h"
#include "CImageButton.h"
#include "CKidPassChangeDlg.h"
#include "CKidPassDlg.h"
#include "CKidPassNewDlg.h"
#include "CSiteDatabase.h"
#include "CSplash.h"
#include "KidTestChild.h"
#include "MainWind.h"
#include "MainWindStandIn.h"
#include "ResourceModule.h"
#include "StartScreen.h"
#include "X11Input.h"

namespace {

using namespace jv::test;

const LOGFONTA kDeskFont = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);

QImage ScreenOf(const QWidget& window) {
  const QRect area = window.frameGeometry();
  return window.screen()
      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Brings a dialog's window to the front with the keyboard focus.
bool Activate(QWidget& window) {
  if (!waitExposed(window)) return false;
  window.activateWindow();
  window.raise();
  return QTest::qWaitFor([&] { return window.isActiveWindow(); }, 5000);
}

// Runs `steps` on the modal dialog of type T once it is on top; a second that it does not
// come ends the dialog on top.
template <typename T>
void WhenModal(std::function<void(T*)> steps, int tries = 100) {
  QTimer::singleShot(50, [steps, tries] {
    QWidget* top = QApplication::activeModalWidget();
    if (auto* dialog = dynamic_cast<T*>(top)) {
      steps(dialog);
    } else if (tries > 0) {
      WhenModal<T>(steps, tries - 1);
    } else {
      ADD_FAILURE() << "no such dialog came";
      if (auto* other = qobject_cast<QDialog*>(top)) other->reject();
    }
  });
}

class StartScreensX11Test : public ::testing::Test {
 protected:
  void SetUp() override { TheSiteDatabase().Open(); }
  void TearDown() override { TheSiteDatabase().Close(); }

  // Runs a password dialog for `kid` at scale 2; `steps` act once it has the keyboard.
  static int RunForChild(KidPasswordDialog& dialog, CKid* kid, std::function<void()> steps) {
    dialog.SetKid(kid);
    dialog.SetScale(2);
    QTimer::singleShot(0, &dialog, [&dialog, steps] {
      if (Activate(dialog)) {
        steps();
      } else {
        ADD_FAILURE() << "the dialog never had the keyboard";
        dialog.OnCancel();
      }
    });
    return dialog.DoModal();
  }

  // A start-up clip whose RIFF head says AVI and whose rest is no clip at all; its path, empty
  // when it could not be written.
  QString WriteBrokenClip() const {
    const QString broken = QString::fromStdString((root_.base() / "Logojv2.avi").string());
    QFile file(broken);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(4000, '\x5a'));
    return broken;
  }

  TestRoot root_;
  jv::ResourceModuleScope module_{QStringLiteral("Joyvale")};
};

TEST_F(StartScreensX11Test, WrongPasswordThenTheRightOne) {
  const auto kid = MakeTestChild("Léa", "soleil");
  ASSERT_TRUE(kid);
  CKidPassDlg dialog(nullptr, kDeskFont);
  const int result = RunForChild(dialog, kid.get(), [&] {
    typeLetters("lune");
    pressKey(kReturnKey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsErrorShown(); }, 5000));
    QTest::qWait(300);
    const QImage shot = ScreenOf(dialog);
    EXPECT_TRUE(shot.save(screenshotPath("password-wrong.png")));
    EXPECT_TRUE(dialog.GetField()->text().isEmpty());
    // The error picture on the screen, doubled.
    const CImage error(1677, jv::ResourceModule());
    const QPoint inside(8, 12);
    EXPECT_EQ(shot.pixel(dialog.GetErrorRect().topLeft() + inside * 2),
              error.Bitmap().pixel(inside));

    typeLetters("soleil");
    pressKey(kReturnKey);
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(StartScreensX11Test, NewPasswordButtonLeadsToTheChangeDialog) {
  const auto kid = MakeTestChild("Léa", "soleil");
  ASSERT_TRUE(kid);
  CKidPassDlg dialog(nullptr, kDeskFont);
  const int result = RunForChild(dialog, kid.get(), [&] {
    WhenModal<CKidPassChangeDlg>([&](CKidPassChangeDlg* change) {
      ASSERT_TRUE(Activate(*change));
      typeLetters("soleil");
      pressKey(kTabKey);
      typeLetters("lune");
      QTest::qWait(300);
      EXPECT_TRUE(ScreenOf(*change).save(screenshotPath("password-change.png")));
      pressKey(kReturnKey);
    });
    const CImageButton* button = dialog.GetNewPasswordButton();
    clickAt(button->mapToGlobal(button->rect().center()));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(jv::CheckStoredPassword("lune", StoredPasswordOf(*kid).c_str()));
}

TEST_F(StartScreensX11Test, NewPasswordShowsWhatIsTyped) {
  const auto kid = MakeTestChild("Tom", "");
  ASSERT_TRUE(kid);
  CKidPassNewDlg dialog(nullptr, kDeskFont);
  const int result = RunForChild(dialog, kid.get(), [&] {
    typeLetters("etoile");
    QTest::qWait(300);
    EXPECT_TRUE(ScreenOf(dialog).save(screenshotPath("password-new.png")));
    pressKey(kReturnKey);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetPassword(), QStringLiteral("etoile"));
}

TEST_F(StartScreensX11Test, StartPictureStaysUntilItsTimer) {
  MainWindStandIn main;
  SetTheMainWind(&main);
  CSplash* splash = nullptr;
  new CSplash(&splash, &main, CSplash::kStartPicture, false);
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(waitExposed(*splash));
  const QImage shot = ScreenOf(*splash);
  EXPECT_TRUE(shot.save(screenshotPath("splash.png")));
  const CImage picture(CSplash::kStartPicture, jv::ResourceModule());
  EXPECT_EQ(shot.pixel(1 + 200, 1 + 100), picture.Bitmap().pixel(200, 100));
  EXPECT_EQ(splash->screen()->geometry().center(), splash->frameGeometry().center());

  EXPECT_TRUE(QTest::qWaitFor([&] { return splash == nullptr; }, 8000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.kidChoosers == 1; }, 2000));
  SetTheMainWind(nullptr);
}

TEST_F(StartScreensX11Test, AboutBoxClosesOnAClick) {
  MainWindStandIn main;
  SetTheMainWind(&main);
  QWidget adults;
  CSplash* about = nullptr;
  new CSplash(&about, &adults, CSplash::kAboutPicture, true);
  ASSERT_TRUE(waitExposed(*about));
  EXPECT_TRUE(ScreenOf(*about).save(screenshotPath("about.png")));
  clickAt(about->frameGeometry().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return about == nullptr; }, 5000));
  QTest::qWait(100);
  EXPECT_EQ(main.kidChoosers, 0);
  SetTheMainWind(nullptr);
}

// The share of a picture's pixels that are black.
double BlackShare(const QImage& image) {
  int black = 0;
  for (int y = 0; y < image.height(); y += 4) {
    for (int x = 0; x < image.width(); x += 4) black += (image.pixel(x, y) & 0xFFFFFF) == 0;
  }
  return double(black) / ((image.height() + 3) / 4 * ((image.width() + 3) / 4));
}

TEST_F(StartScreensX11Test, AnimationPlaysAndEndsBlack) {
  CDlgSplashAVI dialog(nullptr, true);
  dialog.SetClipName(QStringLiteral(JV_INSTALL_DIR "/Logojv2.avi"));
  QImage end;
  // The window has left the screen when `finished` comes: its last picture is its own.
  QObject::connect(&dialog, &QDialog::finished, [&] {
    end = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
  });
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
    // The name's first letters are out by then.
    QTest::qWait(2000);
    const QImage middle = ScreenOf(dialog);
    EXPECT_TRUE(middle.save(screenshotPath("splash-video.png")));
    EXPECT_EQ(middle.size(), QSize(640, 480));
    // Sky, hills and the risen sun: hardly anything black, and the sun yellow.
    EXPECT_LT(BlackShare(middle), 0.1);
    const QColor sun(middle.pixel(320, 100));
    EXPECT_TRUE(sun.red() > 200 && sun.green() > 150 && sun.blue() < 120)
        << sun.name().toStdString();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.IsBlackedOut());
  ASSERT_FALSE(end.isNull());
  EXPECT_TRUE(end.save(screenshotPath("splash-video-end.png")));
  EXPECT_GT(BlackShare(end), 0.99);
}

TEST_F(StartScreensX11Test, ClickOverTheVideoEndsIt) {
  CDlgSplashAVI dialog(nullptr, true);
  dialog.SetClipName(QStringLiteral(JV_INSTALL_DIR "/Logojv2.avi"));
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
    QTest::qWait(500);
    clickAt(dialog.frameGeometry().center());
  });
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_FALSE(dialog.IsBlackedOut());
}

TEST_F(StartScreensX11Test, BrokenClipEndsAtOnce) {
  const QString broken = WriteBrokenClip();
  ASSERT_FALSE(broken.isEmpty());
  for (const QString& clip : {broken, broken + QStringLiteral(".absent")}) {
    CDlgSplashAVI dialog(nullptr, true);
    dialog.SetClipName(clip);
    EXPECT_EQ(dialog.DoModal(), CDlgSplashAVI::kNotPlayed) << clip.toStdString();
    EXPECT_FALSE(dialog.IsBlackedOut());
  }
}

// A clip that exists but cannot play gives way to the still picture, and the selection
// screen comes after it, not before.
TEST_F(StartScreensX11Test, ABrokenClipGivesWayToTheStillPicture) {
  const QString broken = WriteBrokenClip();
  ASSERT_FALSE(broken.isEmpty());
  MainWindStandIn main;
  SetTheMainWind(&main);
  CSplash* still = nullptr;
  ShowStartScreen(&main, broken, &still);
  ASSERT_NE(still, nullptr);
  ASSERT_TRUE(waitExposed(*still));
  EXPECT_TRUE(ScreenOf(*still).save(screenshotPath("splash-after-broken-clip.png")));
  QTest::qWait(100);
  EXPECT_EQ(main.kidChoosers, 0);
  clickAt(still->frameGeometry().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return still == nullptr; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.kidChoosers == 1; }, 2000));
  SetTheMainWind(nullptr);
}

}  // namespace
