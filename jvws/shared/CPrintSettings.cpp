/*
 * Keeps the chosen printer and its page settings in a small file and applies them to QPrinter
 * objects. The set-up dialog starts from the file and writes it back when accepted; MakePrinter
 * reads it for a print job and, for PDF output, also reserves a file name. Stored numbers are
 * checked or mapped to known values before they reach the printer, so an odd value leaves a
 * default in place.
 */
#include "CPrintSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "DeskStrings.h"
#include "PrinterFile.h"
#include "SettingsFolders.h"
#include "XdgFolders.h"

namespace {

const char* const kCupsDriver = "CUPS";
const char* const kPdfDriver = "PDF";

// Reserves a new file in `folder` named after the job and the time; empty when none could be
// made.
QString newPdfFile(const QString& title) {
  // Falls back to the home folder when the system names no documents folder. A failure to create
  // the folder is not reported here; it shows when the open below fails.
  std::filesystem::path folder = jv::XdgFolders::userFolder(jv::XdgFolders::UserFolder::Documents);
  if (folder.empty()) folder = jv::XdgFolders::home();
  std::error_code error;
  std::filesystem::create_directories(folder, error);

  QString name = title.trimmed();
  // A slash in the title would be taken as a folder, and a leading dot would hide the file: "a/b"
  // becomes "a-b", and ".x" becomes "Joyvale.x".
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("Joyvale"));
  const QString stem =
      name + QLatin1Char(' ') +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH'h'mm ss's'"));
  // Two jobs with one title in the same second share a stem, so the second gets " (2)" before
  // ".pdf", up to " (999)".
  for (int copy = 1; copy < 1000; ++copy) {
    const QString file =
        stem + (copy == 1 ? QString() : QStringLiteral(" (%1)").arg(copy)) + QStringLiteral(".pdf");
    const std::filesystem::path path = folder / file.toStdString();
    // O_EXCL makes the test for an existing file and its creation one step, so two programs cannot
    // both reserve the same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return QString::fromStdString(path.string());
    }
    // Only a taken name is worth another try; a missing folder or denied access would fail for the
    // other numbers too.
    if (errno != EEXIST) break;
  }
  return QString();
}

}  // namespace

CPrintSettings::CPrintSettings()
    : m_path(jv::GetProductFolder() + jv::DeskString(jv::IDS_PROGRAM_FOLDER) + "/" +
             jv::DeskString(jv::IDS_PRINTER_FILE)) {}

bool CPrintSettings::ReadPrinterFile(QPrinter* printer) const {
  const std::optional<jv::PrinterFileRecord> record = jv::ReadPrinterFileRecord(m_path);
  if (!record) return false;
  if (record->driver == kPdfDriver) {
    printer->setOutputFormat(QPrinter::PdfFormat);
  } else {
    const QPrinterInfo named = QPrinterInfo::printerInfo(QString::fromStdString(record->device));
    const QPrinterInfo chosen = named.isNull() ? QPrinterInfo::defaultPrinter() : named;
    // Choosing the native format selects the default printer, so the stored name must be set after
    // it.
    printer->setOutputFormat(QPrinter::NativeFormat);
    if (!chosen.isNull()) printer->setPrinterName(chosen.printerName());
  }
  // A record may hold a printer without settings; the printer then keeps its own page set-up, and
  // the read still succeeds.
  if (record->settings) {
    const jv::PrinterSettings& s = *record->settings;
    const QPageSize size(QPageSize::PageSizeId(s.pageSize));
    if (size.isValid()) printer->setPageSize(size);
    // Values other than Landscape count as portrait, and below, values other than GrayScale count
    // as colour.
    printer->setPageOrientation(s.orientation == QPageLayout::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
    if (s.copies > 0) printer->setCopyCount(s.copies);
    printer->setColorMode(s.colorMode == QPrinter::GrayScale ? QPrinter::GrayScale
                                                             : QPrinter::Color);
    // The range is checked before the cast, so a number outside the enum leaves the duplex mode as
    // it was.
    if (s.duplex >= QPrinter::DuplexNone && s.duplex <= QPrinter::DuplexShortSide) {
      printer->setDuplex(QPrinter::DuplexMode(s.duplex));
    }
    if (s.resolution > 0) printer->setResolution(s.resolution);
  }
  return true;
}

bool CPrintSettings::WritePrinterFile(const QPrinter& printer) const {
  jv::PrinterFileRecord record;
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  record.driver = pdf ? kPdfDriver : kCupsDriver;
  // The device stays unset for PDF, since reading looks at it only when the driver is not PDF.
  if (!pdf) record.device = printer.printerName().toStdString();
  // The values fill the structure by position, so their order must follow its field order.
  record.settings = jv::PrinterSettings{int32_t(printer.pageLayout().pageSize().id()),
                                        int32_t(printer.pageLayout().orientation()),
                                        int32_t(printer.copyCount()),
                                        int32_t(printer.colorMode()),
                                        int32_t(printer.duplex()),
                                        int32_t(printer.resolution())};
  return jv::WritePrinterFileRecord(m_path, record);
}

void CPrintSettings::DoPrintSetup(QWidget* parent) const {
  QPrinter printer;
  // The result is ignored on purpose: without a readable file the dialog opens on the toolkit's
  // default printer.
  ReadPrinterFile(&printer);
  QPrintDialog dialog(&printer, parent);
  // Set-up only: the printer and its page, no page range; the PDF printer is how a home
  // without a printer prints.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  dialog.setWindowTitle(QString::fromStdString(jv::DeskString(jv::IDS_PRINT_SETUP_TITLE)));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!WritePrinterFile(printer)) {
    QMessageBox::warning(parent, QString::fromStdString(jv::DeskString(jv::IDS_PRODUCT_NAME)),
                         QString::fromStdString(jv::DeskString(jv::IDS_PRINTER_FILE_NOT_SAVED)));
  }
}

std::unique_ptr<QPrinter> CPrintSettings::MakePrinter(const QString& title) const {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The file comes first because it decides the output format tested below; a stored resolution
  // also replaces the one HighResolution gave.
  ReadPrinterFile(printer.get());
  printer->setDocName(title);
  if (printer->outputFormat() == QPrinter::PdfFormat) printer->setOutputFileName(newPdfFile(title));
  return printer;
}
