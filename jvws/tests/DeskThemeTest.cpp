// Desk themes: the layout read from the shipped theme libraries and from faulty records, and
// the accessories loaded and placed from test accessory libraries.
#include <QFile>
#include <QtEndian>

#include "AccessoryTestSupport.h"
#include "CImageDC.h"
#include "DeskHatch.h"
#include "Resources.h"
#include "ThemeTestSupport.h"

namespace jv::test {
namespace {

// The shipped themes' records: the system's, but for the desk changer of decor12 and decor15 and
// the calendar of decor16, moved so that nothing on a desk covers anything else.
struct ThemeRecords {
  const char* module;
  // The desk's own number, which is not the position the theme is loaded by: decor15 loads from
  // position 3 and holds 7.
  int deskNumber;
  int reserved1;
  // Written twice in the record, once as the base of the picture ids and once as that of the sound
  // ids. An id is base plus offset, so decor11's changer picture, offset 10, is 11010.
  int base;
  int red, green, blue;
  // One value for each of the six accessories, expected unchanged at scale 2, unlike the points.
  std::array<int, 6> accessoryValues;
  // In record order: accessory id, picture offset, x, y, sound offset. The points are in design
  // units, before scaling.
  std::array<DA_PLACEMENT, 6> placements;
  // Stored as 16-bit halves, 24 bytes in all. The layout reads them as six 32-bit words, the first
  // value of each pair in the low half.
  std::array<uint16_t, 12> draw;
  std::array<int, 6> calendar;  // box left, top, right, bottom, font height, bold
};

// The order must match kShippedThemes: the layout test finds its row here by the index of the
// shipped theme, so a row moved in one table alone would compare a theme with another's values.
const ThemeRecords kRecords[] = {
    {"decor11",
     1,
     228,
     11000,
     255,
     255,
     255,
     {61, 74, 17, 10, 30, 6},
     {{{1, 10, 96, 75, 2},
       {2, 20, 174, 68, 3},
       {0, 30, 258, 102, 1},
       {3, 40, 360, 7, 4},
       {5, 70, 437, 60, 6},
       {4, 130, 15, 44, 5}}},
     {9, 0, 4, 11, 10, 7, 5, 6, 8, 2, 1, 3},
     {18, 44, 62, 76, 16, 1}},
    {"decor12",
     2,
     216,
     12000,
     0,
     0,
     0,
     {68, 69, 14, 27, 20, 52},
     {{{1, 10, 436, 97, 2},
       {2, 20, 530, 20, 3},
       {0, 30, 332, 0, 1},
       {3, 40, 80, 111, 4},
       {5, 70, 188, 7, 6},
       {4, 130, 48, 21, 5}}},
     {9, 0, 3, 6, 7, 4, 10, 1, 2, 8, 5, 11},
     {60, 9, 93, 47, 18, 1}},
    {"decor15",
     7,
     220,
     15000,
     255,
     255,
     255,
     {45, 172, 32, 47, 28, 22},
     {{{1, 10, 548, 75, 2},
       {2, 20, 446, 3, 3},
       {0, 30, 252, 100, 1},
       {3, 40, 119, 14, 4},
       {5, 70, 0, 0, 6},
       {4, 130, 331, 16, 5}}},
     {10, 8, 6, 7, 0, 3, 2, 1, 9, 5, 11, 4},
     {4, 8, 36, 50, 18, 1}},
    {"decor16",
     4,
     220,
     16000,
     0,
     0,
     0,
     {60, 14, 40, 50, 44, 11},
     {{{1, 10, 156, 0, 2},
       {2, 20, 365, 0, 3},
       {0, 30, 234, 125, 1},
       {3, 40, 512, 121, 4},
       {5, 70, 128, 59, 6},
       {4, 130, 55, 65, 5}}},
     {10, 8, 6, 7, 0, 3, 2, 1, 9, 5, 11, 4},
     {35, 47, 82, 96, 20, 1}},
};

// Writes each value low byte first whatever the machine, because the result is compared byte for
// byte with what the library holds.
QByteArray Int32s(const std::vector<int32_t>& values) {
  QByteArray bytes;
  for (int32_t value : values) {
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
  }
  return bytes;
}

// Builds the desk record word by word: eleven fixed words, six accessory values, then five words
// for each placement. With six placements that is 11 + 6 + 30 = 47 words, or 188 bytes.
std::vector<int32_t> DeskWords(const ThemeRecords& r) {
  // Word 5 is the placement count, words 6 to 8 the caption colour and words 9 and 10 the stop
  // point, (11, 434) in each shipped theme.
  std::vector<int32_t> words = {0,     r.reserved1, r.deskNumber, r.base, r.base, 6,
                                r.red, r.green,     r.blue,       11,     434};
  words.insert(words.end(), r.accessoryValues.begin(), r.accessoryValues.end());
  for (const DA_PLACEMENT& p : r.placements) {
    words.insert(words.end(), {p.accessoryId, p.pictureOffset, p.x, p.y, p.soundOffset});
  }
  return words;
}

TEST(ThemeRecordsTest, EachShippedThemeHoldsItsRecordsByteForByte) {
  for (const ThemeRecords& r : kRecords) {
    SCOPED_TRACE(r.module);
    ResourceLibrary library = ResourceLibrary::load(std::string(r.module) + ".dll", JV_INSTALL_DIR);
    ASSERT_TRUE(library.isLoaded()) << library.error();
    const QByteArray desk = Int32s(DeskWords(r));
    // Checks the expected bytes themselves, so that a change to DeskWords is not mistaken for a
    // fault in the library.
    ASSERT_EQ(desk.size(), 47 * 4);
    EXPECT_EQ(library.data(kDeskRecordType, kDeskRecordName), desk);

    QByteArray draw;
    for (uint16_t value : r.draw) {
      char half[2];
      qToLittleEndian(value, half);
      draw.append(half, 2);
    }
    EXPECT_EQ(library.data(kDrawRecordType, kDrawRecordName), draw);

    // Six words, then the month names. The literal is split inside "déc" because a hex escape
    // takes in as many hex digits as follow: without the split, \xE9 and c would be read as one
    // number.
    QByteArray calendar = Int32s(std::vector<int32_t>(r.calendar.begin(), r.calendar.end()));
    // Windows-1252: é is 0xE9, û is 0xFB.
    calendar.append(
        "janv,f\xE9v,mars,avr,mai,juin,juil,ao\xFBt,sept,oct,nov,d\xE9"
        "c,");
    // Appending a C string leaves out its terminator, so the record's closing zero is added here.
    // The size is then 24 bytes of words, 54 of text and 1 of zero, which makes 79.
    calendar.append('\0');
    ASSERT_EQ(calendar.size(), 79);
    EXPECT_EQ(library.data("CALENINF", "IDR_CALENRES"), calendar);
  }
}

// Adds nothing to ThemeTest; it gives these tests a suite name of their own.
class DeskThemeTest : public ThemeTest {};

TEST_F(DeskThemeTest, EachShippedThemeLaysOutAtScaleOneAndTwo) {
  // An empty accessory list, so that only the layout is under test.
  SetAccessories({});
  for (const ShippedTheme& shipped : kShippedThemes) {
    // The reference points into the array itself, so subtracting its start gives the theme's
    // index. A copy as loop variable would break this.
    const ThemeRecords& r = kRecords[&shipped - kShippedThemes];
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(r.module) + " at scale " + std::to_string(scale));
      ASSERT_TRUE(Load(shipped.position, scale));
      ASSERT_TRUE(theme_.HasTheme());
      EXPECT_EQ(theme_.ThemeModule(), QString::fromLatin1(r.module));
      const DeskLayout& layout = theme_.Layout();
      EXPECT_EQ(layout.reserved0, 0);
      EXPECT_EQ(layout.reserved1, r.reserved1);
      EXPECT_EQ(layout.deskNumber, r.deskNumber);
      EXPECT_EQ(layout.pictureBase, r.base);
      EXPECT_EQ(layout.soundBase, r.base);
      EXPECT_EQ(layout.placementCount, 6);
      // QPoint times scale multiplies both coordinates, so the stop is (22, 868) at scale 2.
      EXPECT_EQ(layout.stop, QPoint(11, 434) * scale);
      EXPECT_EQ(layout.captionColor, RGB(r.red, r.green, r.blue));
      EXPECT_EQ(layout.accessoryValues, r.accessoryValues) << "never scaled";
      for (size_t k = 0; k < 6; ++k) {
        const DA_PLACEMENT& got = layout.placements[k];
        const DA_PLACEMENT& want = r.placements[k];
        // Ids and offsets are compared apart from x and y, since only the point grows with the
        // scale.
        EXPECT_EQ(std::tie(got.accessoryId, got.pictureOffset, got.soundOffset),
                  std::tie(want.accessoryId, want.pictureOffset, want.soundOffset));
        EXPECT_EQ(QPoint(got.x, got.y), QPoint(want.x, want.y) * scale) << k;
      }
      // The first six words of DRAWINF: its twelve values two by two.
      for (size_t i = 0; i < 16; ++i) {
        // The halves are widened to unsigned before the shift, and the low one comes first.
        // Decor11's second pair, 4 and 11, gives 4 + 11 × 65536 = 720900. Words from the seventh
        // on keep their defaults.
        const int32_t want =
            i < 6 ? int32_t(uint32_t(r.draw[2 * i]) | uint32_t(r.draw[2 * i + 1]) << 16)
                  : DeskLayout::DefaultDrawWords()[i];
        EXPECT_EQ(layout.drawWords[i], want) << i;
      }
    }
  }
  // The corner cases the system names.
  ASSERT_TRUE(Load(1, 2));
  EXPECT_EQ(theme_.Layout().stop, QPoint(22, 868));
  // Decor11 places accessory 4 at (15, 44), hence (30, 88) at scale 2.
  const DA_PLACEMENT* mail = FindPlacement(theme_.Layout(), kEMailAccessory);
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(QPoint(mail->x, mail->y), QPoint(30, 88));
}

