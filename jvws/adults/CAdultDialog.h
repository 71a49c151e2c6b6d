// The base of the adults' section's dialogs: its help (the "Aide" button and F1) opens the
// program's help at the dialog's help context, or the contents when it has none.
#pragma once

#include <QDialog>

class QDialogButtonBox;

class CAdultDialog : public QDialog {
 public:
  // `helpContext` 0: the help's contents.
  CAdultDialog(QWidget* parent, int helpContext);

  int HelpContext() const { return helpContext_; }
  void ShowHelp();
  // The buttons "OK" (the default, accepts), "Annuler" (rejects) and "&Aide" (the help).
  QDialogButtonBox* MakeOkCancelHelpButtons();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const int helpContext_;
};
