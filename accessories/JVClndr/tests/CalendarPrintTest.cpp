// The printed month: notes cut into a cell's lines, the page laid out from the printer's size,
// the stickers with their transparent part white, and a month printed to the PDF printer that
// Printer.inf chooses (rendered to build/screenshots/calendar-print.png).
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <filesystem>

#include "CFullList.h"
#include "CImage.h"
#include "CPrintSettings.h"
#include "CalendarPrint.h"
#include "MonthLayout.h"
#include "NoteWrap.h"
#include "PrinterFile.h"
#include "TestRoot.h"
#include "XdgFolders.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

using namespace calendar;

TEST(CalendarNoteWrapTest, CutsANoteIntoAtMostSixLines) {
  // Every character 10 units wide; the box holds six.
  const auto width = [](const QString& text) { return int(text.size()) * 10; };
  struct Case {
    const char* name;
    const char* note;
    QStringList lines;
  };
  const Case cases[] = {
      {"short", "abc", {"abc"}},
      {"empty", "", {}},
      {"exactly the box", "abcdef", {"abcdef"}},
      {"cut at the last space that fits", "ab cd efgh", {"ab cd", "efgh"}},
      {"a long word cut letter by letter", "abcdefghijklmno", {"abcdef", "ghijkl", "mno"}},
      {"over six lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", {"1", "2", "3", "4", "5", "6"}},
      {"runs of CR LF make no empty lines", "abc\r\n\r\n\r\ndef\n\nghi", {"abc", "def", "ghi"}},
      {"a wide line before a break", "abcd efgh\r\nij", {"abcd", "efgh", "ij"}},
      {"a wide word before a break", "abcdefgh\r\nij", {"abcdef", "gh", "ij"}},
      {"blanks at a line's start go", "abc\r\n   def", {"abc", "def"}},
      {"blanks before a long word", "      abcdefgh", {"     ", "abcdef", "gh"}},
      {"only line breaks", "\r\n\r\n", {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapNote(QString::fromUtf8(c.note), 60, width), c.lines) << c.name;
  }
  // A character wider than the box can never fit: six empty lines, and an end.
  EXPECT_EQ(WrapNote("W", 5, width), QStringList(6, QString()));
}

TEST(CalendarPageLayoutTest, A4At300DotsPerInch) {
  const PageLayout page = LayOutPage(QSize(2480, 3508), 504, 1);
  const MonthLayout& m = page.month;
  EXPECT_EQ(page.margin, 275);
  EXPECT_EQ(m.cellSize, QSize(272, 412));
  EXPECT_EQ(m.grid, QRect(275, 623, 1905, 5 * 412 + 1));
  EXPECT_EQ(m.headerBand, QRect(275, 555, 1905, 69));
  EXPECT_EQ(m.extension, QRect(275, 623 + 5 * 412, 2 * 272 + 1, 413));
  EXPECT_EQ(page.frameStep, 27);
  EXPECT_EQ(m.columnWidth, 271);
  EXPECT_EQ(m.columnRow, 411);
}

TEST(CalendarPageLayoutTest, EveryPageHoldsTheWholeMonth) {
  struct Case {
    const char* name;
    QSize page;
    int designWidth, scale;
  };
  const Case cases[] = {{"A4 at 300 dpi", {2480, 3508}, 504, 1},
                        {"Letter at 600 dpi", {5100, 6600}, 504, 1},
                        {"Letter at 600 dpi, desk scale 2", {5100, 6600}, 1016, 2},
                        {"A4 landscape at 300 dpi", {3508, 2480}, 504, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageLayout page = LayOutPage(c.page, c.designWidth, c.scale);
    const MonthLayout& m = page.month;
    const QRect sheet(QPoint(0, 0), c.page);
    EXPECT_EQ(m.grid.x(), c.page.width() / 9) << "the grid starts at the margin";
    EXPECT_LE(m.grid.x() + m.grid.width(), c.page.width() - page.margin);
    EXPECT_EQ(m.grid.width(), 7 * m.cellSize.width() + 1);
    EXPECT_EQ(m.grid.height(), 5 * m.cellSize.height() + 1);
    EXPECT_EQ(m.headerBand.x(), m.grid.x());
    EXPECT_EQ(m.headerBand.y() + m.headerBand.height() - 1, m.grid.y()) << "day names on the grid";
    // The outer frame's top, the title strip above the day names, stays on the page; the
    // child's name and the extra cells below the grid too.
    const int c10 = page.frameStep;
    EXPECT_GE(m.headerBand.y() - c10 / 2 - 6 * c10, 0);
    EXPECT_LE(m.grid.y() + m.grid.height() + m.cellSize.height() + c10, c.page.height());
    EXPECT_TRUE(sheet.contains(m.extension));
    EXPECT_GT(m.cellSize.height(), m.cellSize.width() / 2);
  }
}

// A sticker page of 5 × 4 stickers on the palette's indices: transparent index 10 around a
// disc of colour index 1 + cell.
std::unique_ptr<CImage> StickerPage() {
  QImage page(180, 144, QImage::Format_Indexed8);
  QList<QRgb> colours(256, qRgb(200, 200, 200));
  for (int i = 1; i <= 20; ++i) colours[i] = qRgb(12 * i, 255 - 12 * i, 40);
  colours[0] = qRgb(0, 0, 0);
  colours[10] = qRgb(255, 0, 255);
  colours[255] = qRgb(255, 255, 255);
  page.setColorTable(colours);
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 180; ++x) {
      const int dx = x % 36 - 18, dy = y % 36 - 18;
      page.setPixel(x, y, dx * dx + dy * dy < 14 * 14 ? 1 + (y / 36) * 5 + x / 36 : 10);
    }
  }
  auto picture = std::make_unique<CImage>(page);
  picture->Mask();
  return picture;
}