// A layout whose every field differs from what the records below give.
DeskLayout Former() {
  DeskLayout layout;
  layout.deskNumber = 99;
  layout.pictureBase = 99000;
  layout.placementCount = 1;
  // Accessory 3 at (7, 8). The 7 is what the tests look for to see that an old placement was left
  // alone.
  layout.placements[0] = {3, 40, 7, 8, 4};
  layout.stop = QPoint(5, 6);
  layout.captionColor = RGB(1, 2, 3);
  layout.drawWords.fill(42);
  return layout;
}

// Makes a desk record of 17 leading words and the given number of placements. The count is written
// as passed, whatever follows, so a record can claim more or fewer placements than it holds.
std::vector<int32_t> Desk(int count, int placements) {
  std::vector<int32_t> words = {0,  220, 7, 15000, 15000, count, 255, 255, 255,
                                11, 434, 1, 2,     3,     4,     5,   6};
  // Placement k stands at (k, 2k), so a test can work out the expected point from the index alone;
  // the ids repeat after six.
  for (int k = 0; k < placements; ++k) words.insert(words.end(), {k % 6, 10 * k, k, 2 * k, 1});
  return words;
}

TEST(DeskLayoutTest, WithoutAWholeDeskRecordOnlyTheColourAndDrawingWordsReset) {
  // A good drawing record, so that the default words expected below can only come from the lack of
  // a whole desk record.
  const std::optional<QByteArray> draw = Int32s({1, 2, 3, 4, 5, 6});
  // No record, an empty one, one of 16 words, and one of 67 bytes, a single byte less than the 17
  // words that come before the placements.
  for (const std::optional<QByteArray>& desk :
       {std::optional<QByteArray>(), std::optional<QByteArray>(QByteArray()),
        std::optional<QByteArray>(Int32s(std::vector<int32_t>(16, 9))),
        std::optional<QByteArray>(Int32s(std::vector<int32_t>(16, 9)) + "abc")}) {
    // Filled anew for each case, since the checks below rely on the old values still being there.
    DeskLayout layout = Former();
    FillDeskLayout(desk, draw, 2, &layout);
    EXPECT_EQ(layout.captionColor, RGB(0, 0, 0));
    EXPECT_EQ(layout.drawWords, DeskLayout::DefaultDrawWords());
    EXPECT_EQ(layout.deskNumber, 99);
    EXPECT_EQ(layout.stop, QPoint(5, 6));
    EXPECT_EQ(layout.placementCount, 1);
    EXPECT_EQ(layout.placements[0].x, 7);
  }
  // The same outcome by way of a module name instead of records passed in directly.
  DeskLayout layout = Former();
  ReadDeskLayout(QStringLiteral("notatheme"), 2, &layout);  // a module holding no records
  EXPECT_EQ(layout.captionColor, RGB(0, 0, 0));
  EXPECT_EQ(layout.drawWords, DeskLayout::DefaultDrawWords());
  EXPECT_EQ(layout.deskNumber, 99);
}

