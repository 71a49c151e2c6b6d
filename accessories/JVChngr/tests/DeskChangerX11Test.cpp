// The desk changer's window over a plain window standing for the desk, on the test X server:
// the four shipped themes, the third in use. Screenshot build/screenshots/changer-window.png.
#include <QDir>
#include <QTest>

#include "CBitmapGridWnd.h"
#include "ChangerTestSupport.h"

namespace jv::test {
namespace {

class DeskChangerX11Test : public ChangerTest {};

TEST_F(DeskChangerX11Test, OpensOnThePageOfTheThemeInUse) {
  SetShippedDesks();
  LoadChanger("decor15", 7);
  changer_->DoAction();
  CChangerWnd* window = changer_->Window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QTest::qWait(100);
  // Centred on the screen, the two thumbnails of the second page showing.
  const QRect screen = window->screen()->geometry();
  EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(window->Grid()->FirstVisibleItem(), 2);
  const QImage shot = window->grab().toImage();
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  EXPECT_TRUE(shot.save(QStringLiteral(JV_BUILD_DIR "/screenshots/changer-window.png")));

  // A click on the first thumbnail shown (Desk3, in use) only closes the window.
  const QRect cell = window->Grid()->CellRects().value(0);
  QTest::mouseClick(window->Grid(), Qt::LeftButton, {}, cell.center());
  QTest::qWait(100);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
}

}  // namespace
}  // namespace jv::test
