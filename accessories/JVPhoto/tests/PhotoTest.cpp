// The photo frame and its window offscreen: who may edit, where the child's picture comes
// from and where it is painted, the window's layout and stock pictures, and saving.
#include <QFile>
#include <QMouseEvent>
#include <QtEndian>

#include "CBitmapGridWnd.h"
#include "CDoubleClickButton.h"
#include "CEditIcon.h"
#include "CImageButton.h"
#include "CJoyvaleObject.h"
#include "GridMessages.h"
#include "PhotoTestSupport.h"

namespace jv::test {
namespace {

// First in the file: the icon-editor library stays loaded once a test has loaded it.
class PhotoWithoutEditorTest : public PhotoTest {
 protected:
  // Leaves the icon-editor library out of the install folder, so that loading it fails.
  PhotoWithoutEditorTest() : PhotoTest(false) {}
};

// DoAction must still send the closed message, once, though there was no window to close.
TEST_F(PhotoWithoutEditorTest, NoWindowAndTheDeskIsGivenBack) {
  LoadPhoto("Anna_Martin").DoAction();
  EXPECT_EQ(photo_->Window(), nullptr);
  EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
}

TEST_F(PhotoTest, LibraryRecordsDescribeThePhoto) {
  const std::optional<QByteArray> accinf = Resources::dataIn("JVPhoto", "ACCINF", "IDR_ACCIDRES");
  ASSERT_TRUE(accinf);
  // The length is given because the literal holds zero bytes, at which a plain conversion would
  // stop.
  EXPECT_EQ(*accinf, QByteArray("\x02\0\0\0", 4));
  const std::optional<QByteArray> accres =
      Resources::dataIn("JVPhoto", "ACCRES", "IDR_ACC_SETTINGS");
  ASSERT_TRUE(accres);
  QByteArray expected("Cadre photo");
  expected += '\0';
  // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
  // the "d" of "diter" is one. The accented letters are single Latin-1 bytes.
  expected += QByteArray(
      "Autoriser l'enfant \xE0 \xE9"
      "diter son ic\xF4ne");
  expected += '\0';
  expected += QByteArray("IconEditing");
  expected += QByteArray("\0\x01\0", 3);
  // Ten zero bytes, written as a sum to keep the widths of the fields apart.
  expected += QByteArray(2 + 2 + 4 + 2, '\0');
  expected += QByteArray("\x89\0\x8A\0", 4);
  EXPECT_EQ(*accres, expected);
}

// Each case starts from a fresh settings file and a newly loaded photo, so the answer depends only
// on the name, the mode and the option.
TEST_F(PhotoTest, WhoMayEditThePicture) {
  struct Case {
    const char* child;
    int mode;
    int iconEditing;  // -1: no value
    bool enabled;
  };
  const Case cases[] = {
      {"Invité", 2, 0, true},    // an alternate program always runs
      {"Invité", 1, -1, false},  // the guest never edits
      {"Invité", 1, 1, false},
      {"invité", 1, -1, true},  // another letter case is a child of its own
      {"invité", 1, 0, false},
      {"Guest", 1, -1, true},  // a name like any other
      {"Anna_Martin", 1, 0, false},
      {"Anna_Martin", 1, 1, true},
      {"Anna_Martin", 1, -1, true},  // default 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.child << " mode " << c.mode << " " << c.iconEditing);
    KidFolder(c.child);
    const std::string ini = GetKidIniPath(c.child, true);
    // Several cases share a child, so the value of the one before must go. Removing a file that is
    // not there is no error.
    std::filesystem::remove(ini);
    // With -1 nothing is written, and the photo has to use its default for the option.
    if (c.iconEditing >= 0) {
      ASSERT_TRUE(WriteIniInt("JVPhoto.dll", "IconEditing", c.iconEditing, ini));
    }
    EXPECT_EQ(LoadPhoto(c.child, "decor11", 1, c.mode).DoActionEnabled(), c.enabled);
  }
}

// The steps build on each other: no file yet, then a good one, then the same file overwritten with
// bytes that are no picture.
TEST_F(PhotoTest, ThePictureComesFromTheChildsFileOrTheDefault) {
  // KidFolder's path ends in a separator, so the file name can follow directly.
  const QString file = QString::fromStdString(KidFolder("Anna_Martin")) + "KidIcon.bmp";
  // No file: the library's default picture.
  {
    CImage* picture = LoadPhoto("Anna_Martin").GetKidIcon();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsLoaded());
    EXPECT_EQ(picture->GetSize(), QSize(48, 48));
  }
  // The child's file, read by that one name.
  CImage drawn(IndexedPicture(std::vector<std::string>(32, std::string(40, '#'))));
  // The picture is 40 x 32, 32 rows of 40 characters, so its size tells it from the 48 x 48
  // default.
  drawn.SaveFile(file);
  {
    CImage* picture = LoadPhoto("Anna_Martin").GetKidIcon();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsLoaded());
    EXPECT_EQ(picture->GetSize(), QSize(40, 32));
    EXPECT_EQ(photo_->KidIconPath(), file);
  }
  // A file that does not read: an empty frame.
  {
    // The inner block closes the file, and so flushes it, before the next load reads it.
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("BM not a picture");
  }
  {
    CImage* picture = LoadPhoto("Anna_Martin").GetKidIcon();
    // The image object exists even though nothing could be read into it; callers have to ask
    // IsLoaded, not just test for null.
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsLoaded());
  }
  // A theme without a desk record: no photo point, no picture.
  EXPECT_EQ(LoadPhoto("Anna_Martin", "JVPhoto").GetKidIcon(), nullptr);
}