// Scaling depends on the drawing record. The desk record is read in full, but with scale 2 the
// stop stays (11, 434) and placement 5 stays (5, 10).
TEST(DeskLayoutTest, WithoutADrawingRecordThePointsStayInDesignUnits) {
  DeskLayout layout = Former();
  FillDeskLayout(Int32s(Desk(6, 6)), std::nullopt, 2, &layout);
  EXPECT_EQ(layout.deskNumber, 7);
  EXPECT_EQ(layout.stop, QPoint(11, 434));
  EXPECT_EQ(QPoint(layout.placements[5].x, layout.placements[5].y), QPoint(5, 10));
  EXPECT_EQ(layout.captionColor, RGB(255, 255, 255));
  EXPECT_EQ(layout.drawWords, DeskLayout::DefaultDrawWords());
}

// The placements kept are the smallest of N, what the record holds and the layout's room of 16,
// and not below zero. The drawing words taken are the smallest of that count, the whole words in
// DRAWINF and the same 16.
TEST(DeskLayoutTest, PlacementsAndDrawingWordsStayWithinTheRecordsAndTheLayout) {
  struct Case {
    int count;       // N as the record says
    int placements;  // placements the record holds
    int drawBytes;   // size of DRAWINF
    int wantCount;
    // Bounded by the placements kept as well as by the record: with two placements, a drawing
    // record of six words gives only two.
    int wantDrawWords;
  };
  const Case cases[] = {
      {6, 6, 24, 6, 6},       // a shipped theme
      {40, 40, 24, 16, 6},    // N beyond the layout's room
      {40, 40, 200, 16, 16},  // and a drawing record as long
      {6, 2, 24, 2, 2},       // N beyond the record
      {6, 6, 8, 6, 2},        // a short drawing record
      {6, 6, 10, 6, 2},       // a partial word is not taken
      {3, 6, 24, 3, 3},       // N below what the record holds
      {-1, 6, 24, 0, 0},      // a negative N
      {0, 0, 24, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.placements));
    // One word more than the whole ones, then cut to size, so that a length such as 10 bytes ends
    // in a real partial word: three words are made, 12 bytes, and 10 are kept.
    std::vector<int32_t> drawWords(size_t(c.drawBytes / 4 + 1));
    for (size_t i = 0; i < drawWords.size(); ++i) drawWords[i] = int32_t(100 + i);
    const QByteArray draw = Int32s(drawWords).left(c.drawBytes);
    DeskLayout layout;
    FillDeskLayout(Int32s(Desk(c.count, c.placements)), draw, 3, &layout);
    EXPECT_EQ(layout.placementCount, c.wantCount);
    for (int k = 0; k < c.wantCount; ++k) {
      // At scale 3, placement 1 goes from (1, 2) to (3, 6).
      EXPECT_EQ(QPoint(layout.placements[size_t(k)].x, layout.placements[size_t(k)].y),
                QPoint(k, 2 * k) * 3);
    }
    // Runs over the layout's whole array, so that it also shows the words past those taken are
    // still the defaults.
    for (int i = 0; i < DeskLayout::kDrawWords; ++i) {
      EXPECT_EQ(layout.drawWords[size_t(i)],
                i < c.wantDrawWords ? 100 + i : DeskLayout::DefaultDrawWords()[size_t(i)])
          << i;
    }
  }
}

