// The printer the desk and its accessories print on: chosen once by the adults in the print
// set-up dialog, kept in Printer.inf in the program folder (PrinterFile.h) and handed to
// every print job as a QPrinter. A home without a printer prints to PDF files in the user's
// documents folder.
#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "JvwsSharedExport.h"

class QPrinter;
class QWidget;

class JVWSSHARED_EXPORT CPrintSettings {
 public:
  // <product folder>JVC/Printer.inf.
  CPrintSettings();

  const std::filesystem::path& GetPath() const { return m_path; }

  // Sets the printer to the stored choice: the PDF printer, or the named CUPS printer (the
  // default printer when that name is no longer known), then the stored page settings.
  // False, leaving the printer alone, when there is no file or it is short.
  bool ReadPrinterFile(QPrinter* printer) const;
  // Stores the printer's choice; false (errno set) when the file could not be replaced, in
  // which case the previous choice is kept whole.
  bool WritePrinterFile(const QPrinter& printer) const;

  // The print set-up dialog on the stored choice; OK stores the new one, and a choice that
  // could not be stored is reported to the adult.
  void DoPrintSetup(QWidget* parent = nullptr) const;

  // A printer for the job `title`, set from the file. When it prints to PDF its file is
  // "<documents folder>/<title> <date time>.pdf", a new file, never one that exists.
  std::unique_ptr<QPrinter> MakePrinter(const QString& title) const;

 private:
  std::filesystem::path m_path;
};
