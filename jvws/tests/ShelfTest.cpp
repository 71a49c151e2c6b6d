// The desk's shelves, tiles, border and picture control on the offscreen platform: captions
// fitted under the tiles, the pop-up label, shelves paged together, the accessory mode's
// hatch, the border's courses of bricks and the picture control's face.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "CAppTabGriddie.h"
#include "CBorderWnd.h"
#include "CDimmingBitmapGridWnd.h"
#include "CImageCtrl.h"
#include "CImageDC.h"
#include "CTextWnd.h"
#include "CWin31Griddie.h"
#include "DeskHatch.h"
#include "GridTestSupport.h"
#include "TileBorderPattern.h"

namespace {

using jv::test::GreySquare;
using jv::test::GridOwner;
using jv::test::kGridFont;

// Desk tiles with the given titles, owning their pictures.
struct Tiles {
  // Members are destroyed in reverse order: the list of raw pointers first, then the tiles, then
  // the pictures the tiles were given. The unique_ptrs also keep the objects at a fixed address
  // while the vectors grow.
  std::vector<std::unique_ptr<CImage>> pictures;
  std::vector<std::unique_ptr<CAppTabGriddie>> tiles;
  CObList list;

  explicit Tiles(const QStringList& titles, int scale = 1) {
    for (const QString& title : titles) {
      pictures.push_back(std::make_unique<CImage>(GreySquare(120)));
      tiles.push_back(std::make_unique<CAppTabGriddie>(pictures.back().get(), &title, nullptr,
                                                       jv::RGB(0, 0, 0), scale, &kGridFont));
      list.append(tiles.back().get());
    }
  }
};

// Sends the move straight to the widget's handler and returns when it has been handled, so hover
// effects can be checked on the next line without a real pointer or an event loop.
void MoveMouse(QWidget* widget, QPoint point) {
  QMouseEvent event(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(ShelfLayoutTest, TilesSpreadOverTheWholeShelf) {
  Tiles tiles({"A", "B", "C"});
  CDimmingBitmapGridWnd shelf(&tiles.list, 6, 1, 1, &kGridFont, 0);
  shelf.resize(600, 80);
  // Called by hand after the resize, as this shelf is not shown; the gap and the cell rectangles
  // are read afterwards.
  shelf.UpdateVisibleCount();
  // Three tiles of 32 leave 504 of 600 pixels, so the gap is 168. It is shared among the tiles
  // present, not among the six columns the shelf may have.
  EXPECT_EQ(shelf.GetShelfGap(), (600 - 3 * 32) / 3);
  EXPECT_EQ(shelf.CellRects()[0], QRect(84, 1, 32, 32));  // half a gap in, row at y = 1
  // The third tile starts after two steps of 200 and half a gap, at x = 484.
  EXPECT_EQ(shelf.CellRects()[2].x(), 2 * (168 + 32) + 84);
  // A column without a tile has an empty rectangle, even though the shelf has room for it.
  EXPECT_TRUE(shelf.CellRects()[3].isEmpty());
  // The tile was made at scale 1 but is asked about scale 2: the answer follows the argument, and
  // the 32 pixel picture becomes 64.
  EXPECT_EQ(tiles.tiles[0]->GetPictureOffset(2), QPoint(16, 0));
  EXPECT_EQ(tiles.tiles[0]->GetPictureSize(2), QSize(64, 64));
}

TEST(ShelfCaptionTest, FitCaptionCutsWithEllipsis) {
  const QFont font = CGridWnd::ScaledCaptionFont(kGridFont, 1);
  const QFontMetrics metrics(font);
  // The line step as wrapped text uses it. Some fonts report a negative leading, which is taken as
  // 0.
  const int line = metrics.height() + std::max(0, metrics.leading());
  const int dots = metrics.horizontalAdvance("...");
  // Widths are measured from the wanted result plus one pixel, so the cases hold whatever font the
  // machine supplies. The second case has blanks around the caption, which must be trimmed, and
  // two lines, so more words are kept than one line could hold. The last is too narrow even for
  // the dots and still gets them.
  const struct {
    QString caption;
    int width;
    int lines;
    QString expected;
  } cases[] = {
      {"Le jardin des lettres magiques", metrics.horizontalAdvance("Le jardin ...") + 1, 1,
       "Le jardin ..."},
      {"  Le jardin des lettres  ", metrics.horizontalAdvance("Le jardin des ...") + 1, 2,
       "Le jardin des lettres..."},
      {"Supercalifragilistique", metrics.horizontalAdvance("Super...") + 1, 2, "Super..."},
      {"Dessin", dots - 1, 2, "..."},  // narrower than "..."
  };
  for (const auto& c : cases) {
    const QString fitted =
        CDimmingBitmapGridWnd::FitCaption(c.caption, metrics, QRect(0, 0, c.width, c.lines * line));
    EXPECT_EQ(fitted, c.expected) << c.caption.toStdString();
    // Only a one-line caption can be measured whole; the advance of a wrapped one is the sum of
    // its lines and may exceed the width.
    if (c.lines == 1) {
      EXPECT_LE(metrics.horizontalAdvance(fitted), c.width);
    }
  }
}

// Captions drawn under tiles: centred when they fit, widened into the gap when a little too
// wide, cut when much too long, in the label when hovered.
TEST(ShelfCaptionTest, FittedWidenedCutAndPoppedUp) {
  const QFont font = CGridWnd::ScaledCaptionFont(kGridFont, 1);
  const QFontMetrics metrics(font);
  // A word a little wider than the caption area (68) but within the tile and its gap (80).
  const auto textWidth = [&](const QString& text) {
    return metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignHCenter | Qt::TextWordWrap, text)
        .width();
  };
  QString wide;
  // Text widths depend on the installed font, so several words are tried and the last one between
  // 69 and 80 pixels wide is used. "Encyclopédie" is split because the "d" would otherwise belong
  // to the hex escape.
  for (const char* word : {"Calculatrices",
                           "Encyclop\xC3\xA9"
                           "die",
                           "Photographies", "Math\xC3\xA9matiques", "Calculatrice"}) {
    const int width = textWidth(QString::fromUtf8(word));
    if (width > 68 && width <= 80) wide = QString::fromUtf8(word);
  }
  // Without such a word the widened case could not be tested, so the test stops here instead of
  // passing for nothing.
  ASSERT_FALSE(wide.isEmpty());
  // One caption for each outcome, in tile order: fits, a little too wide, much too long. The tiles
  // are declared before the desk, so they are destroyed after it.
  Tiles tiles({"Jeux", wide, "Mon grand livre de coloriage des animaux de la ferme"});
  GridOwner desk;
  desk.resize(400, 70);
  auto* shelf = new CDimmingBitmapGridWnd(&tiles.list, 6, 1, 1, &kGridFont, 0);
  shelf->CreateGridWindow(QBrush(Qt::white), &desk);
  shelf->setGeometry(0, 0, 240, 70);  // two caption lines  // gap (240 − 96) / 3 = 48
  shelf->show();
  desk.show();
  shelf->UpdateVisibleCount();
  ASSERT_EQ(shelf->GetShelfGap(), 48);
  QImage buffer(shelf->size(), QImage::Format_RGB32);
  // DrawCaption works out the rectangle as it draws, so all three captions are drawn before
  // CaptionRects is read.
  for (int i = 0; i < 3; ++i) shelf->DrawCaption(i, &buffer, tiles.tiles[i]->GetCaption());
  // Three quarters of the gap of 48 is 36, which puts 18 pixels on either side of the tile. The
  // caption area is then 32 + 36 = 68 wide.
  const int m = 36 / 2;  // MulDiv(48, 3, 4) / 2
  const QRect tile0 = shelf->CellRects()[0];
  const QRect fitted = shelf->CaptionRects()[0];
  const int jeux = textWidth("Jeux");
  EXPECT_EQ(fitted.width(), jeux);
  // With the first tile at x = 24 the area starts at 6, and the caption is centred in it: one 30
  // wide would start at 6 + (68 - 30) / 2 = 25.
  EXPECT_EQ(fitted.left(), tile0.left() - m + (32 + 2 * m - jeux) / 2);
  // QRect::bottom() is the last row inside the tile, so one more is the first row under it.
  EXPECT_EQ(fitted.top(), tile0.bottom() + 1);
  const QRect widened = shelf->CaptionRects()[1];
  EXPECT_EQ(widened.width(), textWidth(wide));
  // The word keeps its full width and passes the 68 of the area, as it still fits in the tile and
  // its gap.
  EXPECT_GT(widened.width(), 32 + 2 * m);
  const QRect cut = shelf->CaptionRects()[2];
  // A cut caption takes exactly the width of the area. Drawing it opens no label; that waits for
  // the pointer.
  EXPECT_EQ(cut.width(), 32 + 2 * m);
  EXPECT_EQ(shelf->PopupLabel(), nullptr);

  // The pointer over the long caption's tile: the whole caption in a window of its own.
  MoveMouse(shelf, shelf->CellRects()[2].center());
  EXPECT_EQ(shelf->GetHoverCell(), 2);
  ASSERT_NE(shelf->PopupLabel(), nullptr);
  // A window of its own may reach past the shelf's edges, where a child widget would be clipped.
  EXPECT_TRUE(shelf->PopupLabel()->isWindow());
  EXPECT_EQ(shelf->PopupLabel()->Text(), tiles.tiles[2]->GetCaption());
  MoveMouse(shelf, shelf->CellRects()[0].center());  // a caption that fits: no label
  EXPECT_EQ(shelf->PopupLabel(), nullptr);
  MoveMouse(shelf, shelf->CellRects()[2].center());
  ASSERT_NE(shelf->PopupLabel(), nullptr);
  // Switching input off must close a label that is already open, without waiting for another mouse
  // move.
  shelf->EnableInput(false);
  EXPECT_EQ(shelf->PopupLabel(), nullptr);
  shelf->EnableInput(true);

  // In accessory mode the shelf is hatched and shows no label.
  bool accessoryMode = true;
  // The shelf asks these functions for the desk's state when it needs it; the first one reports
  // accessory mode.
  shelf->SetDeskState([&] { return accessoryMode; }, [] { return true; });
  // This point lies below the shelf, which is 70 high, so the pointer leaves the tile and the next
  // move enters it anew.
  MoveMouse(shelf, QPoint(1, 100));
  MoveMouse(shelf, shelf->CellRects()[2].center());
  EXPECT_EQ(shelf->PopupLabel(), nullptr);
}

TEST(ShelfPagingTest, ThreeShelvesPageTogether) {
  // Lists of 4, 9 and 7 tiles, so that with five to a page the second page differs on each shelf.
  Tiles top({"1", "2", "3", "4"}), middle({"1", "2", "3", "4", "5", "6", "7", "8", "9"}),
      bottom({"1", "2", "3", "4", "5", "6", "7"});
  std::vector<std::unique_ptr<CDimmingBitmapGridWnd>> shelves;
  for (Tiles* tiles : {&top, &middle, &bottom}) {
    shelves.push_back(
        std::make_unique<CDimmingBitmapGridWnd>(&tiles->list, 5, 1, 1, &kGridFont, 0));
    shelves.back()->resize(500, 80);
    shelves.back()->UpdateVisibleCount();
  }
  // The same page goes to all shelves, also to one that has no second page; the desk needs them in
  // step.
  for (auto& shelf : shelves) shelf->ScrollTo(1);
  EXPECT_EQ(shelves[0]->GetScrollStep(), 1);
  // 4 - 5 is below zero, so the count of an exhausted shelf is tested as zero or less. The others
  // have 9 - 5 = 4 and 7 - 5 = 2 tiles left.
  EXPECT_LE(shelves[0]->GetVisibleCells(), 0);  // the top shelf ran out: empty
  EXPECT_EQ(shelves[1]->GetVisibleCells(), 4);
  EXPECT_EQ(shelves[2]->GetVisibleCells(), 2);
  // Painting must cope with a page that has no tiles.
  const QImage empty = shelves[0]->grab().toImage();
  EXPECT_FALSE(empty.isNull());
  for (auto& shelf : shelves) shelf->ScrollTo(0);
  EXPECT_EQ(shelves[0]->GetVisibleCells(), 4);
}

TEST(DeskHatchTest, ShelfHatchContinuesItsParents) {
  // The positions differ in whether x and y are odd or even. A hatch counted from the shelf's own
  // corner might match its parent at one of them by chance, but not at all three.
  for (const QPoint at : {QPoint(10, 20), QPoint(11, 20), QPoint(10, 23)}) {
    QWidget desk;
    desk.resize(100, 100);
    QWidget shelf(&desk);
    // The position inside the parent is what the shelf's hatch has to be shifted by, so it is set
    // before DimWindow runs.
    shelf.setGeometry(QRect(at, QSize(40, 30)));
    QImage deskImage(100, 100, QImage::Format_RGB32), shelfImage(40, 30, QImage::Format_RGB32);
    deskImage.fill(Qt::white);
    shelfImage.fill(Qt::white);
    CImageDC deskDC(&deskImage), shelfDC(&shelfImage);
    DimWindow(&desk, &deskDC, QRect());
    DimWindow(&shelf, &shelfDC, QRect());
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        // A shelf pixel must equal the desk pixel under it, or a seam would show around the shelf.
        ASSERT_EQ(shelfImage.pixel(x, y), deskImage.pixel(at.x() + x, at.y() + y))
            << at.x() << "," << at.y();
      }
    }
    // Neighbouring pixels must differ; otherwise two images left blank would also have passed the
    // comparison.
    EXPECT_NE(deskImage.pixel(0, 0), deskImage.pixel(1, 0));
  }
}