TEST(DeskLayoutTest, TheFirstOfTwoPlacementsForOneAccessoryWins) {
  // The header announces three placements and holds none; the next line adds them.
  std::vector<int32_t> words = Desk(3, 0);
  // Five words each: accessory 4 with picture offset 130, accessory 4 again with 140, then
  // accessory 1 with 10.
  words.insert(words.end(), {4, 130, 10, 20, 5, 4, 140, 30, 40, 6, 1, 10, 50, 60, 2});
  DeskLayout layout;
  FillDeskLayout(Int32s(words), std::nullopt, 1, &layout);
  const DA_PLACEMENT* mail = FindPlacement(layout, kEMailAccessory);
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->pictureOffset, 130);
  // Comparing addresses shows that the result points into the layout itself, so it is good only as
  // long as the layout is.
  EXPECT_EQ(mail, &layout.placements[0]);
  EXPECT_EQ(FindPlacement(layout, kDeskChangerAccessory), &layout.placements[2]);
  EXPECT_EQ(FindPlacement(layout, kPhotoAccessory), nullptr);
  layout.placementCount = 1;  // entries past the count are not placements
  EXPECT_EQ(FindPlacement(layout, kDeskChangerAccessory), nullptr);
}

TEST_F(DeskThemeTest, AccessoryLibrariesLoadOnceAndOnlyFromTheInstallFolder) {
  // Asked before SetAccessories has written a list.
  EXPECT_EQ(app_.GetAccessoryCount(), 0) << "no key";
  EXPECT_EQ(app_.LoadAccessoryLibrary(0), nullptr);
  // In turn a good name, a path, an empty name and a name in capitals. Positions count each entry,
  // usable or not, so the count is 4 and the last one keeps index 3.
  SetAccessories({"jvtestacc2.dll", "../JVC/libjvtestacc2.so", "", "JVTESTACC5.DLL"});
  EXPECT_EQ(app_.GetAccessoryCount(), 4);
  const ResourceLibrary* photo = app_.LoadAccessoryLibrary(0);
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->module(), QStringLiteral("jvtestacc2"));
  // The same pointer comes back, so a second request does not make a second library object.
  EXPECT_EQ(app_.LoadAccessoryLibrary(0), photo) << "loaded once, kept";
  EXPECT_EQ(app_.LoadAccessoryLibrary(1), nullptr) << "a path is refused";
  EXPECT_EQ(app_.LoadAccessoryLibrary(2), nullptr);
  EXPECT_NE(app_.LoadAccessoryLibrary(3), nullptr) << "the file's name ignoring case";
  EXPECT_EQ(app_.LoadAccessoryLibrary(4), nullptr) << "past the last";
}

