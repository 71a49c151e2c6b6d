// The grid windows worked with real mouse and key events on the offscreen platform: presses,
// activation, dragging, double clicks, selection keys, new lists, input switched off, and the
// darkening of a pressed cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include "CBitmapGridWnd.h"
#include "CImageDC.h"
#include "GridLayout.h"
#include "GridTestSupport.h"

namespace {

using jv::test::GridItems;
using jv::test::GridOwner;

// Follows Qt's rules for mouse events: a move names no button as its cause, and buttons is the
// state after the event, hence NoButton on a release. sendEvent returns when the widget has
// handled the event; what the grid posts in answer still waits for processEvents.
void Mouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, modifiers);
  QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Mouse(widget, QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
  Mouse(widget, QEvent::MouseButtonRelease, point, Qt::NoButton, modifiers);
}

// A 600 × 300 owner with a 3 × 2 grid over it; 32-pixel cells at (84 + 200 c, 78 + 110 r).
class GridWindowTest : public testing::Test {
 protected:
  // The visible count is brought up to date last, when the grid has its items and its final size.
  // The items stay owned by the fixture; the grid gets the address of their list.
  void Make(int count, unsigned style, int size = 32) {
    items = GridItems::Squares(count, 100, size);
    grid = new CBitmapGridWnd(&items.list, 3, 2, 1, &jv::test::kGridFont, style);
    grid->CreateGridWindow(QBrush(Qt::white), &owner);
    owner.resize(600, 300);
    grid->setGeometry(0, 0, 600, 300);
    grid->show();
    owner.show();
    grid->UpdateVisibleCount();
  }
  // QRect::center rounds to whole pixels: the first 32-pixel cell covers x 84 to 115 and y 78 to
  // 109, so its centre is (99, 93).
  QPoint Centre(int cell) const { return grid->CellRects()[cell].center(); }
  // Converted to RGB32 so that pixels can be compared with qRgb values, whatever format the grab
  // has.
  QImage Shot() { return grid->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  GridOwner owner;
  GridItems items;
  CBitmapGridWnd* grid = nullptr;
};

// The press state is 1 with the pointer on the pressed cell, 2 while it is off that cell, and 0
// without a press. A press held off its cell isn't lost: coming back makes it count again.
TEST_F(GridWindowTest, ReleaseOutsideSendsNothingAndMovingBackActivatesOnce) {
  Make(6, 0);
  ASSERT_EQ(grid->CellRects()[0], QRect(84, 78, 32, 32));
  Mouse(grid, QEvent::MouseButtonPress, Centre(0), Qt::LeftButton);
  EXPECT_EQ(grid->GetPressState(), 1);
  // Below both rows, the lower of which ends at y 219, so no cell is hit.
  Mouse(grid, QEvent::MouseMove, QPoint(500, 280), Qt::LeftButton);
  EXPECT_EQ(grid->GetPressState(), 2);
  Mouse(grid, QEvent::MouseButtonRelease, QPoint(500, 280), Qt::NoButton);
  // An activation would be posted, so the queue has to run before its absence proves anything.
  QCoreApplication::processEvents();
  EXPECT_TRUE(owner.messages.isEmpty());
  EXPECT_EQ(grid->GetPressState(), 0);

  // Off and back on before the release: one activation; the impatient clicks queued meanwhile
  // are dropped.
  Mouse(grid, QEvent::MouseButtonPress, Centre(1), Qt::LeftButton);
  Mouse(grid, QEvent::MouseMove, QPoint(500, 280), Qt::LeftButton);
  // Posted, not sent: these clicks wait in the queue while the move and the release below are
  // delivered at once. The grid therefore finishes its press with three further clicks pending.
  for (int i = 0; i < 3; ++i) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QCoreApplication::postEvent(
          grid, new QMouseEvent(type, QPointF(Centre(1)), QPointF(grid->mapToGlobal(Centre(1))),
                                Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    }
  }
  Mouse(grid, QEvent::MouseMove, Centre(1), Qt::LeftButton);
  EXPECT_EQ(grid->GetPressState(), 1);
  Mouse(grid, QEvent::MouseButtonRelease, Centre(1), Qt::NoButton);
  QCoreApplication::processEvents();
  // The second round lets anything posted during the first arrive before the messages are counted.
  QCoreApplication::processEvents();
  ASSERT_EQ(owner.messages.size(), 1);
  EXPECT_EQ(owner.messages[0],
            (GridOwner::Message{WM_GRIDACTIVATE, 1, reinterpret_cast<qintptr>(grid)}));
  EXPECT_EQ(grid->GetLastClickedItem(), 1);
}

TEST_F(GridWindowTest, PostedActivationDiesWithItsReceiverAndGuardsItsGrid) {
  auto* otherOwner = new GridOwner;
  Make(6, 0);
  grid->setParent(otherOwner);
  Click(grid, Centre(0));
  // Qt discards events still posted to an object when that object is destroyed. The grid is a
  // child of this owner by now, so the pointer in the fixture dangles from here on and must not be
  // used.
  delete otherOwner;  // the grid with it, before the posted message is handled
  QCoreApplication::processEvents();
  EXPECT_TRUE(owner.messages.isEmpty());

  // The event watches its grid instead of keeping a bare pointer: once the widget is deleted,
  // grid() gives null, which a receiver has to check for.
  GridMessageEvent message(WM_GRIDACTIVATE, new QWidget, 0);
  delete message.grid();
  EXPECT_EQ(message.grid(), nullptr);
}

TEST_F(GridWindowTest, DragMovesAnItemOntoTheCellItOverlapsMost) {
  Make(6, GS_DRAGITEMS);
  // The picture is grabbed where the pointer leaves the double-click area.
  Mouse(grid, QEvent::MouseButtonPress, Centre(0), Qt::LeftButton);
  // This goes to x 119, past the right edge of the cell at 115, but with GS_DRAGITEMS the state
  // becomes 3, a drag, and not 2.
  Mouse(grid, QEvent::MouseMove, Centre(0) + QPoint(20, 0), Qt::LeftButton);
  EXPECT_EQ(grid->GetPressState(), 3);
  // The centres are 200 pixels apart, as are the cells, so the dragged picture now lies over cell
  // 1.
  Mouse(grid, QEvent::MouseMove, Centre(1), Qt::LeftButton);
  EXPECT_TRUE(grid->IsItemSelected(0));  // the dragged item is selected
  EXPECT_FALSE(Shot().isNull());         // paints the dragged picture
  Mouse(grid, QEvent::MouseButtonRelease, Centre(1), Qt::NoButton);
  // No processEvents is needed: unlike the activation, this message has arrived when the release
  // returns. Its parameters are the item moved and the cell it was dropped on, 0 and 1.
  ASSERT_EQ(owner.Of(WM_GRIDMOVEITEM).size(), 1);
  EXPECT_EQ(owner.Of(WM_GRIDMOVEITEM)[0], (GridOwner::Message{WM_GRIDMOVEITEM, 0, 1}));
  EXPECT_EQ(owner.Of(WM_GRIDSELCHANGE).size(), 1);

  // Dropped where no cell is: nothing.
  owner.messages.clear();
  Mouse(grid, QEvent::MouseButtonPress, Centre(4), Qt::LeftButton);
  Mouse(grid, QEvent::MouseMove, Centre(4) + QPoint(20, 0), Qt::LeftButton);
  // Right of the last column, which ends at x 515, and above the first row at y 78; even a whole
  // 32-pixel picture around this point touches no cell.
  Mouse(grid, QEvent::MouseMove, QPoint(590, 20), Qt::LeftButton);
  Mouse(grid, QEvent::MouseButtonRelease, QPoint(590, 20), Qt::NoButton);
  EXPECT_TRUE(owner.Of(WM_GRIDMOVEITEM).isEmpty());
  EXPECT_EQ(grid->GetPressState(), 0);
}

TEST_F(GridWindowTest, DoubleClickTellsWhetherACellWasHit) {
  Make(6, GS_MULTISELECT);
  Mouse(grid, QEvent::MouseButtonDblClick, Centre(2), Qt::LeftButton);
  // Left of and above the first cell at (84, 78), so on the background: the message is still sent,
  // with 0 in wParam.
  Mouse(grid, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton);
  const QList<GridOwner::Message> clicks = owner.Of(WM_GRIDDBLCLK);
  ASSERT_EQ(clicks.size(), 2);
  EXPECT_EQ(clicks[0].wParam, 1u);
  EXPECT_EQ(clicks[1].wParam, 0u);
}

TEST_F(GridWindowTest, MultiSelectClicksAndKeys) {
  Make(20, GS_MULTISELECT | GS_SCROLLBAR, 100);
  // Read from the grid because with a scroll bar it fits rows and columns to the window itself;
  // the 3 and 2 given in Make needn't hold here.
  const int columns = grid->GetColumns(), rows = grid->GetRows();
  ASSERT_GE(columns, 2);
  ASSERT_EQ(grid->GetStepSize(), columns);  // fitted: one row a step
  ASSERT_EQ(grid->ScrollBar()->maximum(), jv::grid::FittedScrollMaximum(20, rows, columns));

  Click(grid, Centre(0));
  Click(grid, Centre(1), Qt::ControlModifier);
  EXPECT_TRUE(grid->IsItemSelected(0));
  EXPECT_TRUE(grid->IsItemSelected(1));
  EXPECT_TRUE(owner.Of(WM_GRIDACTIVATE).isEmpty());  // a click only selects
  // Two clicks but one notice: it is sent when the selection goes from empty to not empty, and the
  // Ctrl click adds to one that already has an item.
  EXPECT_EQ(owner.Of(WM_GRIDSELCHANGE), (QList<GridOwner::Message>{{WM_GRIDSELCHANGE, 1, 0}}));

  QTest::keyClick(grid, Qt::Key_Right);
  // The arrow key works like a plain click on the item after the anchor: 1 becomes 2, and the
  // earlier selection is dropped.
  EXPECT_EQ(grid->GetAnchor(), 2);
  EXPECT_FALSE(grid->IsItemSelected(0));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->GetAnchor(), 2 + columns);
  // Moving down past the page scrolls one row at a time to bring the anchor into view.
  for (int i = 0; i < rows; ++i) QTest::keyClick(grid, Qt::Key_Down);
  // Compared with the page and not with fixed numbers, since the page depends on the rows and
  // columns found above.
  EXPECT_GE(grid->GetAnchor(), grid->FirstVisibleItem());
  EXPECT_LT(grid->GetAnchor(), grid->FirstVisibleItem() + grid->GetPageSize());
  EXPECT_GT(grid->GetScrollStep(), 0);
  QTest::keyClick(grid, Qt::Key_Home);
  EXPECT_EQ(grid->GetScrollStep(), 0);
  QTest::keyClick(grid, Qt::Key_End);
  EXPECT_EQ(grid->GetScrollStep(), grid->ScrollBar()->maximum());
  QTest::keyClick(grid, Qt::Key_Left, Qt::NoModifier);
  QTest::keyClick(grid, Qt::Key_Left);
  // Together with the two presses before, 32 steps to the left in a list of 20 items: without a
  // lower limit the anchor would fall below 0 from wherever it started.
  for (int i = 0; i < 30; ++i) QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_EQ(grid->GetAnchor(), 0);  // stays within the items
  EXPECT_EQ(grid->GetScrollStep(), 0);

