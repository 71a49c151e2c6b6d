// The photo window over a plain window standing for the desk, on the test X server: a stock
// picture picked with the mouse, then Stop. Screenshot build/screenshots/photo-editor.png
// (photo-window.png is the real desk's).
#include <QDir>
#include <QTest>

#include "CBitmapGridWnd.h"
#include "CEditIcon.h"
#include "CImageButton.h"
#include "PhotoTestSupport.h"

namespace jv::test {
namespace {

class PhotoX11Test : public PhotoTest {};

TEST_F(PhotoX11Test, APickedStockPictureIsSavedByStop) {
  const std::string folder = KidFolder("Anna_Martin");
  LoadPhoto("Anna_Martin").DoAction();
  CPhotoWnd* window = photo_->Window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QTest::qWait(100);
  const QRect screen = window->screen()->geometry();
  EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 2);

  // The second stock picture shown, clicked.
  const QRect cell = window->Grid()->CellRects().value(1);
  ASSERT_FALSE(cell.isEmpty());
  QTest::mouseClick(window->Grid(), Qt::LeftButton, {}, cell.center());
  QTest::qWait(100);
  const CImage stock(1701, QStringLiteral("JVIcnEdt"));
  EXPECT_EQ(window->Editor()->GetWorkingCopy().Bitmap().convertToFormat(QImage::Format_RGB32),
            stock.Bitmap().convertToFormat(QImage::Format_RGB32));
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  EXPECT_TRUE(window->grab().save(QStringLiteral(JV_BUILD_DIR "/screenshots/photo-editor.png")));

  QTest::mouseClick(window->StopButton(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::qWait(100);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(photo_->Window(), nullptr);
  EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
  const CImage saved(QString::fromStdString(folder) + "KidIcon.bmp", ResourceModule());
  EXPECT_EQ(saved.Bitmap().convertToFormat(QImage::Format_RGB32),
            stock.Bitmap().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace jv::test
