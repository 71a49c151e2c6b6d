// Each shipped theme's desk as a child sees it, on the test X server: the desk picture and six
// base-class test accessories placed by the theme, the desk changer pressed and the calendar
// dimmed. Screenshots build/screenshots/theme-decor11.png … theme-decor16.png.
#include <QDir>
#include <QPaintEvent>
#include <QTest>
#include <QWindow>

#include "COffScreenPaintDC.h"
#include "DBdc.h"
#include "ThemeTestSupport.h"

namespace jv::test {
namespace {

constexpr int kScale = 2;

// The desk picture and the accessories, as the desk window paints them.
class DeskView : public QWidget {
 public:
  DeskView(const DeskTheme& theme, int scale) : theme_(theme), scale_(scale) {
    setFixedSize(640 * scale, 480 * scale);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    COffScreenPaintDC dc(this, event->rect());
    if (CImage* background = theme_.Background()) {
      DBdc target(&dc, this, nullptr, float(scale_));
      background->Paint(target, false);
    }
    theme_.PaintAccessories(&dc, event->rect(), theme_.Accessories()[kCalendarAccessory].get(),
                            this, scale_);
  }

 private:
  const DeskTheme& theme_;
  int scale_;
};

class DeskThemeX11Test : public ThemeTest {};

TEST_F(DeskThemeX11Test, EachThemesDeskShowsItsAccessories) {
  SetAccessories({"jvtestacc0.dll", "jvtestacc1.dll", "jvtestacc2.dll", "jvtestacc3.dll",
                  "jvtestacc4.dll", "jvtestacc5.dll"});
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  for (const ShippedTheme& shipped : kShippedThemes) {
    SCOPED_TRACE(shipped.module);
    ASSERT_TRUE(Load(shipped.position, kScale));
    ASSERT_NE(theme_.Background(), nullptr);
    EXPECT_EQ(theme_.Background()->GetSize(), QSize(640, 480));
    ASSERT_EQ(AccessoryIds(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const QRect deskArea(0, 0, 640 * kScale, 480 * kScale);
    for (const auto& accessory : theme_.Accessories()) {
      EXPECT_FALSE(accessory->GetRect().isEmpty()) << accessory->GetAccessoryId();
      EXPECT_TRUE(deskArea.contains(accessory->GetRect())) << accessory->GetAccessoryId();
    }
    theme_.Accessories()[kDeskChangerAccessory]->ShowDownState(true);

    DeskView view(theme_, kScale);
    view.move(0, 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(100);
    const QImage shot = view.grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(JV_BUILD_DIR "/screenshots/theme-%1.png")
                              .arg(QString::fromLatin1(shipped.module))));

    // The dimmed calendar is hatched all over its rectangle: one pixel in two, the desk's
    // checkerboard, is black.
    const CAccessory& calendar = *theme_.Accessories()[kCalendarAccessory];
    EXPECT_TRUE(calendar.IsDimmed());
    const QRect rect = calendar.GetRect();
    std::array<int, 2> black{}, cells{};
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        ++cells[size_t((x + y) % 2)];
        if (qGray(shot.pixel(x, y)) == 0) ++black[size_t((x + y) % 2)];
      }
    }
    EXPECT_TRUE(black[0] == cells[0] || black[1] == cells[1]) << black[0] << " " << black[1];
  }
}

}  // namespace
}  // namespace jv::test
