/*
 * Builds a file dialog from Windows-style flags and runs it modally. The constructor sets mode,
 * filters, start file and labels; DoModal adds the title, places the window and turns the result
 * into IDOK or IDCANCEL, after which GetPathName gives the choice. Help opened from the dialog is
 * closed with it.
 */
#include "CMyOpenDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "ProgramHelp.h"

CMyOpenDialog::CMyOpenDialog(bool open, const QString& defaultExtension, const QString& fileName,
                             uint32_t flags, const QStringList& filters, QWidget* parent,
                             int helpContext)
    : QFileDialog(parent), m_helpContext(helpContext) {
  // The label texts and the search for the button box below need the toolkit's own widgets, which
  // a native dialog would not have.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (open) {
    // Multiple selection is tested first and wins when both flags are set; ExistingFiles also asks
    // for files that exist.
    setFileMode((flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                : (flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                               : QFileDialog::AnyFile);
  } else {
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
  }
  if (!defaultExtension.isEmpty()) setDefaultSuffix(defaultExtension);
  if (!filters.isEmpty()) setNameFilters(filters);
  if (!fileName.isEmpty()) {
    const QFileInfo file(fileName);
    // A bare or relative name leaves the dialog in its default folder, and only its last part is
    // selected.
    if (file.isAbsolute()) setDirectory(file.absolutePath());
    selectFile(file.fileName());
  }
  setLabelText(QFileDialog::Accept, QStringLiteral("&OK"));
  setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
  setLabelText(QFileDialog::LookIn, QStringLiteral("Regarder dans :"));
  setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
  setLabelText(QFileDialog::FileType, QStringLiteral("Type de fichier :"));

  if (auto* buttons = findChild<QDialogButtonBox*>()) {
    QPushButton* help = buttons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
  }
}

int CMyOpenDialog::DoModal() {
  if (!m_title.isEmpty()) setWindowTitle(m_title);
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect area = owner ? owner->frameGeometry() : QGuiApplication::primaryScreen()->geometry();
  // Centres over the parent's window, or the primary screen without a parent: an area centred at
  // 500, 400 and a dialog centre of 300, 200 give a corner at 200, 200.
  move(area.center() - rect().center());
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QString CMyOpenDialog::GetPathName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void CMyOpenDialog::OnHelp() {
  m_helpShown = true;
  jv::ShowProgramHelp(m_helpContext);
}

// Both accepting and cancelling end here, so the help window is closed on either way out.
void CMyOpenDialog::done(int result) {
  if (m_helpShown) jv::QuitProgramHelp();
  QFileDialog::done(result);
}