  // Delete is not the grid's: its owner gets it.
  owner.messages.clear();
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(owner.messages.size(), 1);
  EXPECT_EQ(owner.messages[0].message, int(GridKeyEvent::Type()));
  EXPECT_EQ(owner.messages[0].wParam, quintptr(Qt::Key_Delete));
}

TEST_F(GridWindowTest, KeysGoToTheOwnerWithoutAScrollBar) {
  Make(6, GS_MULTISELECT);
  Click(grid, Centre(0));
  owner.messages.clear();
  // With no scroll bar there is nothing to navigate, so the arrow and Home are passed on as key
  // events and the anchor stays where the click put it. The letter produces no message.
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_A}) QTest::keyClick(grid, key);
  ASSERT_EQ(owner.messages.size(), 2);  // not the letter
  EXPECT_EQ(owner.messages[0].wParam, quintptr(Qt::Key_Left));
  EXPECT_EQ(grid->GetAnchor(), 0);
}

TEST_F(GridWindowTest, NewListsAndNone) {
  Make(6, 0);
  // ScrollNext returns whether the grid stands on its last page afterwards, not whether it moved.
  EXPECT_TRUE(grid->ScrollNext());  // one page only: stays, and it is the last
  EXPECT_EQ(grid->GetScrollStep(), 0);
  GridItems more = GridItems::Squares(9);
  // The list travels as a pointer in lParam, so more has to live for as long as the grid shows it;
  // the message without a list further down ends that use.
  jv::MessageEvent setItems(jv::MessageEvent::privateType(WM_GRIDSETITEMS), 1,
                            reinterpret_cast<qintptr>(&more.list));
  QCoreApplication::sendEvent(grid, &setItems);
  EXPECT_EQ(grid->ItemCount(), 9);
  EXPECT_EQ(grid->GetVisibleCells(), 6);
  EXPECT_TRUE(grid->HasLaterPage());
  EXPECT_TRUE(grid->ScrollNext());  // now on the last page
  EXPECT_EQ(grid->GetScrollStep(), 1);
  // Without a scroll bar a step is a whole page of 3 × 2 cells, which leaves 9 − 1 × 6 = 3 items.
  EXPECT_EQ(grid->GetVisibleCells(), 3);
  EXPECT_TRUE(grid->HasEarlierPage());
  EXPECT_FALSE(grid->HasLaterPage());

  // A null list empties the grid and also resets the scroll step, which was 1 and would otherwise
  // point beyond the items.
  jv::MessageEvent none(jv::MessageEvent::privateType(WM_GRIDSETITEMS), 0, 0);
  QCoreApplication::sendEvent(grid, &none);
  EXPECT_EQ(grid->ItemCount(), 0);
  EXPECT_EQ(grid->GetVisibleCells(), 0);
  EXPECT_EQ(grid->GetScrollStep(), 0);
  EXPECT_FALSE(Shot().isNull());
}

