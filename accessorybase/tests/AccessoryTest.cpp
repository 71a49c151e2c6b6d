// The accessory base: loading from the theme's pictures, hit testing on the mask, painting
// and its dimming hatch, the child's folder names and the modes.
#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include "AccessoryTestSupport.h"
#include "CImageDC.h"
#include "DeskStrings.h"
#include "SettingsFolders.h"

namespace jv::test {
namespace {

constexpr int kDesk = 2;
constexpr unsigned kBase = 12000;
constexpr int kOffset = 30;
// Column 3 is clear; the pressed picture is solid all over.
const std::vector<std::string> kPicture = {"###.##", "###.##", "###.##", "###.##"};
const std::vector<std::string> kPressed = {"######", "######", "######", "######"};
const QPoint kPosition(100, 40);

// Writes the normal picture as id 12030 and the pressed one as 12031, the next id, before any test
// body runs. Tests that need a missing picture choose another offset.
class AccessoryTest : public AccessoryRootTest {
 protected:
  AccessoryTest() {
    WriteDeskPicture(kDesk, kBase + kOffset, IndexedPicture(kPicture));
    WriteDeskPicture(kDesk, kBase + kOffset + 1, IndexedPicture(kPressed));
  }

  static DA_DESKINFO DeskInfo(int scale) {
    DA_DESKINFO info;
    info.deskNumber = kDesk;
    info.pictureBase = kBase;
    info.soundBase = kBase;
    info.scale = scale;
    info.font = MakeLogFont("Arial", -12, FF_SWISS);
    // Not 0 on purpose, so the load test can tell a field that was cleared from one that was
    // merely copied.
    info.reserved = 7;
    return info;
  }