TEST(BorderTest, CoursesOfBricks) {
  // The first number is the tile's width, the second how many rows are wanted. Each row moves left
  // by half a tile, and the start returns to 0 when the next step would pass the width: 10 gives
  // 0, -5; 5 gives 0, -2, -4, since half of 5 is taken as 2.
  EXPECT_EQ(BorderRowStarts(10, 5), QList<int>({0, -5, 0, -5, 0}));
  EXPECT_EQ(BorderRowStarts(5, 7), QList<int>({0, -2, -4, 0, -2, -4, 0}));

  // A tile 10 wide whose column 0 is black: one pixel more than three tiles gets a partial
  // fourth tile in each row.
  QImage tile(10, 4, QImage::Format_RGB32);
  tile.fill(Qt::white);
  for (int y = 0; y < 4; ++y) tile.setPixel(0, y, qRgb(0, 0, 0));
  QImage target(31, 8, QImage::Format_RGB32);
  // A grey that is neither of the tile's colours, so an unpainted pixel cannot pass for a painted
  // one.
  target.fill(qRgb(9, 9, 9));
  CImageDC dc(&target);
  TileBorderPattern(&dc, nullptr, &tile);
  EXPECT_EQ(target.pixel(30, 0), qRgb(0, 0, 0));  // row 0 starts at 0: a tile begins at 30
  EXPECT_EQ(target.pixel(25, 5), qRgb(0, 0, 0));  // row 1 starts at −5
  // In row 1 tiles begin at 5, 15 and 25, so x = 30 is the sixth column of a tile and white.
  EXPECT_EQ(target.pixel(30, 5), qRgb(255, 255, 255));

  ASSERT_FALSE(BorderPatternBitmap().isNull());  // bitmap 199 of the program
  // Given a colour the border is filled plainly; without one, as below, it is tiled with the
  // bricks.
  CBorderWnd solid(jv::RGB(0, 128, 255));
  solid.resize(20, 10);
  EXPECT_EQ(solid.grab().toImage().pixel(10, 5), qRgb(0, 128, 255));
  CBorderWnd bricks;
  bricks.resize(200, 60);
  const QImage shot = bricks.grab().toImage();
  // The first row starts at 0, so the border's corner is the bitmap's own corner.
  EXPECT_EQ(shot.pixel(0, 0), BorderPatternBitmap().pixel(0, 0));
}