TEST_F(PhotoTest, PhotoPointsComeFromEachTheme) {
  const std::pair<const char*, QPoint> points[] = {{"decor11", QPoint(17, 10)},
                                                   {"decor16", QPoint(40, 50)},
                                                   {"decor12", QPoint(14, 27)},
                                                   {"decor15", QPoint(32, 47)}};
  for (const auto& [theme, point] : points) {
    EXPECT_EQ(LoadPhoto("Anna_Martin", theme).PhotoPoint(), point) << theme;
  }
}

// Paints the photo once whole and once as the frame alone, on equal white images. The pixels that
// differ are those the child's picture put there.
TEST_F(PhotoTest, ThePictureIsPaintedAtThePhotoPointAtEachScale) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    CPhoto& photo = LoadPhoto("Anna_Martin", "decor11", scale);
    QImage withPicture(640 * scale, 480 * scale, QImage::Format_RGB32);
    withPicture.fill(Qt::white);
    QImage frameOnly = withPicture.copy();
    RasterDC dc(&withPicture);
    photo.Paint(&dc, false, scale, &desk_);
    RasterDC frameDc(&frameOnly);
    // The qualified call bypasses CPhoto's own Paint, so only the base class draws.
    photo.CAccessory::Paint(&frameDc, false, scale, &desk_);
    QRect changed;
    for (int y = 0; y < withPicture.height(); ++y) {
      for (int x = 0; x < withPicture.width(); ++x) {
        // Uniting one-pixel rectangles grows `changed` into the bounding box of the differences;
        // it stays empty when there are none.
        if (withPicture.pixel(x, y) != frameOnly.pixel(x, y)) changed |= QRect(x, y, 1, 1);
      }
    }
    // At scale 1 this is 48 x 48 at (191, 78); at scale 2 it is 96 x 96 at (382, 156).
    const QRect picture(QPoint(174, 68) * scale + QPoint(17, 10) * scale, QSize(48, 48) * scale);
    EXPECT_FALSE(changed.isEmpty())
        << photo.GetRect().x() << "," << photo.GetRect().y() << " " << photo.GetRect().width()
        << " " << photo.GetKidIcon()->IsLoaded();
    // Containment, not equality: the frame may cover the picture's edges, and white picture pixels
    // do not show as a difference.
    EXPECT_TRUE(picture.contains(changed))
        << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();
    // At scale 2 this asks for more than 48 pixels, which a picture drawn at its own size could
    // not reach.
    EXPECT_GT(changed.width(), 24 * scale) << "drawn at the scale";
  }
}

TEST_F(PhotoTest, TheWindowIsOneAndAHalfTimesItsSizeAboveScaleOne) {
  const std::pair<int, QSize> sizes[] = {{1, QSize(462, 434)}, {2, QSize(691, 649)}};
  for (const auto& [scale, size] : sizes) {
    SCOPED_TRACE(scale);
    LoadPhoto("Anna_Martin", "decor11", scale).DoAction();
    CPhotoWnd* window = photo_->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), size);
    // The editor's height follows the window factor, not the desk scale: 340 * 3 / 2 is 510 at
    // scale 2.
    EXPECT_EQ(window->EditorHeight(), scale == 1 ? 340 : 510);
    EXPECT_TRUE(window->Editor()->IsEmbedded());
    EXPECT_EQ(window->Editor()->geometry().topLeft(), QPoint(-1, -1));
    EXPECT_EQ(window->StockCount(), 84);
    EXPECT_GE(window->Grid()->geometry().top(), window->EditorHeight());
    // bottom() is the last row inside the button. The margin of 5 becomes int(7.5) = 7, so the
    // rows are 428 of 434 and 641 of 649.
    EXPECT_EQ(window->StopButton()->geometry().bottom(), size.height() - 1 - (scale == 1 ? 5 : 7));
    // Deleted here because the next LoadPhoto replaces the photo that this window points to.
    delete window;
  }
  EXPECT_EQ(desk_.Messages().size(), 0u) << "deleting is not closing";
}