  // A loaded accessory without a desk window, at kPosition and with sound offset 2. The
  // expectation on Load sits in here, so every test that uses this helper also checks that loading
  // succeeded.
  static std::unique_ptr<CAccessory> Loaded(int id, int scale, int offset = kOffset, int mode = 1) {
    auto accessory = std::make_unique<BaseAccessory>(nullptr, id);
    const DA_DESKINFO info = DeskInfo(scale);
    EXPECT_TRUE(accessory->Load(nullptr, &info, "Alpha_Beta", offset, 2, kPosition, mode,
                                "/usr/bin/tuxpaint", "decorTest", "accTest"));
    return accessory;
  }
};

TEST_F(AccessoryTest, LoadKeepsTheDeskRecordAndPlacesThePicture) {
  const auto accessory = Loaded(kNamePlateAccessory, 2);
  const DA_DESKINFO kept = accessory->GetDADeskInfo();
  EXPECT_EQ(kept.deskNumber, kDesk);
  EXPECT_EQ(kept.pictureBase, kBase);
  EXPECT_EQ(kept.reserved, 0) << "the kept reserved field is always 0";
  EXPECT_EQ(accessory->GetSoundID(), 12000);
  // The sound base plus the sound offset given to Load: 12000 + 2.
  EXPECT_EQ(accessory->GetClickSoundID(), 12002);
  EXPECT_EQ(accessory->GetScale(), 2);
  EXPECT_EQ(accessory->GetLogFont()->lfHeight, -12);
  EXPECT_STREQ(accessory->GetLogFont()->lfFaceName, "Arial");
  // Position to position + scale × the 6 × 4 picture.
  EXPECT_EQ(accessory->GetRect(), QRect(kPosition, QSize(12, 8)));
  EXPECT_EQ(accessory->GetDLLHandle(), QStringLiteral("accTest"));
  EXPECT_EQ(accessory->ExeName(), QStringLiteral("/usr/bin/tuxpaint"));
  QString name;
  accessory->GetKidName(name);
  EXPECT_EQ(name, QStringLiteral("Alpha_Beta"));
  // BaseAccessory declares no runtime class of its own, so the name reported is that of
  // CAccessory.
  EXPECT_STREQ(accessory->GetRuntimeClass()->m_lpszClassName, "CAccessory");
}

TEST_F(AccessoryTest, PointsHitOpaquePixelsButAnywhereOnThePhoto) {
  struct Case {
    int id;
    QPoint point;
    bool in;
  };
  // At scale 2 the picture covers (100, 40) to (111, 47); x 106 and 107 are column 3, clear.
  const Case cases[] = {
      {kNamePlateAccessory, {107, 41}, false},  // 7 px right of the edge: column 3
      {kNamePlateAccessory, {106, 47}, false}, {kCalendarAccessory, {107, 41}, false},
      {kPhotoAccessory, {107, 41}, true},  // the photo is hit on its clear pixels too
      {kNamePlateAccessory, {105, 41}, true},  {kNamePlateAccessory, {108, 41}, true},
      {kNamePlateAccessory, {100, 40}, true},  {kNamePlateAccessory, {111, 47}, true},
      {kNamePlateAccessory, {99, 41}, false},  // outside the rectangle
      {kPhotoAccessory, {112, 41}, false},     {kPhotoAccessory, {100, 48}, false},
  };
  // A screen point maps to a picture pixel by taking off the corner and dividing by the scale: x
  // 105 gives 5 / 2 = 2 and x 108 gives 8 / 2 = 4, the solid columns on either side of the clear
  // one.
  for (const Case& c : cases) {
    const auto accessory = Loaded(c.id, 2);
    EXPECT_EQ(accessory->IsPtIn(&c.point, 2), c.in)
        << "id " << c.id << " at " << c.point.x() << ", " << c.point.y();
  }
}

TEST_F(AccessoryTest, AMissingPictureLeavesNothingToHitOrDraw) {
  // Offset 50 asks for picture 12050, which the fixture never writes. Loaded still expects Load to
  // return true, so a missing picture is not a failed load; it shows only as an empty rectangle.
  const auto accessory = Loaded(kNamePlateAccessory, 2, 50);
  EXPECT_TRUE(accessory->GetRect().isEmpty());
  const QPoint at = kPosition;
  EXPECT_FALSE(accessory->IsPtIn(&at, 2));

  QImage desk(200, 100, QImage::Format_RGB32);
  desk.fill(Qt::white);
  const QImage before = desk;
  CImageDC dc(&desk);
  // Painted dimmed, because a hatch drawn without regard to the empty rectangle would change the
  // image, while a plain paint might hide the mistake.
  accessory->Paint(&dc, true, 2, nullptr);
  EXPECT_EQ(desk, before) << "a dimmed accessory without a picture hatches nothing";
}

TEST_F(AccessoryTest, OnlyModeTwoRunsTheAlternateProgram) {
  for (const auto& [mode, alternate] :
       std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {3, false}}) {
    EXPECT_EQ(Loaded(kPhotoAccessory, 1, kOffset, mode)->RunAlternateApp(), alternate) << mode;
  }
  // This one is never loaded, so the answers below are the defaults that hold from construction
  // on.
  BaseAccessory fresh(nullptr, kNamePlateAccessory);
  EXPECT_FALSE(fresh.RunAlternateApp());
  EXPECT_TRUE(fresh.DoActionEnabled());
  EXPECT_TRUE(fresh.DimDeskWindow());
  EXPECT_FALSE(fresh.ShouldBeDimmed());
}

// The painted desk, white where nothing is drawn.
QImage PaintOnDesk(CAccessory& accessory, bool dimmed, QWidget* deskWindow = nullptr) {
  // At 200 by 100 the image has room around the picture's rectangle, (100, 40) to (111, 47), so a
  // stray pixel outside it would show.
  QImage desk(200, 100, QImage::Format_RGB32);
  desk.fill(Qt::white);
  CImageDC dc(&desk);
  accessory.Paint(&dc, dimmed, 2, deskWindow);
  return desk;
}

TEST_F(AccessoryTest, PaintDrawsTheNormalOrThePressedPictureAtItsPlace) {
  const auto accessory = Loaded(kNamePlateAccessory, 2);
  // The pictures hold palette indices; the expected colour is looked up in the same palette that
  // IndexedPicture used for its colour table.
  const QRgb solid = toRgb(artgen::deskPalette()[kSolid]);
  const QImage normal = PaintOnDesk(*accessory, false);
  EXPECT_EQ(normal.pixel(100, 40), solid);
  EXPECT_EQ(normal.pixel(111, 47), solid);
  EXPECT_EQ(normal.pixel(107, 41), qRgb(255, 255, 255)) << "the clear column shows the desk";
  EXPECT_EQ(normal.pixel(99, 40), qRgb(255, 255, 255));
  EXPECT_EQ(normal.pixel(112, 40), qRgb(255, 255, 255));
  EXPECT_FALSE(accessory->IsDimmed());

  accessory->ShowDownState(true);
  EXPECT_TRUE(accessory->IsDown());
  // This pixel was white in the normal picture. The pressed picture has no clear column, so a
  // solid colour here proves that the other picture was drawn.
  EXPECT_EQ(PaintOnDesk(*accessory, false).pixel(107, 41), solid);
}

// Paints the same accessory twice, plain and dimmed, and compares pixel by pixel, so the hatch is
// checked without repeating what the picture itself looks like.
TEST_F(AccessoryTest, DimmedPaintDarkensExactlyItsRectangle) {
  const auto accessory = Loaded(kNamePlateAccessory, 2);
  const QImage plain = PaintOnDesk(*accessory, false);
  const QImage dimmed = PaintOnDesk(*accessory, true);
  // Paint stores the dimmed flag it was given, so the accessory's answer follows the last paint.
  EXPECT_TRUE(accessory->IsDimmed());
  const QRect rect = accessory->GetRect();
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      if (!rect.contains(x, y)) {
        ASSERT_EQ(dimmed.pixel(x, y), plain.pixel(x, y)) << x << ", " << y;
      } else if ((x + y) % 2 == 0) {  // the desk window has no parent: corner (100, 40), even
        // The hatch is a chequerboard that also covers the clear column: (100, 40) has the even
        // sum 140 and turns black, and so does (106, 40) with 146.
        ASSERT_EQ(dimmed.pixel(x, y), qRgb(0, 0, 0)) << x << ", " << y;
      } else {
        // Odd sums keep the plain pixel, whatever it was: (101, 40) stays solid and (107, 40), in
        // the clear column, stays white.
        ASSERT_EQ(dimmed.pixel(x, y), plain.pixel(x, y)) << x << ", " << y;
      }
    }
  }
}

