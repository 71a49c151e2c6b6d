// The name plate on a desk of the first theme on the test X server, in a plain window standing
// for the desk: the first name, then, after a click, a long full name on two lines.
// Screenshot build/screenshots/name-plate.png.
#include <QDir>
#include <QPaintEvent>
#include <QTest>

#include "CImage.h"
#include "COffScreenPaintDC.h"
#include "DBdc.h"
#include "NamePlateTestSupport.h"

namespace jv::test {
namespace {

// The theme's desk picture and the plate, as the desk window paints them.
class PlateDesk : public RecordingDeskWindow {
 public:
  void SetPlate(CName* plate) { plate_ = plate; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    RecordingDeskWindow::paintEvent(event);
    COffScreenPaintDC dc(this, event->rect());
    DBdc target(&dc, this, nullptr, 1.0f);
    background_.Paint(target, false);
    if (plate_) plate_->Paint(&dc, false, 1, this);
  }

 private:
  CImage background_{11000, QStringLiteral("decor11")};
  CName* plate_ = nullptr;
};

class NamePlateX11Test : public NamePlateTest {};

TEST_F(NamePlateX11Test, AClickShowsTheFullNameOnTwoLines) {
  PlateDesk desk;
  desk.move(0, 0);
  DA_DESKINFO info;
  info.deskNumber = 1;
  info.pictureBase = 11000;
  info.scale = 1;
  CName plate(&desk);
  ASSERT_TRUE(plate.Load(&desk, &info, "Anna_Martin-Villeneuve-Dupont", 30, 1, QPoint(258, 102), 1, "",
                         "decor11", plateLibrary_.module()));
  desk.SetPlate(&plate);
  desk.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));
  const QImage firstName = desk.grab(plate.GetRect()).toImage();

  plate.DoAction();
  QTest::qWait(100);
  const QImage fullName = desk.grab(plate.GetRect()).toImage();
  EXPECT_NE(firstName, fullName);
  // Two lines from the top of the name's box: ink in its first rows (a single line centred in
  // it starts lower) and in its last ones.
  const QRect box = QRect(QPoint(30, 6), QSize(135, 30)) & fullName.rect();
  const auto inkRows = [&](int top, int bottom) {
    int rows = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = box.left(); x <= box.right(); ++x) {
        if (fullName.pixel(x, y) != firstName.pixel(x, y)) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  };
  EXPECT_GT(inkRows(box.top(), box.top() + 5), 1);
  EXPECT_GT(inkRows(box.top() + 18, box.bottom()), 3);

  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  EXPECT_TRUE(desk.grab().save(QStringLiteral(JV_BUILD_DIR "/screenshots/name-plate.png")));
}

}  // namespace
}  // namespace jv::test
