// The texts the mail makes of names and times, the header lines with a measure that allows a
// set number of characters, the caption lines of the mail grid, and the text box's line
// limiter against typing and pasting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>

#include "CMailGridWnd.h"
#include "CRecipientIcon.h"
#include "LineLimiter.h"
#include "MailNames.h"

namespace jv::test {
namespace {

// The first underscore splits the name: later ones stay in the last name but become blanks in the
// full name, so Jean_Paul_Roy gives the last name Paul_Roy and the short name "Jean P.". With
// nothing after the underscore, Max_ keeps a trailing blank in the full name and a bare point in
// the short one.
TEST(MailNamesTest, FolderNamesSplitAndShorten) {
  struct Case {
    const char* folder;
    const char* first;
    const char* last;
    const char* full;
    const char* shortName;
  } const cases[] = {
      {"Anna_Martin", "Anna", "Martin", "Anna Martin", "Anna M."},
      {"Zoé", "Zoé", "", "Zoé", "Zoé"},
      {"Jean_Paul_Roy", "Jean", "Paul_Roy", "Jean Paul Roy", "Jean P."},
      {"Léa_Émond", "Léa", "Émond", "Léa Émond", "Léa É."},
      {"Max_", "Max", "", "Max ", "Max ."},
  };
  for (const Case& c : cases) {
    // The literals hold UTF-8, where é takes two bytes. Read as Latin-1 they would become two
    // characters, and the initial É of the short name would be wrong.
    const QString folder = QString::fromUtf8(c.folder);
    EXPECT_EQ(mail::GetFirstName(folder), QString::fromUtf8(c.first)) << c.folder;
    EXPECT_EQ(mail::GetLastName(folder), QString::fromUtf8(c.last)) << c.folder;
    EXPECT_EQ(mail::FullName(folder), QString::fromUtf8(c.full)) << c.folder;
    EXPECT_EQ(mail::ShortName(folder), QString::fromUtf8(c.shortName)) << c.folder;
  }
}

TEST(MailNamesTest, TimeTextsUseFixedEnglishFormsWhateverTheLocale) {
  // Under a French default, any text formed through the default locale would show French day names
  // or 24-hour times, so the English expectations below would fail.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  struct Case {
    int hour, minute;
    const char* text;
  } const cases[] = {{0, 5, "12:05 a.m."},   {9, 5, "9:05 a.m."},  {1, 0, "1:00 a.m."},
                     {12, 30, "12:30 p.m."}, {13, 7, "1:07 p.m."}, {23, 59, "11:59 p.m."}};
  // Hours 0 and 12 both show as 12, and 13 becomes 1. The hour has no leading zero, but the
  // minutes do.
  for (const Case& c : cases) {
    EXPECT_EQ(mail::MailTimeText(QTime(c.hour, c.minute)), QString::fromLatin1(c.text));
  }
  // 2026-12-14 is a Monday.
  const QDate monday(2026, 12, 14);
  const char* days[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                        "Friday", "Saturday", "Sunday"};
  // Runs from the 14th to the 20th, so each weekday name is met once.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(mail::MailWeekday(QDateTime(monday.addDays(i), QTime(9, 5))),
              QString::fromLatin1(days[i]));
  }
  // The default locale belongs to the whole process, so it is put back for the tests that run
  // after this one.
  QLocale::setDefault(QLocale::c());
}

// A measure that lets a text fit when it has at most `room` characters.
std::function<bool(const QString&)> FitsIn(int room) {
  // The room is captured by value, so the measure stays valid after this function returns.
  return [room](const QString& text) { return text.size() <= room; };
}

// At room 11, "Anna Martin" fits exactly, while "Chloé Dupont" has 12 characters and is shortened.
// At room 6, "Anna M." still has 7 characters, so it also takes the small font. "Zoe L." alone
// would fit in 6, so its small font shows that the " ..." is measured with the name.
TEST(MailNamesTest, HeaderLinesForOneToFiveRecipients) {
  const QStringList five = {"Anna_Martin", "Bruno", "Chloé_Dupont", "Zoe_Lefebvre", "Emile_Roy"};
  struct Case {
    int recipients;
    int room;
    QStringList texts;
    QList<bool> small;
  } const cases[] = {
      {1, 40, {"Anna Martin"}, {false}},
      {2, 40, {"Anna Martin", "Bruno"}, {false, false}},
      {4,
       40,
       {"Anna Martin", "Bruno", QString::fromUtf8("Chloé Dupont"), "Zoe Lefebvre"},
       {false, false, false, false}},
      // More than four: the fourth line says more follow.
      {5,
       40,
       {"Anna Martin", "Bruno", QString::fromUtf8("Chloé Dupont"), "Zoe Lefebvre ..."},
       {false, false, false, false}},
      // Narrow: the short name, then the small font when even that does not fit.
      {5,
       11,
       {"Anna Martin", "Bruno", QString::fromUtf8("Chloé D."), "Zoe L. ..."},
       {false, false, false, false}},
      {5,
       6,
       {"Anna M.", "Bruno", QString::fromUtf8("Chloé D."), "Zoe L. ..."},
       {true, false, true, true}},
  };
  for (const Case& c : cases) {
    const QList<mail::HeaderLine> lines =
        mail::RecipientHeaderLines(five.mid(0, c.recipients), 4, FitsIn(c.room));
    // The loop below indexes the expected lists by the number of lines returned, so a different
    // count must end the test here.
    ASSERT_EQ(lines.size(), c.texts.size()) << c.recipients << "/" << c.room;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.texts[i]) << c.recipients << "/" << c.room << " line " << i;
      EXPECT_EQ(lines[i].smallFont, c.small[i]) << c.recipients << "/" << c.room << " line " << i;
    }
  }
  // The printout's three lines end the third with " ...".
  const auto printed = mail::RecipientHeaderLines(five.mid(0, 4), 3, FitsIn(40));
  // Stops the test before the index 2 below could run past a shorter list.
  ASSERT_EQ(printed.size(), 3);
  EXPECT_EQ(printed[2].text, QString::fromUtf8("Chloé Dupont ..."));
}

