// The desk's shelves, border and percentage bar on the test X server, as a child sees them:
// three shelves of fifteen desk tiles at scale 1 and 2, the pop-up label under the real
// pointer (moved with XTest), the border of bricks and a bar at 37 %. Screenshots under
// build/screenshots/: shelves.png, shelves-scale2.png, shelf-label.png, border.png and
// art-progress.png.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "CAppTabGriddie.h"
#include "CArtProgressCtrl.h"
#include "CBorderWnd.h"
#include "CDimmingBitmapGridWnd.h"
#include "CTextWnd.h"
#include "GridTestSupport.h"
#include "X11Input.h"

namespace {

using jv::test::movePointer;
using jv::test::screenshotPath;
using jv::test::waitExposed;

// The negative height is the LOGFONT way to ask for the height of the characters, without the
// cell's extra leading.
const LOGFONTA kDeskFont = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);

// The picture on indices as the desk's pictures have them: 0 black, 10 the transparent colour
// (qRgb(10, 10, 10)), which masking relies on.
QImage onDeskIndices(const QImage& picture) {
  // Qt chooses the order of the colour table here, so the indices mean nothing yet and are
  // reassigned below. Threshold dithering keeps flat areas free of dot patterns.
  const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  const QList<QRgb> old = indexed.colorTable();
  // Starts all black, so entry 0 is right already and the entries left unused are harmless to look
  // up.
  QList<QRgb> table(256, qRgb(0, 0, 0));
  table[10] = qRgb(10, 10, 10);
  // Old index to new index. Black keeps the 0 set here, and so would a colour for which no entry
  // is left.
  QList<uchar> map(old.size(), 0);
  int next = 1;
  for (int i = 0; i < old.size(); ++i) {
    if (old[i] == table[10]) {
      map[i] = 10;
    } else if (old[i] != qRgb(0, 0, 0) && next < 256) {
      // Index 10 is reserved for the transparent colour. An ordinary colour placed there would be
      // masked out: the ninth colour gets 9 and the tenth gets 11.
      if (next == 10) ++next;
      table[next] = old[i];
      map[i] = uchar(next++);
    }
  }
  QImage result(indexed.size(), QImage::Format_Indexed8);
  result.setColorTable(table);
  for (int y = 0; y < indexed.height(); ++y) {
    for (int x = 0; x < indexed.width(); ++x) {
      // Index is copied to index, as the new table already has the colours in their new places.
      result.scanLine(y)[x] = map[indexed.constScanLine(y)[x]];
    }
  }
  return result;
}

// A 32 × 32 tile picture: a rounded square in a bright colour with a white letter, on the
// transparent colour.
QImage tilePicture(QColor colour, QChar letter) {
  // Painted in RGB because QPainter cannot draw on an indexed image; the conversion comes last.
  QImage canvas(32, 32, QImage::Format_RGB32);
  // What is left unpainted stays in the transparent colour. Smoothed edges blend with it into
  // other dark shades, which count as opaque.
  canvas.fill(qRgb(10, 10, 10));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour.darker(150), 1.5));
  painter.setBrush(colour);
  painter.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 7, 7);
  painter.setBrush(colour.lighter(130));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(5, 5, 22, 8), 4, 4);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(18);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 2, 32, 30), Qt::AlignCenter, QString(letter));
  // The painter must be finished before the canvas is read for the conversion.
  painter.end();
  return onDeskIndices(canvas);
}

