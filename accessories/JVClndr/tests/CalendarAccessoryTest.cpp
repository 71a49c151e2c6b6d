// The calendar on the desk: the theme's calendar record read within its bounds, the month
// abbreviation and day made from it, the library's own records, and the date painted into the
// theme's box, over the shipped themes with a window standing for the desk.
#include <QFontMetrics>
#include <QImage>

#include "AccessoryTestSupport.h"
#include "CCalendar.h"
#include "CalendarRecord.h"
#include "LOGFONTA.h"
#include "RecordingDeskWindow.h"
#include "ResourceLibrary.h"
#include "Resources.h"

namespace jv::test {
namespace {

using calendar::CalendarRecord;
using calendar::ParseCalendarRecord;

// Writes each value low byte first whatever the host's byte order, so 3 becomes 03 00 00 00. The
// cast to unsigned keeps the shift well defined for negative values.
QByteArray Int32s(std::initializer_list<int32_t> values) {
  QByteArray bytes;
  for (int32_t v : values) {
    for (int i = 0; i < 4; ++i) bytes.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
  }
  return bytes;
}

// The months are in Windows-1252, where E9 is é and FB is û. The literal is split before the last
// "c" because a hex escape would otherwise take that letter as another digit.
const QByteArray kShippedText(
    "janv,f\xe9v,mars,avr,mai,juin,juil,ao\xfbt,sept,oct,nov,d\xe9"
    "c,");

TEST(CalendarRecordTest, ParsesWithinTheRecord) {
  // Box 18, 44, 62, 76, font height 16 and the bold flag set; the checks at the end of the loop
  // expect these same values from each record that parses.
  const QByteArray numbers = Int32s({18, 44, 62, 76, 16, 1});
  struct Case {
    const char* name;
    QByteArray bytes;
    bool parses;
    int month;
    QString abbreviation;
  };
  const QString over86 = QString(86, u'x');
  // Each case adds its own NUL, so leaving it out tests the unterminated text. In "short text"
  // month 3 starts just behind the last comma and is empty although the record itself is good. The
  // lengths given to QByteArray keep bytes that a plain C string would lose at a NUL.
  const Case cases[] = {
      {"normal January", numbers + kShippedText + '\0', true, 1, "janv"},
      {"normal February", numbers + kShippedText + '\0', true, 2, QString::fromUtf8("fév")},
      {"normal August", numbers + kShippedText + '\0', true, 8, QString::fromUtf8("août")},
      {"normal December", numbers + kShippedText + '\0', true, 12, QString::fromUtf8("déc")},
      {"short text", numbers + QByteArray("janv,f\xe9v,", 9) + '\0', true, 3, ""},
      {"last entry without its comma", numbers + QByteArray("a,b") + '\0', true, 2, "b"},
      {"entry over 86 bytes", numbers + QByteArray(100, 'x') + QByteArray(",\0", 2), true, 1,
       over86},
      {"empty text", numbers + '\0', true, 1, ""},
      {"no text at all", numbers, false, 1, ""},
      {"text without its NUL", numbers + kShippedText, false, 1, ""},
      {"numbers cut short", numbers.left(22), false, 1, ""},
      {"nothing", QByteArray(), false, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CalendarRecord> record = ParseCalendarRecord(c.bytes);
    ASSERT_EQ(record.has_value(), c.parses);
    // A rejected record has no values to compare, and the assertion above has already confirmed
    // that rejection was expected.
    if (!record) continue;
    EXPECT_EQ(record->MonthAbbreviation(c.month), c.abbreviation);
    EXPECT_EQ(QRect(QPoint(record->left, record->top), QPoint(record->right, record->bottom)),
              QRect(QPoint(18, 44), QPoint(62, 76)));
    EXPECT_EQ(record->fontHeight, 16);
    EXPECT_TRUE(record->bold);
  }
}

// Loads the theme libraries and the calendar library for each test and shows a window that plays
// the desk. The tests hold their calendars as locals, so these are destroyed before the desk and
// libraries they were given.
class CalendarAccessoryTest : public AccessoryRootTest {
 protected:
  CalendarAccessoryTest() {
    for (const char* name : {"decor11.dll", "decor12.dll", "decor15.dll", "decor16.dll"}) {
      themes_.push_back(ResourceLibrary::load(name, JV_INSTALL_DIR));
      // EXPECT rather than ASSERT, because a fatal gtest assertion returns from the function,
      // which a constructor does not allow.
      EXPECT_TRUE(themes_.back().isLoaded()) << themes_.back().error();
    }
    library_ = ResourceLibrary::load("JVClndr.dll", JV_INSTALL_DIR);
    EXPECT_TRUE(library_.isLoaded()) << library_.error();
    desk_.show();
  }

  // Creates a calendar and loads it at (100, 80), the place from which the expected boxes are
  // measured. The function returns the calendar, so the result of its Load call is kept in loaded_
  // for the test to check. Themes other than decor16 share one desk number and picture base.
  std::unique_ptr<CCalendar> Load(const QString& theme, int scale = 1) {
    DA_DESKINFO info;
    info.deskNumber = theme == "decor16" ? 4 : 1;
    info.pictureBase = theme == "decor16" ? 16000 : 11000;
    info.scale = scale;
    info.font = MakeLogFont("Arial", -13, FF_SWISS);
    auto calendar = std::make_unique<CCalendar>(&desk_);
    loaded_ = calendar->Load(&desk_, &info, "Anna_Martin", 40, 1, QPoint(100, 80), 1, "", theme,
                             library_.module());
    return calendar;
  }

  std::vector<ResourceLibrary> themes_;
  ResourceLibrary library_;
  RecordingDeskWindow desk_;
  bool loaded_ = false;
};

TEST_F(CalendarAccessoryTest, LibraryRecordsDescribeTheCalendar) {
  EXPECT_EQ(Resources::dataIn("JVClndr", "ACCINF", "IDR_ACCIDRES"), Int32s({3}));
  const std::optional<QByteArray> accres =
      Resources::dataIn("JVClndr", "ACCRES", "IDR_ACC_SETTINGS");
  ASSERT_TRUE(accres);
  QByteArray expected("Calendrier");
  // After the ten letters come fifteen zero bytes and four closing ones, 29 in all. The explicit
  // length is needed because the closing bytes contain NULs.
  expected += QByteArray(1 + 2 + 2 + 2 + 2 + 4 + 2, '\0') + QByteArray("\x84\x00\x83\x00", 4);
  // Compared as hex text so that a failure prints readable bytes.
  EXPECT_EQ(accres->toHex(' '), expected.toHex(' '));
}

TEST_F(CalendarAccessoryTest, TheDateOfEachThemeAndDay) {
  struct Case {
    const char* theme;
    QRect box;  // at scale 1, from the accessory's place (100, 80)
  };
  // The second corner of a QRect is inclusive: 118 to 161 is 44 pixels wide, which matches 62 - 18
  // for a box starting 18 to the right of the place.
  const Case themes[] = {{"decor11", QRect(QPoint(118, 124), QPoint(161, 155))},
                         {"decor16", QRect(QPoint(135, 127), QPoint(181, 175))},
                         {"decor12", QRect(QPoint(160, 89), QPoint(192, 126))},
                         {"decor15", QRect(QPoint(104, 88), QPoint(135, 129))}};
  for (const Case& c : themes) {
    SCOPED_TRACE(c.theme);
    std::unique_ptr<CCalendar> calendar = Load(c.theme);
    EXPECT_TRUE(loaded_);
    EXPECT_EQ(calendar->GetAccessoryId(), kCalendarAccessory);
    EXPECT_EQ(calendar->DateBox(1), c.box);
    // Load alone already sets a day, but which one depends on the clock, so the test only asks
    // that there is one; SetDate below gives fixed dates.
    EXPECT_FALSE(calendar->DayText().isEmpty()) << "today's day";
    struct Day {
      int month, day;
      const char* monthText;
      const char* dayText;
    };
    // The dates cover the first and last month, names with accented letters, days of one and two
    // digits, and the leap day, which SetDate takes without a year.
    for (const Day& d : {Day{1, 1, "janv", "1"}, Day{12, 31, "déc", "31"}, Day{8, 9, "août", "9"},
                         Day{2, 29, "fév", "29"}}) {
      calendar->SetDate(d.month, d.day);
      EXPECT_EQ(calendar->MonthText(), QString::fromUtf8(d.monthText));
      EXPECT_EQ(calendar->DayText(), d.dayText);
    }
  }
  // A library without a calendar record: the picture alone, no date.
  std::unique_ptr<CCalendar> bare = Load("JVClndr");
  // A missing record does not make loading fail: Load still returns true, while the day text stays
  // empty and the box null.
  EXPECT_TRUE(loaded_) << "the base result";
  EXPECT_TRUE(bare->DayText().isEmpty());
  EXPECT_TRUE(bare->DateBox(1).isNull());
}

// The date painted over the calendar picture at scales 1 and 2: ink in the upper half (the
// month) and in the lower half (the day), and none outside the box but for the picture.
TEST_F(CalendarAccessoryTest, PaintsTheMonthOverTheDayInsideTheBox) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    std::unique_ptr<CCalendar> calendar = Load("decor11", scale);
    calendar->SetDate(12, 31);
    QImage image(640 * scale, 480 * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Copied while still blank, so both images start out the same and differ later only by what is
    // painted on each.
    QImage clean = image;
    RasterDC dc(&image);
    calendar->Paint(&dc, false, scale, &desk_);
    RasterDC cleanDc(&clean);
    // The qualified call runs the base class painting alone. Pixels that differ between the two
    // images therefore belong to the date and not to the picture.
    calendar->CAccessory::Paint(&cleanDc, false, scale, &desk_);
    const QRect box = calendar->DateBox(scale);
    EXPECT_EQ(box.size(), QSize(44, 32) * scale);
    // At scale 1 the box runs from y = 124 for 32 rows, so rows from 140 on count as the lower
    // half.
    const int middle = box.top() + box.height() / 2;
    int upper = 0, lower = 0;
    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == clean.pixel(x, y)) continue;
        // Grows to the bounding box of the date's pixels; uniting with the null rectangle at the
        // start gives just the first pixel.
        inked |= QRect(x, y, 1, 1);
        (y < middle ? upper : lower)++;
      }
    }
    // A low threshold, enough to show that something was drawn in each half without depending on
    // the exact glyph shapes.
    EXPECT_GT(upper, 10 * scale);
    EXPECT_GT(lower, 10 * scale);
    // "déc" and "31" are narrower than the box: centred, they stay inside it across; the text
    // cell of each half may reach a little below it.
    EXPECT_GE(inked.left(), box.left());
    EXPECT_LE(inked.right(), box.right());
    EXPECT_GE(inked.top(), box.top());
    // Compares the free space left and right of the ink: gaps of 8 and 10 differ by 2 and pass at
    // scale 1. The tolerance allows for rounding and for the blank edges of the glyphs.
    EXPECT_LT(std::abs((inked.left() - box.left()) - (box.right() - inked.right())), 4 * scale)
        << "centred";
  }
}

TEST_F(CalendarAccessoryTest, TheFontIsTheThemesAtTheScale) {
  std::unique_ptr<CCalendar> calendar = Load("decor11");
  // The weight comes from the theme's bold flag, not from the font handed over in the desk info.
  EXPECT_EQ(calendar->DateFont(1).weight(), QFont::Bold);
  // The height is a cell height (within the face's rounding), doubled at scale 2.
  EXPECT_NEAR(QFontMetrics(calendar->DateFont(1)).height(), 16, 1);
  // The scale passed to DateFont counts here, since the calendar itself was loaded at scale 1.
  EXPECT_NEAR(QFontMetrics(calendar->DateFont(2)).height(), 32, 1);
}

}  // namespace
}  // namespace jv::test
