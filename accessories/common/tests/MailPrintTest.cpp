// A message's printed page: the text box's wrapped lines, one page whatever the length, the
// header of a read message and of four recipients, printing to the PDF printer that Printer.inf
// chooses (rendered to build/screenshots/mail-print.png), and no printer printing nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <cstring>
#include <filesystem>

#include "CImage.h"
#include "CMailIconForGrid.h"
#include "CPrintSettings.h"
#include "PrintMail.h"
#include "PrintRun.h"
#include "PrinterFile.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

// Gives each test its own root folder and a visible text box. The items made by item() are handed
// a pointer to font_, so they must not outlive the fixture.
class MailPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The PDF printer writes into the home's documents: a home of the test's own.
    root_.set("HOME", (root_.base() / "home").string());
    fs::create_directories(root_.base() / "home");
    // The box gets a fixed size, wraps at its width and is shown, so that it has a real layout for
    // the page to copy.
    box_.resize(217, 217);
    box_.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box_.show();
  }
  // A message from Anna Martin whose picture is one solid green, so that a single pixel is enough
  // to show that the picture was drawn.
  std::unique_ptr<CMailIconForGrid> item() const {
    auto picture = new CImage(QImage(48, 48, QImage::Format_RGB32));
    picture->Bitmap().fill(Qt::darkGreen);
    auto mail = std::make_unique<CMailIconForGrid>(picture, 1, &font_, true);
    mail->m_sender = "Anna_Martin";
    mail->m_firstName = "Anna";
    mail->m_lastName = "Martin";
    return mail;
  }
  // Reads the number after "Pages:" in the output of pdfinfo; mid(6) skips that word and its
  // colon. The result is -1 when the tool does not run or prints no such line, which fails the
  // comparison with 1.
  static int PageCount(const QString& pdf) {
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    }
    return -1;
  }

  TestRoot root_;
  LOGFONTA font_{};
  QPlainTextEdit box_;
};

TEST_F(MailPrintTest, WrappedLinesFollowTheBoxAndDropATrailingTab) {
  box_.setPlainText(QString::fromUtf8("un\tdeux\t\ntrois\n\nÉté ") + QString(60, u'x'));
  const QStringList lines = mail::WrappedLines(&box_);
  // Three short rows plus at least two for the last paragraph, whose 60 letters do not fit the
  // box's width.
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[0], "un\tdeux");
  EXPECT_EQ(lines[1], "trois");
  EXPECT_EQ(lines[2], "");
  // The long line wraps as the box wraps it, and nothing is lost.
  EXPECT_EQ(lines.mid(3).join(QString()), QString::fromUtf8("Été ") + QString(60, u'x'));
}

TEST_F(MailPrintTest, FortyLinesPrintOnlyWhatFitsOnThePage) {
  QStringList forty;
  for (int i = 1; i <= 40; ++i) forty << QString("ligne %1").arg(i);
  box_.setPlainText(forty.join('\n'));
  // Draws the same text on pages that differ only in height, so any difference in the result comes
  // from where the page ends.
  const auto render = [&](int height, int* drawn) {
    QImage page(850, height, QImage::Format_RGB32);  // a letter page at 100 dots per inch
    // 3937 dots per metre * 0.0254 rounds to 100 dots per inch, so 850 by 1100 pixels is 8.5 by 11
    // inches.
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    QPainter painter(&page);
    *drawn = mail::DrawMailPage(painter, &box_, item().get(), {});
    return page;
  };
  int drawn = 0, drawnOnTallPage = 0;
  const QImage page = render(1100, &drawn);
  const QImage tall = render(2600, &drawnOnTallPage);
  // The bounds are loose because the row height depends on the fonts installed. Text starts at
  // 300, so the tall page leaves 2300 pixels, enough for 40 rows of up to 57 pixels each.
  EXPECT_GT(drawn, 10);
  EXPECT_LT(drawn, 40);
  EXPECT_EQ(drawnOnTallPage, 40);
  // The lines that fit are the same lines in the same places: nothing squeezed, the rest left
  // out.
  int lowestInk = 0;
  // Finds the last row that is not entirely white. Below it the two pages must differ, because the
  // tall one goes on with more lines.
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.pixel(x, y) != qRgb(255, 255, 255)) lowestInk = y;
    }
  }
  // Both images have the same width and format, so their rows have equal lengths and can be
  // compared byte by byte.
  for (int y = 0; y <= lowestInk; ++y) {
    ASSERT_EQ(
        0, std::memcmp(page.constScanLine(y), tall.constScanLine(y), size_t(page.bytesPerLine())))
        << "row " << y;
  }
  // Above the text start the header is drawn: the picture box holds the sender's picture.
  const int inch = page.logicalDpiY();
  // This is the pixel at x 150, y 95. The picture box covers rows 25 to 99, so the row lies just
  // above its bottom edge.
  EXPECT_EQ(page.pixel(page.logicalDpiX() / 2 + inch, inch - 5), QColor(Qt::darkGreen).rgb())
      << "no picture where the sender's should be";
}

