// The name plate: its choice of text, its switching and its stored option, on the shipped
// themes, with a window standing for the desk.
#include <QFontMetrics>
#include <QImage>

#include "CImage.h"
#include "NamePlateTestSupport.h"

namespace jv::test {
namespace {

// A measure that gives each character a width by font: bold 12 points 10 pixels, 9 points
// 6 pixels.
int FakeWidth(const QString& text, int points, bool bold) {
  EXPECT_TRUE((points == 12 && bold) || (points == 9 && !bold)) << points << bold;
  return int(text.size()) * (points == 12 ? 10 : 6);
}

TEST(NamePlateTextTest, ChoosesFontAndLines) {
  struct Case {
    const char* folder;
    bool fullName;
    int box;
    NamePlateText expected;
  };
  const Case cases[] = {
      // 4 × 10 = 40 fits in bold 12 points.
      {"Anna_Martin", false, 135, {"Anna", 12, true, false}},
      // 14 × 10 = 140 does not: 9 points, normal weight.
      {"Maximilianussa_Lo", false, 135, {"Maximilianussa", 9, false, false}},
      // Exactly the box's width still fits.
      {"Abcdefghijklm_X", false, 130, {"Abcdefghijklm", 12, true, false}},
      // "Anna Martin" 11 × 6 = 66: one line.
      {"Anna_Martin", true, 135, {"Anna Martin", 9, false, false}},
      // 23 × 6 = 138 is wider than 135: two lines from the top.
      {"Anna_Martin-Villeneuves", true, 135, {"Anna\nMartin-Villeneuves", 9, false, true}},
      // At scale 2 the box is twice as wide: one line again.
      {"Anna_Martin-Villeneuves", true, 270, {"Anna Martin-Villeneuves", 9, false, false}},
      // No last name: the first name alone.
      {"Invité", true, 135, {"Invité", 9, false, false}},
      {"Anna_", true, 135, {"Anna", 9, false, false}},
      // Only the first "_" parts the names.
      {"Anna_Le_Gall", true, 135, {"Anna Le_Gall", 9, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(ChooseNamePlateText(QString::fromUtf8(c.folder), c.fullName, c.box, FakeWidth),
              c.expected);
  }
}

TEST_F(NamePlateTest, LibraryRecordsDescribeThePlate) {
  const std::optional<QByteArray> accinf = Resources::dataIn("JVName", "ACCINF", "IDR_ACCIDRES");
  ASSERT_TRUE(accinf);
  EXPECT_EQ(*accinf, QByteArray(4, '\0'));
  const std::optional<QByteArray> accres =
      Resources::dataIn("JVName", "ACCRES", "IDR_ACC_SETTINGS");
  ASSERT_TRUE(accres);
  QByteArray expected("Plaque nominative");
  expected += QByteArray(3, '\0') + QByteArray(2, '\0') + QByteArray(2, '\0') +
              QByteArray(2, '\0') + QByteArray(4, '\0') + QByteArray(2, '\0');
  expected += QByteArray("\x82\x00\x81\x00", 4);
  EXPECT_EQ(*accres, expected);
  for (int id : {130, 129}) {
    CImage button(Resources::findIn("JVName", "BITMAP", id), ResourceModule());
    EXPECT_EQ(button.GetSize(), QSize(42, 42)) << id;
  }
}

TEST_F(NamePlateTest, NamePointsComeFromEachTheme) {
  const std::pair<const char*, QPoint> points[] = {{"decor11", QPoint(30, 6)},
                                                   {"decor16", QPoint(44, 11)},
                                                   {"decor12", QPoint(20, 52)},
                                                   {"decor15", QPoint(28, 22)}};
  for (const auto& [theme, point] : points) {
    auto plate = LoadPlate("Anna_Martin", theme);
    EXPECT_TRUE(loaded_) << theme;
    EXPECT_EQ(plate->NamePoint(), point) << theme;
    EXPECT_FALSE(plate->DimDeskWindow());
  }
}

TEST_F(NamePlateTest, ClicksToggleRepaintThePlateAndEndTheAction) {
  struct Case {
    int stored;  // -1: no value
    int clicks;
    bool shownAfter;
    int storedAfter;
  };
  const Case cases[] = {{-1, 0, false, 0}, {-1, 1, true, 1}, {-1, 2, false, 0},
                        {1, 0, true, 1},   {1, 1, false, 0}, {0, 3, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " clicked " << c.clicks);
    const std::string child = "Anna_Martin";
    std::filesystem::remove(KidIni(child));
    if (c.stored >= 0) SetFullName(child, c.stored);
    {
      auto plate = LoadPlate(child, "decor11");
      EXPECT_EQ(plate->IsFullName(), c.stored == 1);
      QCoreApplication::processEvents();
      desk_.ClearMessages();
      desk_.TakePainted();
      for (int i = 0; i < c.clicks; ++i) {
        plate->DoAction();
        // The repaint waits for the desk's own paint; the action's end is told at once.
        EXPECT_EQ(desk_.Messages().size(), size_t(i + 1));
        EXPECT_EQ(desk_.Messages().back(), (RecordedMessage{WM_ACCESSORYCLOSED, 0, 0}));
      }
      EXPECT_EQ(plate->IsFullName(), c.shownAfter);
      QCoreApplication::processEvents();
      const QRegion painted = desk_.TakePainted();
      EXPECT_EQ(painted.isEmpty(), c.clicks == 0);
      if (c.clicks > 0) {
        EXPECT_EQ(painted.boundingRect(), plate->GetRect());
      }
    }
    EXPECT_EQ(StoredFullName(child), c.storedAfter);
  }
}

TEST_F(NamePlateTest, TheOptionIsWrittenOnlyWhenItWasRead) {
  // A theme without a desk record: no option read, nothing written over the stored choice.
  SetFullName("Anna_Martin", 1);
  {
    auto plate = LoadPlate("Anna_Martin", "JVName");
    EXPECT_TRUE(loaded_) << "the base result";
    EXPECT_FALSE(plate->IsFullName());
    EXPECT_EQ(plate->NamePoint(), QPoint(0, 0));
    plate->DoAction();
  }
  EXPECT_EQ(StoredFullName("Anna_Martin"), 1);

  // No child name: no kid.ini is made in the children's folder itself.
  { LoadPlate("", "decor11")->DoAction(); }
  EXPECT_FALSE(std::filesystem::exists(GetKidIniPath("", true)));
}

// The plate painted into an off-screen desk image at scales 1 and 2: the name's ink lies in
// the text box.
TEST_F(NamePlateTest, PaintsTheNameInsideItsBox) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    auto plate = LoadPlate("Anna_Martin", "decor11", scale);
    QImage image(640 * scale, 480 * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterDC dc(&image);
    plate->Paint(&dc, false, scale, &desk_);
    const QRect box(QPoint(258, 102) + QPoint(30, 6) * scale, QSize(135, 30) * scale);
    QImage clean(image.size(), QImage::Format_RGB32);
    clean.fill(Qt::white);
    RasterDC cleanDc(&clean);
    plate->CAccessory::Paint(&cleanDc, false, scale, &desk_);
    int ink = 0;
    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != clean.pixel(x, y)) {
          ++ink;
          inked |= QRect(x, y, 1, 1);
        }
      }
    }
    EXPECT_GT(ink, 20);
    EXPECT_TRUE(box.adjusted(0, 0, 0, 1).contains(inked)) << inked.x() << "," << inked.y();
  }
}

}  // namespace
}  // namespace jv::test