TEST(ImageCtrlTest, FaceWithoutPictureAndMasks) {
  // With no picture set the control paints just its button colour.
  CImageCtrl none(true);
  none.resize(20, 20);
  EXPECT_EQ(none.grab().toImage().pixel(10, 10), none.palette().color(QPalette::Button).rgb());

  // An 8 × 8 square of grey 200 whose first column is set to index 10, so one shot shows a
  // see-through and an opaque pixel.
  QImage bitmap = GreySquare(200, 8);
  for (int y = 0; y < 8; ++y) bitmap.setPixel(0, y, 10);  // transparent colour
  CImage picture(bitmap);
  CImageCtrl control(true);
  control.resize(8, 8);
  control.SetImage(&picture);
  QImage shot = control.grab().toImage();
  EXPECT_EQ(shot.pixel(0, 3), control.palette().color(QPalette::Button).rgb());
  EXPECT_EQ(shot.pixel(4, 3), qRgb(200, 200, 200));
  EXPECT_EQ(picture.GetMask(), nullptr);  // masked for the paint only

  picture.Mask();
  // The pointer is kept for comparison: painting must neither drop the mask the picture already
  // has nor build another in its place.
  const CDDB* mask = picture.GetMask();
  shot = control.grab().toImage();
  EXPECT_EQ(picture.GetMask(), mask);  // its own mask stays
  EXPECT_EQ(shot.pixel(0, 3), control.palette().color(QPalette::Button).rgb());

  CImageCtrl opaque(false);
  opaque.resize(8, 8);
  // A new picture from the same bitmap, because the first one has its mask by now. A control that
  // isn't transparent paints index 10 in its own colour.
  CImage plain(bitmap);
  opaque.SetImage(&plain);
  EXPECT_EQ(opaque.grab().toImage().pixel(0, 3), qRgb(10, 10, 10));
}

