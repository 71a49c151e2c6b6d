/*
 * Runs a modal file dialog that starts in the program browse folder and offers the name filters
 * for the given kind, then hands back the one path chosen.
 */
#include "BrowseForProgramFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>
#include <optional>

#include "ProgramFileFilter.h"

namespace jv {

bool BrowseForProgramFile(const std::string& title, std::string* out, int kind) {
  const std::optional<std::string> folder = ProgramBrowseFolder();
  // Without a folder to start in, no dialog is shown and the caller sees the same false as for a
  // cancel.
  if (!folder) return false;
  QStringList filters;
  for (const std::string& filter : ProgramFileFilters(kind)) {
    filters << QString::fromStdString(filter);
  }
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title),
                     QString::fromStdString(*folder));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Shortcuts are chosen as files, not as what they point to.
  dialog.setOption(QFileDialog::DontResolveSymlinks);
  dialog.setNameFilters(filters);
  // Cancelling leaves the caller's text untouched, since it is written just before the true
  // return.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return false;
  *out = path.toStdString();
  return true;
}

}  // namespace jv
