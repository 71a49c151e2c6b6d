// The adults' section's file dialog: the toolkit's own file dialog with a title set by the
// caller, an "&OK" button and a Help button that opens the program's help at the dialog's
// help context.
#pragma once

#include <QFileDialog>
#include <QString>
#include <cstdint>

#include "DialogResults.h"
#include "JvwsSharedExport.h"

// The file dialog flags that mean something here; the others are accepted and dropped.
constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
constexpr uint32_t OFN_ALLOWMULTISELECT = 0x00000200;
constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;

class JVWSSHARED_EXPORT CMyOpenDialog : public QFileDialog {
 public:
  // `filters` in the toolkit's form: "Description (*.a *.b)", one a line of the type box.
  CMyOpenDialog(bool open, const QString& defaultExtension, const QString& fileName, uint32_t flags,
                const QStringList& filters, QWidget* parent, int helpContext);

  void SetTitle(const QString& title) { m_title = title; }
  // IDOK (1) with a file chosen, else IDCANCEL.
  int DoModal();
  QString GetPathName() const;
  bool HelpShown() const { return m_helpShown; }

  void done(int result) override;

 private:
  void OnHelp();

  QString m_title;
  int m_helpContext;
  bool m_helpShown = false;
};