TEST_F(DeskThemeTest, AccessoriesComeInTheRegistrysOrderAtTheirPlacements) {
  // A placement without an installed accessory (the photo, the voice mail) is simply unused.
  SetAccessories({"jvtestacc4.dll", "jvtestacc1.dll", "jvtestacc0.dll", "jvtestacc3.dll"});
  ASSERT_TRUE(Load(1, 2));
  // The list's order, not that of decor11's placements, which begin 1, 2, 0. The parentheses keep
  // the macro from splitting the braces at their commas.
  EXPECT_EQ(AccessoryIds(), (std::vector<int>{4, 1, 0, 3}));
  EXPECT_EQ(app_.GetAccessoryCount(), 4);
  for (const auto& accessory : theme_.Accessories()) {
    const DA_PLACEMENT* placement = FindPlacement(theme_.Layout(), accessory->GetAccessoryId());
    ASSERT_NE(placement, nullptr);
    const DA_DESKINFO info = accessory->GetDADeskInfo();
    EXPECT_EQ(info.deskNumber, 1);
    EXPECT_EQ(info.pictureBase, 11000u);
    EXPECT_EQ(info.scale, 2);
    EXPECT_STREQ(info.font.lfFaceName, "Arial");
    // The sound base plus the placement's offset: 11005 for accessory 4, whose offset is 5.
    EXPECT_EQ(accessory->GetClickSoundID(), 11000 + placement->soundOffset);
    EXPECT_EQ(accessory->GetParentDeskWin(), &desk_);
    QString name;
    accessory->GetKidName(name);
    EXPECT_EQ(name, QStringLiteral("Alpha"));
    EXPECT_EQ(accessory->GetDLLHandle(),
              QStringLiteral("jvtestacc%1").arg(accessory->GetAccessoryId()));
  }
}

