// A child's real desk on the test X server with the shipped accessory libraries and themes,
// driven with the pointer as a child drives it: the name plate, the photo frame, the desk
// changer and the mailbox; the desk opened again for the same child, and the guest's desk.
// Screenshots build/screenshots/desk-plate.png (full name shown), photo-window.png (the photo
// window over the desk) and desk-changed.png (the desk after the change of theme).
#include <QFile>
#include <QPixmap>

#include "CBitmapGridWnd.h"
#include "CJoyvaleObject.h"
#include "DeskAccessoriesFixture.h"
#include "DeskInfoRecord.h"
#include "DeskLayout.h"
#include "ResourceLibrary.h"

namespace jv::test {
namespace {

constexpr int kStopButtonId = 1200;
constexpr int kFirstStockPicture = 1700;
constexpr int kThumbnailOffset = 2;

// The share of pixels of two pictures of one size that are alike.
double Likeness(const QImage& a, const QImage& b) {
  const QImage left = a.convertToFormat(QImage::Format_RGB32);
  const QImage right = b.convertToFormat(QImage::Format_RGB32);
  if (left.size() != right.size() || left.isNull()) return 0;
  int same = 0;
  for (int y = 0; y < left.height(); ++y) {
    for (int x = 0; x < left.width(); ++x) {
      const QRgb p = left.pixel(x, y);
      const QRgb q = right.pixel(x, y);
      same += std::abs(qRed(p) - qRed(q)) <= 8 && std::abs(qGreen(p) - qGreen(q)) <= 8 &&
              std::abs(qBlue(p) - qBlue(q)) <= 8;
    }
  }
  return double(same) / (left.width() * left.height());
}

// A theme's thumbnail as the changer lists it.
QImage Thumbnail(const char* theme) {
  const ResourceLibrary library = ResourceLibrary::load(std::string(theme) + ".dll");
  const std::optional<DeskInfoRecord> record = ReadDeskInfoRecord(library.module());
  if (!record) return {};
  return CImage(unsigned(record->pictureBase + kThumbnailOffset), library.module()).Bitmap();
}

class DeskAccessoriesX11Test : public DeskAccessoriesTest {
 protected:
  DeskAccessoriesX11Test() {
    // Desk2 names a library that is not installed; Desk6 a theme with a long library name.
    EXPECT_EQ(WriteSettingDword(DeskString(IDS_DESKS_SECTION), DeskString(IDS_NUM_DESKS), 6), 0);
    const char* const desks[] = {"decor11.dll", "decor13.dll", "decor12.dll",
                                 "decor15.dll", "decor16.dll", "decorlongname15.dll"};
    for (int n = 1; n <= 6; ++n) SetDesk(n, desks[n - 1]);
  }