// The desk picture behind the shelves, in the 640 × 480 design: a sunny wall with three
// wooden planks under the shelves.
QImage deskPicture() {
  QImage canvas(640, 480, QImage::Format_RGB32);
  QPainter painter(&canvas);
  QLinearGradient wall(0, 0, 0, 480);
  wall.setColorAt(0, QColor(255, 244, 214));
  wall.setColorAt(1, QColor(250, 222, 170));
  painter.fillRect(canvas.rect(), wall);
  // A thin line every 24 rows, as boards in the wall.
  for (int y = 0; y < 480; y += 24) painter.fillRect(0, y, 640, 1, QColor(240, 214, 170));
  // The shelves end at y = 128, 248 and 368 in DeskScene, so each plank starts two pixels below
  // its shelf. These numbers and the shelf geometry have to change together.
  for (int plank : {130, 250, 370}) {
    // Drawn before the plank, which then covers the shadow's first two rows; four rows remain
    // below it and four pixels at each end.
    painter.fillRect(80, plank + 10, 480, 6, QColor(150, 110, 80, 90));  // shadow
    painter.fillRect(84, plank, 472, 12, QColor(176, 112, 60));
    painter.fillRect(84, plank, 472, 3, QColor(214, 150, 92));
    painter.fillRect(84, plank + 10, 472, 2, QColor(120, 72, 36));
  }
  painter.end();
  return canvas.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

// Fifteen titles, five to a shelf, as DeskScene reads them by index. The fifth is far too long for
// its tile, and the label test depends on it. In the fourteenth the literal is split so that the
// "c" of "école" isn't taken into the hex escape.
const char* const kTitles[] = {
    "Jeux",
    "Dessin",
    "Calculatrice",
    "Musique",
    "Mon grand livre de coloriage des animaux de la ferme et de la for\xC3\xAAt",
    "Lecture",
    "Photographies",
    "Les aventures du petit dragon vert",
    "Puzzle",
    "Horloge",
    "Atlas",
    "Math\xC3\xA9matiques",
    "Courrier",
    "L'\xC3\xA9"
    "cole des sorci\xC3\xA8res et des "
    "chats",
    "Piano"};

// Three shelves of five desk tiles over the desk picture, at a display scale.
class DeskScene : public QWidget {
 public:
  explicit DeskScene(int scale) : picture_(deskPicture()) {
    resize(640 * scale, 480 * scale);
    const QColor colours[] = {QColor(231, 76, 60), QColor(46, 134, 222), QColor(39, 174, 96),
                              QColor(243, 156, 18), QColor(142, 68, 173)};
    for (int i = 0; i < 15; ++i) {
      const QString title = QString::fromUtf8(kTitles[i]);
      // The first letter of the title is drawn on the picture, and the colours repeat on each
      // shelf.
      pictures_.push_back(std::make_unique<CImage>(tilePicture(colours[i % 5], title[0])));
      // Masked while index 10 is in place, so the desk shows around the rounded corners.
      pictures_.back()->Mask();
      tiles_.push_back(std::make_unique<CAppTabGriddie>(pictures_.back().get(), &title, nullptr,
                                                        jv::RGB(0, 0, 0), scale, &kDeskFont));
      // Tiles 0 to 4 go to the first shelf, 5 to 9 to the second and 10 to 14 to the third.
      lists_[i / 5].append(tiles_.back().get());
    }
    for (int s = 0; s < 3; ++s) {
      auto* shelf = new CDimmingBitmapGridWnd(&lists_[s], 6, 1, scale, &kDeskFont, 0);
      shelf->CreateGridWindow(QBrush(Qt::white), this);
      // The geometry is in the 640 × 480 design and multiplied afterwards: at scale 2 the second
      // shelf is at (200, 352) and measures 880 × 144.
      shelf->setGeometry(QRect(QPoint(100, 56 + 120 * s) * scale, QSize(440, 72) * scale));
      shelf->SetCaptionColour(QColor(60, 40, 30));
      // The shelf paints the part of the desk picture that lies behind it, found from its
      // position. It must therefore have its geometry by now.
      shelf->SetBackground(&picture_, shelf->pos(), scale);
      shelf->show();
      shelves.push_back(shelf);
    }
  }
  std::vector<CDimmingBitmapGridWnd*> shelves;

 protected:
  // Stretched to the whole widget, so the one picture serves both scales.
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(rect(), picture_.Bitmap()); }

 private:
  CImage picture_;
  std::vector<std::unique_ptr<CImage>> pictures_;
  std::vector<std::unique_ptr<CAppTabGriddie>> tiles_;
  CObList lists_[3];
};

