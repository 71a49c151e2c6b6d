// The selection screen and a child's desk on the test X server, over scripted services, with
// screenshots in build/screenshots/: screens-selection.png (six children: the arrows show),
// screens-child-desk.png, screens-desk-minimised.png (a minimised program's tile) and
// screens-desk-accessory.png (the hatched desk of the accessory mode). The same screens of the
// real program are the flow test's.
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "CDDB.h"
#include "CDimmingBitmapGridWnd.h"
#include "CImage.h"
#include "CImageButton.h"
#include "CLaunchDispatcher.h"
#include "DeskScreensFixture.h"
#include "ResourceModule.h"

namespace jv::test {
namespace {

QString ScreenshotPath(const QString& name) {
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  return QStringLiteral(JV_BUILD_DIR "/screenshots/") + name;
}

QImage Shot(const QString& name) {
  QTest::qWait(300);
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  shot.save(ScreenshotPath(name));
  return shot;
}

class DeskScreensX11Test : public DeskScreensTest {
 protected:
  DeskScreensX11Test() {
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
  }
  ~DeskScreensX11Test() override { CDDB::SetStaticPalette(nullptr); }

  std::unique_ptr<Palette> palette_;
};

TEST_F(DeskScreensX11Test, SelectionScreenAndAChildsDesk) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  platform_.screen = {screen.width(), screen.height()};
  SetAccessories({"jvtestacc0.dll", "jvtestacc1.dll", "jvtestacc2.dll", "jvtestacc3.dll",
                  "jvtestacc4.dll", "jvtestacc5.dll"});
  for (const char* name : {"Anne", "Bruno", "Chloé", "David", "Emma"}) AddKid(name);
  AddPrograms(8);
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
  CSelectWin* screenWin = main_->SelectWin();
  ASSERT_NE(screenWin, nullptr);
  ASSERT_NE(screenWin->RightArrow(), nullptr);
  EXPECT_TRUE(screenWin->RightArrow()->isVisible());
  const QImage selection = Shot(QStringLiteral("screens-selection.png"));
  // The picture's sky shows above the board.
  const QPoint sky =
      screenWin->mapToGlobal(screenWin->PictureOrigin() + QPoint(20, 20) * app_.GetDisplayScale());
  EXPECT_EQ(QColor(selection.pixel(sky)).blue() > 150, true);

  Choose(1);
  CDeskWin* desk = main_->DeskWin();
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return desk->isVisible(); }, 5000));
  Shot(QStringLiteral("screens-child-desk.png"));
  EXPECT_EQ(desk->ShelfList(CDeskWin::kTop).size() + desk->ShelfList(CDeskWin::kMiddle).size() +
                desk->ShelfList(CDeskWin::kBottom).size(),
            8);

  LaunchReport created;
  created.pid = 4242;
  created.title = "Jeu";
  desk->OnLaunchReport(created);
  AppletWindowEvent minimised(kAppletMinimized, 4242, platform_.windows.Open("Dessin"));
  QCoreApplication::sendEvent(desk, &minimised);
  ASSERT_EQ(desk->MinimisedTiles().size(), 1);
  desk->MinimisedShelf()->repaint();
  Shot(QStringLiteral("screens-desk-minimised.png"));

  desk->SetAccessoryMode(true, true);
  desk->repaint();
  const QImage hatched = Shot(QStringLiteral("screens-desk-accessory.png"));
  // The hatch: neighbouring pixels of the desk alternate with black.
  const QPoint inside = desk->mapToGlobal(QPoint(320, 20) * app_.GetDisplayScale());
  const bool blackHere = hatched.pixel(inside) == qRgb(0, 0, 0);
  const bool blackNext = hatched.pixel(inside + QPoint(1, 0)) == qRgb(0, 0, 0);
  EXPECT_NE(blackHere, blackNext);
}

}  // namespace
}  // namespace jv::test
