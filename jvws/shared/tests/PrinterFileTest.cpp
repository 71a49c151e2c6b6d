// Printer.inf: its 229-byte layout, the printer choice kept through a QPrinter, a write that
// fails keeping the old choice, and a test page printed to a PDF file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <filesystem>

#include "CPrintSettings.h"
#include "PrinterFile.h"
#include "TestRoot.h"

namespace {

using jv::test::ReadFile;
using jv::test::WriteFile;

// The 229 bytes are 156 of settings, 9 of driver, 32 of device and 32 of port, so the names start
// at offsets 156, 165 and 197. A name field always ends in a NUL, which leaves room for 8, 31 and
// 31 bytes of text.
TEST(PrinterFileLayoutTest, NamesFillTheirFields) {
  jv::PrinterFileRecord record;
  record.driver = "ABCDEFGH";
  record.device = std::string(40, 'd');
  record.port = "\xC3\xA9" + std::string(30, 'p');  // é then 30 bytes: the é is kept whole
  const std::string bytes = jv::EncodePrinterFile(record);
  ASSERT_EQ(bytes.size(), 229u);
  EXPECT_EQ(bytes.substr(0, 156), std::string(156, '\0'));  // no settings: zeros
  EXPECT_EQ(bytes.substr(156, 9), std::string("ABCDEFGH") + '\0');
  EXPECT_EQ(bytes.substr(165, 32), std::string(31, 'd') + '\0');
  // The port is 2 + 30 = 32 bytes long, one too many: the last p goes, and é, 29 p and the NUL
  // fill the field.
  EXPECT_EQ(bytes.substr(197, 32), "\xC3\xA9" + std::string(29, 'p') + '\0');

  // A name that is too long is cut when it is encoded and is not an error. Decoding gives back the
  // cut text, without the NUL.
  record.driver = "ABCDEFGHIJ";
  const auto cut = jv::DecodePrinterFile(jv::EncodePrinterFile(record));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->driver, "ABCDEFGH");
  EXPECT_EQ(cut->device, std::string(31, 'd'));
  EXPECT_FALSE(cut->settings);

  // A name cut inside a character loses the whole character.
  record.device = std::string(30, 'd') + "\xC3\xA9";
  // The name is 30 + 2 = 32 bytes. A plain cut at 31 would keep the first byte of é alone, which
  // is not valid UTF-8, so the cut moves back to 30.
  EXPECT_EQ(jv::DecodePrinterFile(jv::EncodePrinterFile(record))->device, std::string(30, 'd'));
}

TEST(PrinterFileLayoutTest, ShortFilesAreRefusedWhole) {
  jv::PrinterFileRecord record;
  record.driver = "PDF";
  const std::string bytes = jv::EncodePrinterFile(record);
  // One missing byte, here the last of the port field, is enough to lose the whole record; bytes
  // past the 229th are ignored.
  EXPECT_FALSE(jv::DecodePrinterFile(bytes.substr(0, 228)));
  EXPECT_FALSE(jv::DecodePrinterFile(""));
  EXPECT_TRUE(jv::DecodePrinterFile(bytes + "more"));
  // The earlier edition's device block (a device name first) reads as no settings.
  std::string earlier = bytes;
  // Eleven bytes are replaced by eleven, so the names keep their offsets and the driver can still
  // be read although the settings block means nothing.
  earlier.replace(0, 11, "HP LaserJet");
  const auto read = jv::DecodePrinterFile(earlier);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->settings);
  EXPECT_EQ(read->driver, "PDF");
}