  // The child's picture where the photo frame shows it: its middle, clear of the frame.
  static QImage PhotoMiddle(CDeskWin* desk, const QImage& screen) {
    const QPoint point = ReadDeskInfoRecord(desk->Theme().ThemeModule())->photoPoint;
    const int scale = desk->GetScale();
    const QRect frame = AccessoryOf(desk, kPhotoAccessory)->GetRect();
    const QRect picture(ScreenPoint(desk, frame.topLeft() + point * scale), QSize(48, 48) * scale);
    return screen.copy(picture.adjusted(12, 12, -12, -12));
  }
  static QByteArray KidIconBytes(CDeskWin* desk) {
    QFile file(QString::fromStdString(GetChildrenFolder() + desk->Kid()->m_folderName) +
               "/KidIcon.bmp");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static QImage PictureMiddle(const QImage& picture, int scale) {
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(picture.size() * scale)
        .copy(QRect(QPoint(12, 12), picture.size() * scale - QSize(24, 24)));
  }
};

TEST_F(DeskAccessoriesX11Test, AChildUsesThePlateThePhotoTheChangerAndTheMailbox) {
  if (!OnTestServer()) GTEST_SKIP() << "no test X server";
  AddKid("Anna", [](CKid& kid) { kid.m_lastName = "Martin"; });
  CDeskWin* desk = OpenDesk(1);  // the guest is first
  ASSERT_NE(desk, nullptr);
  const std::string folder = desk->Kid()->m_folderName;
  EXPECT_EQ(KidIniInt(folder, GetKidIniSection(), "Desk"), 1);
  EXPECT_EQ(desk->Theme().ThemeModule(), "decor11");
  const std::map<int, QRect> firstPlaces = AccessoryRects(desk);
  for (int id : {kNamePlateAccessory, kDeskChangerAccessory, kPhotoAccessory, kEMailAccessory}) {
    ASSERT_TRUE(firstPlaces.contains(id)) << id;
  }

  // The name plate: a click shows the full name.
  const QRect plateOnScreen = OnScreen(desk, firstPlaces.at(kNamePlateAccessory));
  const QImage firstName = Screen().copy(plateOnScreen);
  ClickAccessory(desk, kNamePlateAccessory);
  movePointer(ScreenPoint(desk, QPoint(4, 4)));
  const QImage plateShot = Screen();
  EXPECT_TRUE(plateShot.save(screenshotPath(QStringLiteral("desk-plate.png"))));
  EXPECT_NE(plateShot.copy(plateOnScreen), firstName);
  EXPECT_FALSE(desk->InAccessoryMode());

  // The photo frame: a stock picture, a stroke over it, Stop.
  const QImage defaultPhoto = PhotoMiddle(desk, Screen());
  ClickAccessory(desk, kPhotoAccessory);
  QWidget* photo = WaitForAccessoryWindow();
  ASSERT_NE(photo, nullptr);
  EXPECT_TRUE(desk->InAccessoryMode());
  CBitmapGridWnd* stock = nullptr;
  for (CBitmapGridWnd* grid : ChildrenOf<CBitmapGridWnd>(photo)) {
    if (grid->parentWidget() == photo) stock = grid;
  }
  ASSERT_NE(stock, nullptr);
  ASSERT_EQ(stock->ItemCount(), 84);
  ASSERT_GE(stock->CellRects().size(), 2);
  clickAt(ScreenPoint(stock, stock->CellRects()[1].center()));
  QTest::qWait(200);
  QWidget* frame = FindWidget<QWidget>(photo, "CIconFrame");
  ASSERT_NE(frame, nullptr);
  const QRect canvas = frame->rect();
  dragAlong({ScreenPoint(frame, QPoint(canvas.width() / 4, canvas.height() / 2)),
             ScreenPoint(frame, QPoint(canvas.width() / 2, canvas.height() / 2 + 4)),
             ScreenPoint(frame, QPoint(canvas.width() * 3 / 4, canvas.height() / 2))});
  EXPECT_TRUE(Screen()
                  .copy(photo->frameGeometry())
                  .save(screenshotPath(QStringLiteral("photo-window.png"))));
  CImageButton* stop = ButtonOf(photo, kStopButtonId);
  ASSERT_NE(stop, nullptr);
  clickAt(ScreenPoint(stop, stop->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  movePointer(ScreenPoint(desk, QPoint(4, 4)));
  EXPECT_FALSE(desk->InAccessoryMode());
  // KidIcon.bmp holds the stock picture with the stroke, and the frame shows it.
  const CImage saved(QString::fromStdString(GetChildrenFolder() + folder + "/KidIcon.bmp"),
                     ResourceModule());
  ASSERT_TRUE(saved.IsLoaded());
  EXPECT_EQ(saved.Bitmap().format(), QImage::Format_Indexed8);
  const QImage picked = CImage(kFirstStockPicture + 1, QStringLiteral("JVIcnEdt")).Bitmap();
  ASSERT_EQ(saved.Bitmap().size(), picked.size());
  const double kept = Likeness(saved.Bitmap(), picked);
  EXPECT_GT(kept, 0.8);
  EXPECT_LT(kept, 1.0) << "the stroke is not in the saved picture";
  const QImage newPhoto = PhotoMiddle(desk, Screen());
  EXPECT_GT(Likeness(newPhoto, PictureMiddle(saved.Bitmap(), desk->GetScale())), 0.95);
  EXPECT_LT(Likeness(newPhoto, defaultPhoto), 0.95);

  // The desk changer: the missing library is left out, the long-named theme is listed, and the
  // list's second theme is Desk3's.
  ClickAccessory(desk, kDeskChangerAccessory);
  QWidget* changer = WaitForAccessoryWindow();
  ASSERT_NE(changer, nullptr);
  CBitmapGridWnd* themes = nullptr;
  for (CBitmapGridWnd* grid : ChildrenOf<CBitmapGridWnd>(changer)) themes = grid;
  ASSERT_NE(themes, nullptr);
  ASSERT_EQ(themes->ItemCount(), 5);
  const char* const listed[] = {"decor11", "decor12", "decor15", "decor16", "decorlongname15"};
  for (int i = 0; i < 5; ++i) {
    const auto* item = dynamic_cast<const CJoyvaleObject*>(themes->Items()->at(i));
    ASSERT_TRUE(item && item->GetPicture()) << i;
    EXPECT_EQ(item->GetPicture()->Bitmap(), Thumbnail(listed[i])) << i;
  }
  ASSERT_GE(themes->CellRects().size(), 2);
  const QRect second = themes->CellRects()[1];
  EXPECT_GT(Likeness(Screen().copy(QRect(ScreenPoint(themes, second.topLeft()), second.size())),
                     Thumbnail("decor12").scaled(second.size())),
            0.9);
  clickAt(ScreenPoint(themes, second.center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return KidIniInt(folder, GetKidIniSection(), "Desk") == 3; }, 5000));
  movePointer(ScreenPoint(desk, QPoint(4, 4)));
  const QImage changed = Screen();
  EXPECT_TRUE(changed.save(screenshotPath(QStringLiteral("desk-changed.png"))));
  EXPECT_TRUE(desk->isVisible());
  EXPECT_FALSE(desk->InAccessoryMode());
  EXPECT_EQ(desk->Theme().ThemeModule(), "decor12");
  // The old plate kept the child's choice; the new theme's accessories stand in its places.
  EXPECT_EQ(KidIniInt(folder, "JVName.dll", "FullName"), 1);
  const std::map<int, QRect> newPlaces = AccessoryRects(desk);
  EXPECT_EQ(newPlaces.size(), firstPlaces.size());
  for (const auto& [id, rect] : newPlaces) {
    const DA_PLACEMENT* placement = FindPlacement(desk->Theme().Layout(), id);
    ASSERT_NE(placement, nullptr) << id;
    EXPECT_EQ(rect.topLeft(), QPoint(placement->x, placement->y)) << id;
    EXPECT_TRUE(desk->rect().contains(rect)) << id;
  }
  EXPECT_NE(newPlaces, firstPlaces);
  EXPECT_GT(Likeness(PhotoMiddle(desk, changed), PictureMiddle(saved.Bitmap(), desk->GetScale())),
            0.95);

  // The mailbox: its window above the desk, closed with its Stop button.
  ClickAccessory(desk, kEMailAccessory);
  QWidget* mailbox = WaitForAccessoryWindow();
  ASSERT_NE(mailbox, nullptr);
  const QImage ownPicture = mailbox->grab().toImage();
  const QImage withMailbox = Screen();
  const QPoint middle = ScreenPoint(mailbox, mailbox->rect().center());
  EXPECT_EQ(withMailbox.pixel(middle), ownPicture.pixel(mailbox->rect().center()));
  stop = ButtonOf(mailbox, kStopButtonId);
  ASSERT_NE(stop, nullptr);
  const QRect area = mailbox->frameGeometry();
  clickAt(ScreenPoint(stop, stop->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  movePointer(ScreenPoint(desk, QPoint(4, 4)));
  EXPECT_FALSE(desk->InAccessoryMode());
  // No hatch left on the desk or its shelves.
  EXPECT_EQ(Screen().copy(area), changed.copy(area));

  // Opened again, the desk keeps the theme, the full name and the picture.
  const QRect newPlate = OnScreen(desk, newPlaces.at(kNamePlateAccessory));
  LeaveDesk(desk);
  desk = OpenDesk(1);
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->Theme().ThemeModule(), "decor12");
  EXPECT_EQ(AccessoryRects(desk), newPlaces);
  const QImage reopened = Screen();
  EXPECT_EQ(reopened.copy(newPlate), changed.copy(newPlate));
  EXPECT_GT(Likeness(PhotoMiddle(desk, reopened), PictureMiddle(saved.Bitmap(), desk->GetScale())),
            0.95);
}

TEST_F(DeskAccessoriesX11Test, TheGuestsPhotoDoesNothing) {
  if (!OnTestServer()) GTEST_SKIP() << "no test X server";
  AddKid("Anna");
  CDeskWin* desk = OpenDesk(0);
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(desk->Kid()->m_folderName, "Invité");
  const QRect frame = OnScreen(desk, AccessoryOf(desk, kPhotoAccessory)->GetRect());
  const QImage before = Screen().copy(frame);
  const QByteArray picture = KidIconBytes(desk);
  ClickAccessory(desk, kPhotoAccessory);
  QTest::qWait(500);
  EXPECT_EQ(AccessoryWindow(), nullptr);
  EXPECT_FALSE(desk->InAccessoryMode());
  movePointer(ScreenPoint(desk, QPoint(4, 4)));
  EXPECT_EQ(Screen().copy(frame), before);
  EXPECT_EQ(KidIconBytes(desk), picture);
}

}  // namespace
}  // namespace jv::test