TEST(TileTest, SizesAndSelectionFrame) {
  const QString title = QStringLiteral("Peinture");
  CImage picture(GreySquare(50));
  CWin31Griddie minimised(&picture, &title, 0x2a00007, 2, &kGridFont);
  EXPECT_EQ(minimised.GetCaption(), title);
  EXPECT_EQ(minimised.GetWindow(), 0x2a00007u);
  QSize cell(64, 64);
  // The cell of a minimised window is the picture at scale 2, 64 × 64, plus the room for its
  // caption. The desk tile below is 24 larger both ways.
  AddCaptionToCellSize(&cell, 2, &kGridFont);
  EXPECT_EQ(minimised.GetCellSize(2, &kGridFont), cell);
  CAppTabGriddie tile(&picture, &title, nullptr, jv::RGB(1, 2, 3), 2, &kGridFont);
  EXPECT_EQ(tile.GetCellSize(2, &kGridFont), cell + QSize(24, 24));

  QImage target(200, 200, QImage::Format_RGB32);
  target.fill(Qt::white);
  // The caller gives the centre, a scale and the image to draw on; the rectangle starts empty and
  // is filled in by the drawing.
  CAppTabGriddie::SelectionFrame frame{QPoint(100, 100), 1.5f, &target, {}};
  tile.DrawSelectionFrame(&frame, true);
  // 64 + 2 × 9 = 82 wide, so the left edge is at 100 - 41 = 59. The pixel tested at x = 60 is just
  // inside it, on the frame line.
  EXPECT_EQ(frame.rect, QRect(59, 59, 82, 82));  // 64 centred, grown by 9
  EXPECT_EQ(target.pixel(60, 100), qRgb(255, 255, 0));
  // The same frame is drawn again unselected, and red must replace the yellow.
  tile.DrawSelectionFrame(&frame, false);
  EXPECT_EQ(target.pixel(60, 100), qRgb(255, 0, 0));
}

}  // namespace