class PrintSettingsTest : public ::testing::Test {
 protected:
  // The JVC folder has to exist before a choice is stored, since a write without it fails. The
  // documents folder is written relative to $HOME, so HOME must point into the test's own folder
  // too.
  void SetUp() override {
    std::filesystem::create_directories(root_.root() / "JVC");
    home_ = root_.base() / "home";
    std::filesystem::create_directories(home_);
    root_.set("HOME", home_.string());
    WriteFile(root_.base() / "config" / "user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
  }

  jv::test::TestRoot root_;
  std::filesystem::path home_;
};

TEST_F(PrintSettingsTest, TheChoiceComesBackThroughAPrinter) {
  CPrintSettings settings;
  EXPECT_EQ(settings.GetPath(), root_.root() / "JVC" / "Printer.inf");
  // Landscape, A5 and three copies are not what a new QPrinter starts with, so finding them again
  // in a fresh printer shows that they came from the file.
  QPrinter chosen(QPrinter::HighResolution);
  chosen.setOutputFormat(QPrinter::PdfFormat);
  chosen.setPageSize(QPageSize(QPageSize::A5));
  chosen.setPageOrientation(QPageLayout::Landscape);
  chosen.setCopyCount(3);
  chosen.setColorMode(QPrinter::GrayScale);
  chosen.setResolution(300);
  ASSERT_TRUE(settings.WritePrinterFile(chosen));
  const std::string bytes = ReadFile(settings.GetPath());
  ASSERT_EQ(bytes.size(), 229u);
  // Output to a PDF file is recorded as the driver name PDF. Comparing four bytes includes the NUL
  // that ends the name.
  EXPECT_EQ(bytes.substr(156, 4), std::string("PDF") + '\0');

  for (int read = 0; read < 2; ++read) {  // each read gives the whole choice again
    // A new printer for each turn, so that nothing set by the first read can pass for the result
    // of the second.
    QPrinter printer;
    ASSERT_TRUE(settings.ReadPrinterFile(&printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(printer.resolution(), 300);
  }

  // A file of 228 bytes is refused and the printer left as it was.
  WriteFile(settings.GetPath(), bytes.substr(0, 228));
  QPrinter untouched;
  // The size a new printer starts with depends on the machine, so it is noted before the read
  // instead of being assumed.
  const QPageSize before = untouched.pageLayout().pageSize();
  EXPECT_FALSE(settings.ReadPrinterFile(&untouched));
  EXPECT_EQ(untouched.pageLayout().pageSize(), before);
}

TEST_F(PrintSettingsTest, APrinterNoLongerKnownFallsBackToTheDefault) {
  jv::PrinterFileRecord record;
  record.driver = "CUPS";
  record.device = "Imprimante partie depuis longtemps";
  ASSERT_TRUE(jv::WritePrinterFileRecord(CPrintSettings().GetPath(), record));
  QPrinter printer;
  // A printer that is gone does not make the read fail: the call still answers true and leaves a
  // usable printer.
  ASSERT_TRUE(CPrintSettings().ReadPrinterFile(&printer));
  // The name has 34 letters and the file keeps 31 of them, so the cut name is the one to compare
  // with.
  EXPECT_NE(printer.printerName().toStdString(), record.device.substr(0, 31));
}

TEST_F(PrintSettingsTest, AFailedWriteKeepsTheOldChoice) {
  CPrintSettings settings;
  QPrinter pdf;
  pdf.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_TRUE(settings.WritePrinterFile(pdf));
  const std::string old = ReadFile(settings.GetPath());
  // These rights replace the whole mode, so nobody keeps the write right on the folder. Creating,
  // renaming or removing a file needs that right; changing an existing file in place does not,
  // which is why the old contents are compared as well.
  std::filesystem::permissions(root_.root() / "JVC", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec |
                                                         std::filesystem::perms::others_read |
                                                         std::filesystem::perms::others_exec);
  jv::PrinterFileRecord record;
  record.driver = "CUPS";
  record.device = "Nouvelle";
  // The superuser writes anywhere: the write is then tried by a child without that right.
  bool written = true;
  if (::geteuid() == 0) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: once the superuser's user id is given up, the group can no longer be
      // changed. The exit code tells the cases apart: 2 when the rights could not be dropped, 1
      // when the write failed, 0 when it succeeded. Leaving through _exit keeps the child from
      // running the parent's exit handlers and destructors.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      ::_exit(jv::WritePrinterFileRecord(settings.GetPath(), record) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2);
    written = WEXITSTATUS(status) == 0;
  } else {
    written = jv::WritePrinterFileRecord(settings.GetPath(), record);
  }
  // The write right comes back before the checks, because the folder's contents cannot be removed
  // without it.
  std::filesystem::permissions(root_.root() / "JVC", std::filesystem::perms::owner_all);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(settings.GetPath()), old);
  for (const auto& entry : std::filesystem::directory_iterator(root_.root() / "JVC")) {
    EXPECT_EQ(entry.path().filename(), "Printer.inf");  // no temporary left behind
  }
}

// Runs the set-up dialog, accepting it, and returns the text of any message shown after it.
QString runPrintSetup(const CPrintSettings& settings) {
  QString message;
  QObject scope;  // ends the polling when the set-up returns
  // DoPrintSetup blocks in its modal windows, so they are answered from timer events, one look
  // every 10 ms. After accepting the print dialog the polling goes on, since a message box may
  // follow; a message box ends it. When none comes, a shot is still pending at the return, and
  // destroying its context object cancels it before it can reach these locals.
  std::function<void()> answer = [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
      dialog->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      message = box->text();
      box->accept();
      return;
    }
    QTimer::singleShot(10, &scope, answer);
  };
  QTimer::singleShot(10, &scope, answer);
  settings.DoPrintSetup();
  return message;
}