TEST_F(PhotoTest, UpAndDownScrollThroughTheStockPictures) {
  LoadPhoto("Anna_Martin").DoAction();
  CPhotoWnd& window = *photo_->Window();
  EXPECT_FALSE(window.UpButton()->isEnabled());
  EXPECT_TRUE(window.DownButton()->isEnabled());
  int clicks = 0;
  // The limit of 100 ends the loop if the button should stay enabled.
  while (window.DownButton()->isEnabled() && clicks < 100) {
    window.DownButton()->click();
    ++clicks;
    EXPECT_TRUE(window.UpButton()->isEnabled());
  }
  // The first page shows pictures 0 to 4, so 16 more steps of five reach 80, and the last page
  // holds 80 to 83.
  EXPECT_EQ(clicks, 16) << "84 pictures five at a time";
  EXPECT_EQ(window.Grid()->FirstVisibleItem(), 80);
  // Counts the same clicks down again, so 0 at the end means as many steps up as there were down.
  while (window.UpButton()->isEnabled() && clicks > 0) {
    window.UpButton()->click();
    --clicks;
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(window.Grid()->FirstVisibleItem(), 0);
  EXPECT_TRUE(window.DownButton()->isEnabled());
}

TEST_F(PhotoTest, AStockPickReachesTheEditorAndStopSavesIt) {
  const std::string folder = KidFolder("Anna_Martin");
  LoadPhoto("Anna_Martin").DoAction();
  CPhotoWnd& window = *photo_->Window();
  // Posts the grid's own message, so the pick passes through the window's event handler rather
  // than calling PickStockPicture directly. The event queue owns the posted event.
  QCoreApplication::postEvent(&window,
                              new MessageEvent(MessageEvent::privateType(WM_GRIDACTIVATE), 3));
  QCoreApplication::processEvents();
  // Index 3 is id 1703, as the stock pictures start at 1700.
  const CImage stock(1703, QStringLiteral("JVIcnEdt"));
  ASSERT_TRUE(stock.IsLoaded());
  // Both sides are converted to RGB32 so that colours are compared, whatever format each image is
  // stored in.
  EXPECT_EQ(window.Editor()->GetWorkingCopy().Bitmap().convertToFormat(QImage::Format_RGB32),
            stock.Bitmap().convertToFormat(QImage::Format_RGB32));
  // A double click on undo goes back to the picture as opened; a second pick, then Stop.
  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once, so the result can be checked without running the event loop.
  QCoreApplication::sendEvent(window.UndoButton(), &doubleClick);
  // The photo still holds the picture the window opened on, because nothing has been saved yet.
  EXPECT_EQ(window.Editor()->GetWorkingCopy().Bitmap().convertToFormat(QImage::Format_RGB32),
            photo_->GetKidIcon()->Bitmap().convertToFormat(QImage::Format_RGB32));
  window.PickStockPicture(3);
  // Kept for its address alone; Stop frees the object. The new picture is made while the old one
  // still exists, so the two addresses cannot be equal.
  const CImage* before = photo_->GetKidIcon();
  window.StopButton()->click();
  QCoreApplication::processEvents();
  // processEvents runs the queued close, but a deferred delete posted outside an event loop has to
  // be sent explicitly before Window() turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
  EXPECT_EQ(photo_->Window(), nullptr);
  ASSERT_NE(photo_->GetKidIcon(), nullptr);
  EXPECT_NE(photo_->GetKidIcon(), before) << "the desk shows the new picture";
  // KidIcon.bmp: an 8-bit BMP file of the picture, read back as the desk reads it.
  const QString file = QString::fromStdString(folder) + "KidIcon.bmp";
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  // 54 bytes are the 14-byte BMP file header and the 40-byte info header; the bit count lies at 14
  // + 14 = 28.
  ASSERT_GE(bytes.size(), 54);
  EXPECT_EQ(bytes.left(2), "BM");
  EXPECT_EQ(qFromLittleEndian<uint16_t>(bytes.constData() + 28), 8) << "bits per pixel";
  const CImage reread(file, ResourceModule());
  ASSERT_TRUE(reread.IsLoaded());
  // Equality here also shows that the stock picture's colours survive the step down to 8 bits.
  EXPECT_EQ(reread.Bitmap().convertToFormat(QImage::Format_RGB32),
            stock.Bitmap().convertToFormat(QImage::Format_RGB32));
  // The next load of the desk shows it.
  EXPECT_EQ(LoadPhoto("Anna_Martin").GetKidIcon()->Bitmap().convertToFormat(QImage::Format_RGB32),
            stock.Bitmap().convertToFormat(QImage::Format_RGB32));
}

TEST_F(PhotoTest, StopWithoutAChangeWritesThePictureAgain) {
  const std::string folder = KidFolder("Anna_Martin");
  LoadPhoto("Anna_Martin").DoAction();
  // A copy taken beforehand, since Save replaces the photo's picture.
  const QImage opened = photo_->GetKidIcon()->Bitmap().convertToFormat(QImage::Format_RGB32);
  photo_->Window()->Save();
  // The file can be read without running the event loop: Save writes it before returning, and only
  // the close waits.
  const CImage reread(QString::fromStdString(folder) + "KidIcon.bmp", ResourceModule());
  ASSERT_TRUE(reread.IsLoaded());
  EXPECT_EQ(reread.Bitmap().convertToFormat(QImage::Format_RGB32), opened);
  // Stop twice closes once.
  photo_->Window()->Save();
  QCoreApplication::processEvents();
  // The second Save returned early, so a single close was queued.
  EXPECT_EQ(desk_.Messages().size(), 1u);
}

}  // namespace
}  // namespace jv::test