// Over decor11's desk (changer at (96, 75), photo at (174, 68)) with pictures of the test's
// own: a changer 100 wide, clear in its column 90, under a 30 × 30 photo.
TEST_F(DeskThemeTest, TheFirstAccessoryInListOrderUnderAPointIsHit) {
  std::string changerRow(100, '#');
  changerRow[90] = '.';
  // Picture 11010 is decor11's base plus the changer's offset 10. Placed at (96, 75) it covers x
  // 96 to 195 and y 75 to 84, with its clear column at x 186.
  WriteDeskPicture(install(), 1, 11010, IndexedPicture(std::vector<std::string>(10, changerRow)));
  // Picture 11020 belongs to the photo and covers x 174 to 203 and y 68 to 97. Its pixels are the
  // same '.' that is clear in the changer, yet the cases below expect the photo to be hit.
  WriteDeskPicture(install(), 1, 11020,
                   IndexedPicture(std::vector<std::string>(30, std::string(30, '.'))));
  struct Case {
    QPoint point;
    int changerFirst;  // the id hit with the changer first in the list, -1 none
    int photoFirst;    // and with the photo first
  };
  // The list's order decides only the first case, where both accessories can be hit. Elsewhere one
  // or neither is under the point, so both columns agree.
  const Case cases[] = {
      {{180, 80}, kDeskChangerAccessory, kPhotoAccessory},  // on both
      {{186, 80}, kPhotoAccessory, kPhotoAccessory},        // the changer's clear column
      {{150, 80}, kDeskChangerAccessory, kDeskChangerAccessory},
      {{200, 90}, kPhotoAccessory, kPhotoAccessory},
      {{196, 80}, kPhotoAccessory, kPhotoAccessory},  // just right of the changer
      {{10, 10}, -1, -1},
  };
  // The same points are tried with the list both ways round, which shows that the order comes from
  // the list and not from the ids or the placements.
  for (const bool changerFirst : {true, false}) {
    SetAccessories(changerFirst ? std::vector<std::string>{"jvtestacc1.dll", "jvtestacc2.dll"}
                                : std::vector<std::string>{"jvtestacc2.dll", "jvtestacc1.dll"});
    // Scale 1, so that the points in the table are also picture pixels.
    ASSERT_TRUE(Load(1, 1));
    ASSERT_EQ(theme_.Accessories().size(), 2u);
    for (const Case& c : cases) {
      const CAccessory* hit = theme_.AccessoryAt(c.point);
      EXPECT_EQ(hit ? hit->GetAccessoryId() : -1, changerFirst ? c.changerFirst : c.photoFirst)
          << c.point.x() << ", " << c.point.y() << (changerFirst ? " changer first" : "");
    }
  }
}