TEST_F(PrintSettingsTest, SetUpStoresTheChoiceOrSaysItCouldNot) {
  CPrintSettings settings;
  // An empty text means that no message box appeared.
  EXPECT_EQ(runPrintSetup(settings), QString());
  EXPECT_EQ(ReadFile(settings.GetPath()).size(), 229u);

  // The program folder is gone: nothing is written, and the adult is told.
  std::filesystem::remove_all(root_.root() / "JVC");
  const QString message = runPrintSetup(settings);
  EXPECT_TRUE(message.startsWith("Le choix de l'imprimante n'a pas pu")) << message.toStdString();
  EXPECT_FALSE(std::filesystem::exists(settings.GetPath()));
}

TEST_F(PrintSettingsTest, ATestPageGoesToANewPdfInTheDocumentsFolder) {
  CPrintSettings settings;
  QPrinter pdf;
  pdf.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_TRUE(settings.WritePrinterFile(pdf));

  std::vector<std::string> files;
  for (int page = 0; page < 2; ++page) {  // the same title twice: two files
    const std::unique_ptr<QPrinter> printer = settings.MakePrinter(QStringLiteral("Page d'essai"));
    ASSERT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    const std::filesystem::path file = printer->outputFileName().toStdString();
    EXPECT_EQ(file.parent_path(), home_ / "Mes documents");
    EXPECT_TRUE(file.filename().string().starts_with("Page d'essai "));
    EXPECT_EQ(file.extension(), ".pdf");
    QPainter painter;
    ASSERT_TRUE(painter.begin(printer.get()));
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 24));
    painter.drawText(QPointF(100, 200), QStringLiteral("Bonjour les enfants"));
    // Ending the painter completes the PDF. It has to happen before the file is read below and
    // while the printer still exists.
    painter.end();
    files.push_back(file.string());
  }
  ASSERT_NE(files[0], files[1]);
  for (const std::string& file : files) {
    EXPECT_EQ(ReadFile(file).substr(0, 4), "%PDF");
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(file), QStringLiteral("-")});
    // The dash sends the text to standard output. The wait also fails when the program could not
    // be started, which is the case the message names.
    ASSERT_TRUE(text.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
    EXPECT_TRUE(text.readAllStandardOutput().contains("Bonjour les enfants"));
  }
}

}  // namespace