TEST(CalendarPrintTest, StickersPrintWithTheirTransparentPartWhite) {
  const std::unique_ptr<CImage> sheet = StickerPage();
  const CImage& page = *sheet;
  ASSERT_TRUE(page.GetMask());
  const QImage third = StickerPrintImage(page, 23);  // page 1, cell 3
  ASSERT_EQ(third.size(), QSize(36, 36));
  EXPECT_EQ(third.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(third.pixel(18, 18), qRgb(36, 255 - 36, 40));
  EXPECT_TRUE(StickerPrintImage(page, 0).isNull());
  EXPECT_TRUE(StickerPrintImage(page, 81).isNull());
}

class CalendarPrintPageTest : public ::testing::Test {
 protected:
  CalendarPrintPageTest() {
    // The PDF printer writes into the home's documents: a home of the test's own.
    root_.set("HOME", (root_.base() / "home").string());
    fs::create_directories(root_.base() / "home");
    list_.Build(3, 2024);
    days_ = list_.GetMonthDays(1);
    days_->SetNote(14, QString::fromUtf8("Anniversaire de Zoé"));
    days_->SetSticker(14, 23);
    days_->SetSticker(5, 2);  // a sticker alone
    days_->SetNote(20, QString::fromUtf8("Piscine\r\navec papa et maman à dix heures"));
    days_->SetNote(31, "Fin du mois");  // in the extension: March 2024 starts on a Friday
    content_.month = DisplayedMonthAt(0, {3, 14, 2024});
    content_.days = days_;
    content_.kidName = "Anna_Martin";
    content_.sticker = [this](int k) { return StickerPrintImage(*page_, k); };
  }

  TestRoot root_;
  CFullList list_;
  CMonthList* days_ = nullptr;
  std::unique_ptr<CImage> page_ = StickerPage();
  PrintedMonth content_;
};

TEST_F(CalendarPrintPageTest, StickersLandInTheirCells) {
  QImage sheet(827, 1169, QImage::Format_RGB32);  // A4 at 100 dots per inch
  sheet.setDotsPerMeterX(3937);
  sheet.setDotsPerMeterY(3937);
  sheet.fill(Qt::white);
  {
    QPainter painter(&sheet);
    DrawCalendarPage(painter, content_);
  }
  const MonthLayout m = LayOutPage(sheet.size(), 504, 1).month;
  const MonthFacts facts = content_.month.Facts();
  const auto corner = [&](int day) {
    const QPoint cell = facts.CellOf(day);
    return m.CellCorner(cell.x(), cell.y(), LayoutTarget::kPrinter, 1);
  };
  // The 5th, without a note: the sticker fills the cell's lower part.
  const int height = (m.columnRow - 2) * 3 / 4;
  const QPoint alone =
      corner(5) + QPoint(1 + (m.columnWidth - 2) / 2, (m.columnRow - 2) - height - 1 + height / 2);
  EXPECT_EQ(sheet.pixel(alone), qRgb(24, 231, 40));
  // The 14th, with its note: a small sticker at the top, from the cell's middle.
  const int k = m.cellSize.height() / 4;
  const QPoint beside = corner(14) + QPoint(m.columnWidth / 2 + k / 2, 1 + k / 2);
  EXPECT_EQ(sheet.pixel(beside), qRgb(36, 219, 40));
  // Around it the transparent part printed white.
  EXPECT_EQ(sheet.pixel(corner(14) + QPoint(m.columnWidth / 2 + 1, 2)), qRgb(255, 255, 255));
}

// The Print command as the window gives it: the PDF printer of Printer.inf writes the page
// into the child's documents.
TEST_F(CalendarPrintPageTest, PrintsOnePageOnThePdfPrinterOfThePrinterFile) {
  PrinterFileRecord record;
  record.driver = "PDF";
  fs::create_directories(CPrintSettings().GetPath().parent_path());
  ASSERT_TRUE(WritePrinterFileRecord(CPrintSettings().GetPath(), record));
  QWidget window;
  QPlainTextEdit note(&window);
  window.show();
  RunCalendarPrint(&window, &note, content_);
  EXPECT_TRUE(window.isEnabled());
  QString pdf;
  fs::path documents = XdgFolders::userFolder(XdgFolders::UserFolder::Documents);
  if (documents.empty()) documents = XdgFolders::home();
  for (const auto& entry : fs::directory_iterator(documents)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("Calendar ") && name.ends_with(".pdf")) {
      EXPECT_TRUE(pdf.isEmpty()) << "one document";
      pdf = QString::fromStdString(entry.path().string());
    }
  }
  ASSERT_FALSE(pdf.isEmpty());

  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished());
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                  .contains(QRegularExpression("Pages:\\s+1\\n")));
  QProcess text;
  text.start("pdftotext", {"-raw", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished());
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* part : {"Mars", "2024", "Dimanche", "Samedi", "Anna", "Martin", "Anniversaire",
                           "Piscine", "Fin du mois", "31"}) {
    EXPECT_TRUE(printed.contains(QString::fromUtf8(part)))
        << part << " in " << printed.toStdString();
  }
  EXPECT_LT(printed.indexOf("Mars"), printed.indexOf("Dimanche")) << "the title above the grid";

  const QString shots = QStringLiteral(JV_BUILD_DIR "/screenshots");
  QDir().mkpath(shots);
  QProcess render;
  render.start("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, shots + "/calendar-print"});
  ASSERT_TRUE(render.waitForFinished());
  EXPECT_TRUE(QFile::exists(shots + "/calendar-print.png"));
}

TEST_F(CalendarPrintPageTest, NoPrinterPrintsNothingAndTheWindowWorksOn) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  QWidget window;
  RunCalendarPrint(&window, nullptr, content_);
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(CalendarPrintPageTest, APrinterThatCannotStartPrintsNothing) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((root_.base() / "no/such/x.pdf").string()));
  EXPECT_FALSE(PrintCalendarMonth(&printer, content_));
  EXPECT_FALSE(fs::exists(root_.base() / "no/such/x.pdf"));
}

}  // namespace
}  // namespace jv::test
