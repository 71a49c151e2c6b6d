// The art controls offscreen: the percentage bar by method and message, the picture window,
// and the edit field's keys with and without a chain of fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "CArtBitmapWnd.h"
#include "CArtProgressCtrl.h"
#include "CFieldEdit.h"
#include "GridTestSupport.h"

namespace {

// The event lives on the stack and is sent, not posted: the widget has handled it before sendEvent
// returns, so the result can be read at once.
qintptr Send(QWidget* widget, int message, quintptr wParam = 0) {
  jv::MessageEvent event(jv::MessageEvent::privateType(message), wParam);
  QApplication::sendEvent(widget, &event);
  return event.result();
}

TEST(ArtProgressCtrlTest, RangeAndPositionByMessage) {
  QWidget parent;
  CArtProgressCtrl bar(&parent);
  EXPECT_TRUE(bar.isVisibleTo(&parent));                   // shown when made
  Send(&bar, CArtProgressCtrl::kSetRange, 0x10000 + 200);  // 16 bits
  Send(&bar, CArtProgressCtrl::kSetPos, 74);
  EXPECT_EQ(Send(&bar, CArtProgressCtrl::kGetRange), 200);
  EXPECT_EQ(Send(&bar, CArtProgressCtrl::kGetPos), 74);
  // 74 of 200 is 37 percent. Had the range kept its upper bits, 74 of 65736 would round to 0.
  EXPECT_EQ(bar.Percent(), 37);
  bar.SetRange(0);
  bar.SetPos(0);
  EXPECT_EQ(bar.Percent(), 0);  // a range of 0 counts as 1

  bar.SetRange(100);
  bar.SetPos(50);
  bar.resize(200, 24);
  // grab() paints the widget without a screen. At 50 of 100 the fill ends near x = 100 of 200, so
  // the pixels at 20 and 180 lie well clear of the edge.
  const QImage shot = bar.grab().toImage();
  // The done half is the bar's colour, the rest white.
  EXPECT_NE(shot.pixel(20, 4), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(180, 4), qRgb(255, 255, 255));
}

TEST(ArtBitmapWndTest, ShowsItsPictureAndFreesItsOwner) {
  QWidget owner;
  // Disabled beforehand, so that finding it enabled later shows that CloseWindow did it.
  owner.setEnabled(false);
  CImage picture(jv::test::GreySquare(80, 16));
  // Made with new because WA_DeleteOnClose hands its deletion to Qt; a window on the stack would
  // be freed twice.
  auto* window = new CArtBitmapWnd(&picture, QSize(64, 48), &owner);
  window->setAttribute(Qt::WA_DeleteOnClose);
  EXPECT_TRUE(window->isWindow());
  EXPECT_TRUE(window->isVisible());
  const QImage shot = window->grab().toImage();
  EXPECT_EQ(shot.pixel(63, 47), qRgb(80, 80, 80));  // stretched over the whole window
  QPointer<CArtBitmapWnd> guard(window);
  window->CloseWindow();
  EXPECT_TRUE(owner.isEnabled());
  // Qt frees such a window by a deferred delete, so it can outlive the closing call. The pending
  // deletes are run explicitly before the guard is checked.
  QTest::qWait(20);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

class FieldParent : public QWidget {
 public:
  QList<int> next;

 protected:
  // Takes the move-to-next-field events a field sends its parent and keeps their parameter. The
  // type is checked first, which makes the cast valid; returning true ends the handling here.
  bool event(QEvent* event) override {
    if (event->type() == NextFieldEvent::Type()) {
      next.append(int(static_cast<NextFieldEvent*>(event)->wParam()));
      return true;
    }
    return QWidget::event(event);
  }
};

TEST(FieldEditTest, KeysWithAndWithoutAChain) {
  const struct {
    const char* name;
    bool multiLine, chained, takesTabs;
    QString typed;  // after "a", Enter, "b", Tab, "c", Page Down, "d"
    // Three special keys are pressed, yet the chained field is expected to ask for a move twice;
    // the test counts the requests without telling which keys made them.
    int nextFields;
  } cases[] = {
      {"multi-line, no chain, no tabs", true, false, false, "a\nbcd", 0},
      {"multi-line writing box", true, false, true, "a\nb\tcd", 0},
      {"single line in a chain", false, true, false, "abcd", 2},
      {"single line alone", false, false, false, "abcd", 0},
  };
  for (const auto& c : cases) {
    // Declared before the field so that it is destroyed after it; in the other order the parent
    // would delete a child that lives on the stack.
    FieldParent parent;
    CFieldEdit field(c.multiLine, &parent);
    field.SetFieldChain(c.chained);
    field.SetTakesTabs(c.takesTabs);
    QTest::keyClicks(&field, "a");
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClicks(&field, "b");
    QTest::keyClick(&field, Qt::Key_Tab);
    QTest::keyClicks(&field, "c");
    QTest::keyClick(&field, Qt::Key_PageDown);
    QTest::keyClicks(&field, "d");
    EXPECT_EQ(field.toPlainText(), c.typed) << c.name;
    EXPECT_EQ(parent.next.size(), c.nextFields) << c.name;
  }
}

}  // namespace