TEST_F(AccessoryTest, PaintObscuredRepaintsTheRectangleAtOnce) {
  // Collects each painted region, so the test can compare the exact area. It is declared before
  // the accessory that points to it and is therefore destroyed after it.
  class Desk : public QWidget {
   public:
    QRegion painted;

   protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
  } desk;
  desk.resize(200, 100);
  desk.show();
  // A window that is not yet exposed gets no paint events, so this handles events until it is, but
  // gives up after 100 rounds instead of hanging.
  for (int i = 0; i < 100 && !(desk.windowHandle() && desk.windowHandle()->isExposed()); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QCoreApplication::processEvents();
  // Drops the paints that came from showing the window; otherwise the whole window would already
  // count as painted.
  desk.painted = QRegion();
  auto accessory = std::make_unique<BaseAccessory>(&desk, kNamePlateAccessory);
  const DA_DESKINFO info = DeskInfo(2);
  accessory->Load(&desk, &info, "Gamma", kOffset, 1, kPosition, 1, "", "t", "a");
  EXPECT_EQ(accessory->GetParentDeskWin(), &desk);
  accessory->PaintObscured();
  // No events are processed between the call and this line, so a repaint that was merely queued
  // would leave the region empty and fail.
  EXPECT_EQ(desk.painted, QRegion(accessory->GetRect())) << "painted before returning";
}

TEST(KidFolderNameTest, FirstAndLastNameSplitAtTheFirstUnderscore) {
  struct Case {
    const char* folder;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"Alpha_Beta", "Alpha", "Beta"},
      {"Gamma", "Gamma", ""},
      {"Alpha_Beta_Gamma", "Alpha", "Beta_Gamma"},
      {"_Beta", "", "Beta"},
      {"Alpha_", "Alpha", ""},
      {"Zoé_Éléonore", "Zoé", "Éléonore"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    QString first = QString::fromUtf8(c.folder);
    // Both functions change their argument in place, so each one gets its own copy of the folder
    // name.
    QString last = first;
    CAccessory::GetKidFirstName(first);
    CAccessory::GetKidLastName(last);
    EXPECT_EQ(first, QString::fromUtf8(c.first)) << c.folder;
    EXPECT_EQ(last, QString::fromUtf8(c.last)) << c.folder;
  }
}

// Uses the root fixture directly, since listing the children needs folders but no desk pictures.
TEST_F(AccessoryRootTest, KidDirListHoldsTheChildrenGuestFirst) {
  BaseAccessory accessory(nullptr, kEMailAccessory);
  const std::filesystem::path children = GetChildrenFolder();
  EXPECT_EQ(accessory.GetKidDirPath().toStdString(), children.string());
  EXPECT_EQ(accessory.GetKidDirPath().back(), QLatin1Char('/'));
  // Two of these four folders are not children: "Liste de base" and "Database" must be left out of
  // the list, as must the plain file written next.
  for (const char* folder : {"Gamma", "Invité", "Liste de base", "Database"}) {
    std::filesystem::create_directories(children / folder);
  }
  WriteFile(children / "Notes.txt", "not a child");
  // The folders exist by now, yet the list stays null until BuildKidDirList is called.
  EXPECT_EQ(accessory.GetKidDirList(), nullptr);

  accessory.BuildKidDirList();
  ASSERT_NE(accessory.GetKidDirList(), nullptr);
  // The guest comes first although "Gamma" sorts before "Invité", so plain alphabetical order
  // would fail here.
  EXPECT_EQ(*accessory.GetKidDirList(),
            QStringList({QStringLiteral("Invité"), QStringLiteral("Gamma")}));
}

}  // namespace
}  // namespace jv::test
