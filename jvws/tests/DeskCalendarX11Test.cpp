// A child's real desk on the test X server with the shipped calendar library registered as a
// first run registers it: the calendar picture of the theme shows today's month abbreviation
// over today's day in the theme's date box. Screenshot build/screenshots/calendar-desk.png.
#include <QDate>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "CDDB.h"
#include "CImage.h"
#include "DeskScreensFixture.h"
#include "ResourceModule.h"
#include "X11Input.h"

namespace jv::test {
namespace {

class DeskCalendarX11Test : public DeskScreensTest {
 protected:
  DeskCalendarX11Test() {
    std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / "libJVClndr.so",
                                    install() / "libJVClndr.so");
    SetAccessories({"JVClndr.dll"});
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
  }
  ~DeskCalendarX11Test() override { CDDB::SetStaticPalette(nullptr); }

  std::unique_ptr<Palette> palette_;
};

TEST_F(DeskCalendarX11Test, TheDeskShowsTodaysDateInTheThemesBox) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  platform_.screen = {screen.width(), screen.height()};
  AddKid("Anna", [](CKid& kid) { kid.m_lastName = "Martin"; });
  const QDate today = QDate::currentDate();
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
  Choose(1);  // Anna, after the guest
  CDeskWin* desk = main_->DeskWin();
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return desk->isVisible(); }, 5000));
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  QTest::qWait(400);

  CAccessory* calendar = nullptr;
  for (const auto& accessory : desk->Theme().Accessories()) {
    if (accessory->GetAccessoryId() == kCalendarAccessory) calendar = accessory.get();
  }
  ASSERT_NE(calendar, nullptr) << "the calendar library was not loaded";
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  EXPECT_TRUE(shot.save(screenshotPath(QStringLiteral("calendar-desk.png"))));
  if (today != QDate::currentDate()) GTEST_SKIP() << "midnight passed during the test";

  // What the calendar paints, and its picture alone: the difference is the date, and it lies
  // in the first theme's date box (18, 44) .. (62, 76), its month over its day.
  const int s = desk->GetScale();
  const QRect place = calendar->GetRect();
  QImage painted(desk->size(), QImage::Format_RGB32), bare(desk->size(), QImage::Format_RGB32);
  painted.fill(Qt::white);
  bare.fill(Qt::white);
  RasterDC paintedDc(&painted), bareDc(&bare);
  calendar->Paint(&paintedDc, false, s, desk);
  calendar->CAccessory::Paint(&bareDc, false, s, desk);
  const QRect box(place.topLeft() + QPoint(18, 44) * s, QSize(44, 32) * s);
  const QPoint onScreen = desk->mapToGlobal(QPoint(0, 0));
  int upper = 0, lower = 0, outside = 0;
  for (int y = place.top(); y <= place.bottom(); ++y) {
    for (int x = place.left(); x <= place.right(); ++x) {
      if (painted.pixel(x, y) == bare.pixel(x, y)) continue;
      if (!box.adjusted(-2, 0, 2, 8 * s).contains(x, y)) {
        ++outside;
      } else {
        (y < box.top() + box.height() / 2 ? upper : lower)++;
      }
      // The desk shows what the calendar painted.
      EXPECT_EQ(shot.pixel(onScreen + QPoint(x, y)), painted.pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_GT(upper, 10) << "the month abbreviation";
  EXPECT_GT(lower, 5) << "the day";
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace jv::test