TEST_F(DeskThemeTest, TheChildsStateAndAlternateProgramReachTheAccessory) {
  SetAccessories({"jvtestacc0.dll", "jvtestacc2.dll", "jvtestacc3.dll"});
  // States and paths go by position in the list, not by accessory id: position 1 here is accessory
  // 2. State 0 switches an accessory off, and state 2 makes it run the alternate program.
  kid_->SetAccessoryState(0, 0);
  kid_->SetAccessoryState(1, 2);
  kid_->SetAccessoryPath(1, "/usr/bin/gimp");
  ASSERT_TRUE(Load(2, 1));
  EXPECT_EQ(AccessoryIds(), (std::vector<int>{2, 3}));
  // A counter of -1 means the library was never loaded; one loaded but not used reads 0, as in the
  // test of accessories that fail to load.
  EXPECT_EQ(Counter("jvtestacc0", "TestAccessoryLoads"), -1) << "switched off: never loaded";
  // The accessory switched off leaves no gap, so index 0 is now accessory 2.
  EXPECT_TRUE(theme_.Accessories()[0]->RunAlternateApp());
  EXPECT_EQ(theme_.Accessories()[0]->ExeName(), QStringLiteral("/usr/bin/gimp"));
  EXPECT_FALSE(theme_.Accessories()[1]->RunAlternateApp());
}

TEST_F(DeskThemeTest, OnlyAccessoriesThatLoadedAreKept) {
  // Load throws; no CreatedDA; CreatedDA gives nothing; no file; no ACCINF (a theme library).
  SetAccessories({"jvtestaccthrows.dll", "jvtestaccnocreated.dll", "jvtestaccnull.dll",
                  "JVMissing.dll", "decor12.dll", "jvtestacc5.dll"});
  ASSERT_TRUE(Load(1, 1));
  // Five failures come before the good entry, which shows that one failing accessory does not stop
  // those after it.
  EXPECT_EQ(AccessoryIds(), std::vector<int>{5});
  EXPECT_EQ(Counter("jvtestaccthrows", "TestAccessoryLoads"), 1);
  // An accessory whose Load throws must still be deleted, or it would leak.
  EXPECT_EQ(Counter("jvtestaccthrows", "TestAccessoriesDeleted"), 1) << "the half-loaded one";
  // Zero rather than -1: the library was opened, but no accessory was made in it.
  EXPECT_EQ(Counter("jvtestaccnocreated", "TestAccessoryLoads"), 0)
      << "nothing is made that could not be taken";
  EXPECT_EQ(Counter("jvtestaccnull", "TestAccessoryLoads"), 1);
}

TEST_F(DeskThemeTest, ADeskChangeReplacesTheAccessoriesAndKeepsTheirLibraries) {
  SetAccessories({"jvtestacc1.dll", "jvtestacc4.dll"});
  ASSERT_TRUE(Load(1, 1));
  ASSERT_EQ(theme_.Accessories().size(), 2u);
  ASSERT_TRUE(Load(3, 1));
  EXPECT_EQ(theme_.Layout().deskNumber, 7);
  EXPECT_EQ(AccessoryIds(), (std::vector<int>{1, 4}));
  EXPECT_EQ(theme_.Accessories()[0]->GetDADeskInfo().deskNumber, 7);
  // The first desk's accessory is gone, and the one made for the new desk is still alive.
  EXPECT_EQ(Counter("jvtestacc1", "TestAccessoriesDeleted"), 1);
  // One load for each desk. The count could not reach 2 if the library were unloaded in between,
  // as its counters would start afresh.
  EXPECT_EQ(Counter("jvtestacc4", "TestAccessoryLoads"), 2);
}