TEST(ShelvesX11Test, ShelvesAtScaleOneAndTwo) {
  for (const int scale : {1, 2}) {
    DeskScene desk(scale);
    desk.move(0, 0);
    desk.show();
    ASSERT_TRUE(waitExposed(desk));
    // Five tiles although a shelf may have six columns: the count is of tiles present.
    for (CDimmingBitmapGridWnd* shelf : desk.shelves) EXPECT_EQ(shelf->GetVisibleCells(), 5);
    // Caption rectangles: fitted ones narrower than the area, cut ones as wide as it.
    const QImage shot = desk.grab().toImage();
    EXPECT_TRUE(shot.save(screenshotPath(scale == 1 ? "shelves.png" : "shelves-scale2.png")));
    const QRect tile = desk.shelves[0]->CellRects()[0];
    EXPECT_EQ(tile.size(), QSize(32, 32) * scale);
  }
}

TEST(ShelvesX11Test, PopUpLabelFollowsTheRealPointer) {
  DeskScene desk(1);
  desk.move(0, 0);
  desk.show();
  ASSERT_TRUE(waitExposed(desk));
  CDimmingBitmapGridWnd* shelf = desk.shelves[0];
  // Tile 4 carries the over-long title. XTest moves the pointer in screen coordinates, hence
  // mapToGlobal.
  const QPoint overLong = shelf->mapToGlobal(shelf->CellRects()[4].center());
  // The pointer first stops beside the tile, so that the next move is a real one even if an
  // earlier test left it on this spot.
  movePointer(overLong - QPoint(30, 0));
  QTest::qWait(100);
  movePointer(overLong);
  // Input passes through the X server and arrives some time later, so the label is waited for and
  // not expected at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shelf->PopupLabel() != nullptr; }, 5000));
  CTextWnd* label = shelf->PopupLabel();
  EXPECT_TRUE(label->isWindow());
  EXPECT_EQ(label->Text(), QString::fromUtf8(kTitles[4]));
  // The label exists before the server has shown it; a picture taken between the two would miss
  // it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, 5000));
  QTest::qWait(300);
  // Extended by 120 to the right and 60 down to include the part of the label that reaches past
  // the shelf.
  const QRect area = QRect(shelf->mapToGlobal(QPoint(0, 0)), shelf->size()).adjusted(0, 0, 120, 60);
  // Taken from the screen, because the label is a window of its own and desk.grab() would leave it
  // out.
  const QPixmap screen =
      desk.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  EXPECT_TRUE(screen.save(screenshotPath("shelf-label.png")));

  // A corner of the desk away from the shelves; leaving the tile must close the label.
  movePointer(QPoint(5, 470));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shelf->PopupLabel() == nullptr; }, 5000));
}

TEST(ShelvesX11Test, BorderAndProgressBar) {
  CBorderWnd border;
  border.resize(480, 200);
  border.show();
  ASSERT_TRUE(waitExposed(border));
  EXPECT_TRUE(border.grab().save(screenshotPath("border.png")));

  // The bar stands in a coloured box so that the screenshot shows its edges against a background.
  QWidget box;
  box.resize(340, 90);
  box.setStyleSheet(QStringLiteral("background: #f4ecd8;"));
  auto* bar = new CArtProgressCtrl(&box);
  bar->setGeometry(20, 30, 300, 30);
  // With a range of 100 the position is the percentage itself, so 37 must be reported as 37.
  bar->SetRange(100);
  bar->SetPos(37);
  box.show();
  ASSERT_TRUE(waitExposed(box));
  EXPECT_EQ(bar->Percent(), 37);
  EXPECT_TRUE(box.grab().save(screenshotPath("art-progress.png")));
}

}  // namespace
