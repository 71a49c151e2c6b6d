/*
 * Puts each request of the converter on the screen as a modal dialog or message box, returning
 * once it is closed.
 */
#include "QtConverterDialogs.h"

#include "ConversionDialog.h"
#include "FoundCopyDialog.h"
#include "MaintenanceDialogs.h"
#include "StartupOptionsDialog.h"

namespace jv::maint {

void QtConverterDialogs::ShowStartupOptions(StartupOptions& options) {
  StartupOptionsDialog dialog(options);
  dialog.exec();
}

int QtConverterDialogs::ShowFoundCopy() {
  FoundCopyDialog dialog;
  // A dialog closed without being accepted counts as choice 1.
  return dialog.exec() == QDialog::Accepted ? dialog.Choice() : 1;
}

void QtConverterDialogs::RunConversion(FirstVersionConversion& conversion) {
  ConversionDialog dialog(conversion);
  dialog.exec();
}

void QtConverterDialogs::Tell(const std::string& text) {
  ShowMessage(nullptr, "", text);
}

bool QtConverterDialogs::Ask(const std::string& text) {
  return AskYesNo(nullptr, "", text);
}

}  // namespace jv::maint