TEST_F(MailPrintTest, PrintsOnePageOnThePdfPrinterOfThePrinterFile) {
  PrinterFileRecord record;
  record.driver = "PDF";
  // The record must be on disk before CreatePrinter runs, since the printer is chosen from that
  // file; the folder is made first because the file may be the first thing in it.
  fs::create_directories(CPrintSettings().GetPath().parent_path());
  ASSERT_TRUE(WritePrinterFileRecord(CPrintSettings().GetPath(), record));
  std::unique_ptr<QPrinter> printer = mail::CreatePrinter("E-Mail");
  ASSERT_TRUE(printer);
  ASSERT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
  box_.setPlainText(QString::fromUtf8("Bonjour Zoé,\n\tà demain !\n<b>x</b>"));
  ASSERT_TRUE(mail::PrintMail(printer.get(), &box_, item().get(), {}));
  const QString reading = printer->outputFileName();
  ASSERT_TRUE(QFile::exists(reading));
  EXPECT_EQ(PageCount(reading), 1);
  QProcess text;
  text.start("pdftotext", {reading, "-"});
  ASSERT_TRUE(text.waitForFinished());
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  // The parts cover both the header and the text. The tags must come out as typed, which shows
  // that the text is not taken as markup.
  for (const char* part : {"de :", "Anna", "Martin", "Bonjour Zoé,", "à demain !", "<b>x</b>"}) {
    EXPECT_TRUE(printed.contains(QString::fromUtf8(part)))
        << part << " in " << printed.toStdString();
  }

  // Without an item the header lists the recipients, here four names for at most three lines. The
  // different file name shows that the second job did not overwrite the first.
  std::unique_ptr<QPrinter> second = mail::CreatePrinter("E-Mail");
  ASSERT_TRUE(second);
  const QStringList four = {"Anna_Martin", "Bruno", QString::fromUtf8("Chloé_Dupont"), "Zoe"};
  ASSERT_TRUE(mail::PrintMail(second.get(), &box_, nullptr, four));
  EXPECT_NE(second->outputFileName(), reading);
  EXPECT_EQ(PageCount(second->outputFileName()), 1);

  const QString shots = QStringLiteral(JV_BUILD_DIR "/screenshots");
  QDir().mkpath(shots);
  QProcess render;
  // With -singlefile pdftoppm adds no page number, so the picture gets exactly the name checked
  // below.
  render.start("pdftoppm", {"-png", "-r", "40", "-singlefile", second->outputFileName(),
                            shots + "/mail-print"});
  ASSERT_TRUE(render.waitForFinished());
  EXPECT_TRUE(QFile::exists(shots + "/mail-print.png"));
}

TEST_F(MailPrintTest, NoPrinterPrintsNothingAndTheWindowWorksOn) {
  // With a default printer on the machine CreatePrinter would return one, and the case without a
  // printer could not be reached.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  EXPECT_FALSE(mail::CreatePrinter("E-Mail"));
  QWidget window;
  // The window starts disabled, so finding it enabled at the end proves that RunPrint enabled it
  // even though nothing was printed.
  window.setEnabled(false);
  bool printed = false;
  mail::RunPrint(&window, &box_, "E-Mail", [&](QPrinter*) { printed = true; });
  EXPECT_FALSE(printed);
  EXPECT_TRUE(window.isEnabled());
}

// The output path lies in a folder that does not exist, so the painter cannot begin and PrintMail
// returns false before drawing.
TEST_F(MailPrintTest, APrinterThatCannotStartPrintsNothing) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(
      QString::fromStdString((root_.base() / "no/such/folder/x.pdf").string()));
  box_.setPlainText("x");
  EXPECT_FALSE(mail::PrintMail(&printer, &box_, item().get(), {}));
}

}  // namespace
}  // namespace jv::test