TEST_F(GridWindowTest, EmptyGridPaintsItsBackgroundAndIgnoresClicks) {
  Make(0, GS_SELECTONCLICK);
  const QImage shot = Shot();
  for (int y = 0; y < shot.height(); y += 7) {
    for (int x = 0; x < shot.width(); x += 7) ASSERT_EQ(shot.pixel(x, y), qRgb(255, 255, 255));
  }
  // Inside the place where the first cell would be if the grid had items, so a click tested
  // against the layout alone would activate something.
  Click(grid, QPoint(100, 94));
  Mouse(grid, QEvent::MouseButtonDblClick, QPoint(100, 94), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(owner.Of(WM_GRIDACTIVATE).size(), 0);
  EXPECT_EQ(owner.Of(WM_GRIDDBLCLK),
            (QList<GridOwner::Message>{{WM_GRIDDBLCLK, 0, reinterpret_cast<qintptr>(grid)}}));
}

TEST_F(GridWindowTest, PressedCellDarkensAndInputOffEndsThePress) {
  Make(6, 0);
  const QPoint inside = grid->CellRects()[0].topLeft() + QPoint(2, 2);
  Mouse(grid, QEvent::MouseButtonPress, Centre(0), Qt::LeftButton);
  const QImage pressed = Shot();
  // The checkerboard: one pixel black, its neighbour the picture's grey.
  EXPECT_NE(pressed.pixel(inside), pressed.pixel(inside + QPoint(1, 0)));
  // Switching the input off ends the press at once, so the release that follows has no press to
  // complete, and the cell is painted in its plain grey again.
  grid->EnableInput(false);
  EXPECT_EQ(grid->GetPressState(), 0);
  Mouse(grid, QEvent::MouseButtonRelease, Centre(0), Qt::NoButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(owner.messages.isEmpty());
  const QImage released = Shot();
  EXPECT_EQ(released.pixel(inside), qRgb(100, 100, 100));
  EXPECT_EQ(released.pixel(inside + QPoint(1, 0)), qRgb(100, 100, 100));
  // Shows that the ended press left nothing behind: the next click activates exactly once.
  grid->EnableInput(true);
  Click(grid, Centre(0));
  QCoreApplication::processEvents();
  EXPECT_EQ(owner.Of(WM_GRIDACTIVATE).size(), 1);
}

TEST_F(GridWindowTest, DroppedLocalFilesGoToTheOwner) {
  Make(6, GS_ACCEPTFILES);
  EXPECT_TRUE(grid->acceptDrops());
  QMimeData data;
  // The web address stands between two local files to show that it is left out while the files
  // keep their order.
  data.setUrls({QUrl::fromLocalFile("/tmp/dessin.bmp"), QUrl("https://example.org/a.bmp"),
                QUrl::fromLocalFile("/tmp/photo.pcx")});
  QDragEnterEvent enter(Centre(0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &enter);
  // In a real drag Qt delivers the drop only to a widget that accepted the enter event.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(Centre(0)), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &drop);
  EXPECT_EQ(owner.dropped, QStringList({"/tmp/dessin.bmp", "/tmp/photo.pcx"}));
  ASSERT_EQ(owner.messages.size(), 1);
  EXPECT_EQ(owner.messages[0].message, int(GridDropEvent::Type()));
}

TEST(GridDimTest, MaskedPictureDarkensOnlyItsOpaquePixels) {
  QImage bitmap = jv::test::GreySquare(200, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) bitmap.setPixel(x, y, 10);  // the transparent colour
  }
  CImage picture(bitmap);
  picture.Mask();
  QImage target(8, 8, QImage::Format_RGB32);
  target.fill(qRgb(255, 255, 255));
  CImageDC dc(&target);
  // Painted before darkening so that each pixel shows its origin: the transparent left half leaves
  // the white target alone, the right half becomes grey 200.
  picture.SimpleStretchPaint(&dc, QRect(0, 0, 8, 8));
  CGridWnd::DimCellRect(&dc, &picture, QRect(0, 0, 8, 8));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Opaque pixels turn black where x + y is even: (4, 0) is black, (5, 0) keeps its grey, and
      // (0, 0) stays white because it is transparent.
      const QRgb expected = x < 4              ? qRgb(255, 255, 255)
                            : (x + y) % 2 == 0 ? qRgb(0, 0, 0)
                                               : qRgb(200, 200, 200);
      ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
    }
  }
  // Without a mask the whole rectangle darkens.
  CImage plain(jv::test::GreySquare(200, 8));
  // Covers the earlier checkerboard on the same target. The pixel (0, 0) was white before and now
  // turns black, as this picture has no transparent part.
  plain.SimpleStretchPaint(&dc, QRect(0, 0, 8, 8));
  CGridWnd::DimCellRect(&dc, &plain, QRect(0, 0, 8, 8));
  EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(target.pixel(1, 0), qRgb(200, 200, 200));
}

}  // namespace