TEST_F(DeskThemeTest, ThemeNamesThatLeaveTheInstallFolderAreRefused) {
  SetAccessories({"jvtestacc1.dll"});
  ASSERT_TRUE(Load(1, 1));
  // Kept to show below that the very same object survives each refused name, not an equal one made
  // again.
  const CAccessory* changer = theme_.Accessories().front().get();
  // A library outside the install folder that would load if asked for.
  std::filesystem::copy_file(install() / "libdecor12.so", root_.root() / "libdecor12.so");
  // Parent paths with either slash, a subfolder, an absolute path, a bare "..", an empty name, a
  // name padded with 24 spaces, and a plain name with no library behind it.
  for (const std::string& name :
       {std::string("../libdecor12.so"), std::string("../decor12.dll"),
        std::string("..\\decor12.dll"), std::string("sub/decor12.dll"),
        root_.root().string() + "/libdecor12.so", std::string(".."), std::string(""),
        std::string("decor12") + std::string(24, ' ') + ".dll", std::string("decor99.dll")}) {
    SCOPED_TRACE(name);
    SetDesk(5, name);
    EXPECT_FALSE(theme_.LoadThemeLibrary(5));
    // Load still succeeds when the theme is refused; it leaves the current desk and its
    // accessories in place.
    EXPECT_TRUE(Load(5, 1)) << "no theme: nothing changes";
    EXPECT_EQ(theme_.Layout().deskNumber, 1);
    ASSERT_EQ(theme_.Accessories().size(), 1u);
    EXPECT_EQ(theme_.Accessories().front().get(), changer);
  }
  EXPECT_FALSE(theme_.LoadThemeLibrary(6)) << "no value";
  // Shows that position 5 itself works, so the refusals above came from the names.
  SetDesk(5, "DECOR12.DLL");
  EXPECT_TRUE(theme_.LoadThemeLibrary(5)) << "the install folder's file, ignoring case";
}

// The accessory's hatch and the desk's, over the same white desk, are one checkerboard
// wherever the desk window and the accessory stand.
TEST_F(DeskThemeTest, AnAccessorysHatchRunsOnWithTheDesksHatch) {
  // Picture 11030 is the base 11000 set below plus the offset 30 given to Load. At 6 by 3 pixels
  // and scale 2 it covers 12 by 6.
  WriteDeskPicture(install(), 1, 11030, IndexedPicture({"......", "......", "......"}));
  QWidget parent;
  QWidget desk(&parent);
  // The offsets have both even and odd sums, as do the accessory's positions below. A hatch that
  // started from the wrong origin would come out one pixel off in some of the pairs.
  for (const QPoint deskAt : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(3, 2)}) {
    for (const QPoint accessoryAt : {QPoint(10, 10), QPoint(11, 10), QPoint(10, 13)}) {
      SCOPED_TRACE(std::to_string(deskAt.x()) + "," + std::to_string(deskAt.y()) + " / " +
                   std::to_string(accessoryAt.x()) + "," + std::to_string(accessoryAt.y()));
      desk.move(deskAt);
      BaseAccessory accessory(&desk, kNamePlateAccessory);
      DA_DESKINFO info;
      info.deskNumber = 1;
      info.pictureBase = 11000;
      info.scale = 2;
      accessory.Load(&desk, &info, "Alpha", 30, 1, accessoryAt, 1, "", "", "");
      // An empty rectangle would leave the comparison below with no pixels and let the test pass
      // for nothing.
      ASSERT_FALSE(accessory.GetRect().isEmpty());

      QImage ofDesk(64, 48, QImage::Format_RGB32);
      ofDesk.fill(Qt::white);
      // Both images start from the same white, so a pixel that differs comes from the drawing.
      QImage ofAccessory = ofDesk;
      CImageDC deskDC(&ofDesk);
      DimWindow(&desk, &deskDC, QRect());
      CImageDC accessoryDC(&ofAccessory);
      accessory.Paint(&accessoryDC, true, 2, &desk);
      const QRect rect = accessory.GetRect();
      // QRect's bottom and right are the last pixels inside it, hence the <= in both loops.
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
          ASSERT_EQ(ofAccessory.pixel(x, y), ofDesk.pixel(x, y)) << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace jv::test