// A caption that already has a line break is left alone, even with a blank after it, as in "De
// Vries". Markup characters and ampersands pass through unescaped.
TEST(MailGridTest, CaptionsBreakAtTheFirstBlankAndWidenForLongNames) {
  EXPECT_EQ(CMailGridWnd::CaptionLines("Anna Martin"), "Anna\nMartin");
  EXPECT_EQ(CMailGridWnd::CaptionLines("Anna\nDe Vries"), "Anna\nDe Vries");
  EXPECT_EQ(CMailGridWnd::CaptionLines("<b>x</b> &y"), "<b>x</b>\n&y");
  CObList items;
  LOGFONTA font{};
  for (int scale : {1, 2}) {
    CMailGridWnd grid(&items, 2, 2, scale, &font, 0);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(12);
    const QFontMetrics metrics(captionFont);
    // At scale 1 the cell covers x 100 to 147 and y 50 to 97, since QRect's right and bottom are
    // the last pixels inside. The short caption's box then runs from x 90 to 157 and starts at y
    // 100.
    const QRect cell(100, 50, 48 * scale, 48 * scale);
    const QRect shortBox = grid.CaptionBox(cell, "Al\nBo", metrics);
    EXPECT_EQ(shortBox.left(), cell.left() - 10 * scale);
    EXPECT_EQ(shortBox.right(), cell.right() + 10 * scale);
    EXPECT_EQ(shortBox.top(), cell.bottom() + 1 + 2 * scale);
    EXPECT_EQ(shortBox.height(), 2 * (metrics.height() + metrics.leading()));
    const QString longName = QString(40, u'W');
    const QRect longBox = grid.CaptionBox(cell, "Al\n" + longName, metrics);
    // The evenness check below allows one pixel, because an odd extra width cannot be halved
    // exactly.
    EXPECT_GE(longBox.width(), metrics.horizontalAdvance(longName));
    // Widened evenly on both sides.
    EXPECT_LE(std::abs((cell.left() - longBox.left()) - (longBox.right() - cell.right())), 1);
  }
  // At scale 2 the tile measures 96 by 96, the same as the grid's cell at that scale.
  CRecipientIcon tile(nullptr, 2, &font, "Anna", "Martin");
  EXPECT_EQ(tile.GetCaption(), "Anna\nMartin");
  EXPECT_EQ(tile.GetSize(2), QSize(96, 96));
  EXPECT_EQ(tile.GetPictureOffset(2), QPoint(6, 0));
}

// The size and font are set and the box shown before the limiter is made and asked for its visible
// lines, since that count depends on them.
class LineLimiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box_.resize(200, 100);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    box_.setFont(font);
    box_.show();
    limiter_ = new LineLimiter(&box_);
    lines_ = limiter_->VisibleLines();
    // A fatal failure in SetUp keeps the test body from running, so the tests can count on at
    // least two lines.
    ASSERT_GE(lines_, 2);
    box_.setFocus();
  }
  QPlainTextEdit box_;
  LineLimiter* limiter_ = nullptr;
  int lines_ = 0;
};

TEST_F(LineLimiterTest, TypingStopsAtTheLastLine) {
  // With 4 visible lines this makes 7 rounds. The first 3 Returns fill the box, the later ones are
  // refused, and the remaining letters gather on the last line, which leaves 3 line breaks.
  for (int i = 0; i < lines_ + 3; ++i) {
    QTest::keyClicks(&box_, "ab");
    QTest::keyClick(&box_, Qt::Key_Return);
  }
  EXPECT_EQ(limiter_->LaidOutLines(), lines_);
  EXPECT_EQ(box_.toPlainText().count(u'\n'), lines_ - 1);
  // Characters still go on the last line while they fit, and wrapping ones are refused.
  const QString before = box_.toPlainText();
  // Far more letters than a 200-pixel box holds on one line. What was typed before must survive as
  // the start of the text.
  QTest::keyClicks(&box_, QString(200, u'm'));
  EXPECT_LE(limiter_->LaidOutLines(), lines_);
  EXPECT_TRUE(box_.toPlainText().startsWith(before));
}

TEST_F(LineLimiterTest, APasteThatDoesNotFitIsRefusedWhole) {
  QTest::keyClicks(&box_, "Bonjour");
  // The text has more line breaks than the box has lines. None of it may arrive, not even the
  // first lines that would fit.
  QApplication::clipboard()->setText(QString("ligne\n").repeated(lines_ + 2));
  box_.paste();
  EXPECT_EQ(box_.toPlainText(), "Bonjour");
  // A short paste after the refused one shows that the limiter still lets fitting text in.
  QApplication::clipboard()->setText(" Zoé");
  box_.paste();
  EXPECT_EQ(box_.toPlainText(), QString::fromUtf8("Bonjour Zoé"));
}

}  // namespace
}  // namespace jv::test
