// "Instructions pour ajouter une application": shown before programs are added, it offers the
// step-by-step help ("Aide", which then goes on as "Continuer" does) or goes straight on
// ("Continuer"), and can be asked not to show again. Escape and the close box cancel it.
#pragma once

#include "CAdultDialog.h"

class QCheckBox;
class QPushButton;

class CAddAppInstructDlg : public CAdultDialog {
 public:
  explicit CAddAppInstructDlg(QWidget* parent);

  // Whether the adults asked not to see it again (read when "Continuer" ended it).
  bool DontShowAgain() const { return m_dontShowAgain; }
  // "Aide": the help, then on without reading the check box.
  void OnHelp();

  QPushButton* HelpButton() const { return m_help; }
  QPushButton* ContinueButton() const { return m_continue; }
  QCheckBox* DontShowBox() const { return m_dontShow; }

  void accept() override;

 private:
  QPushButton* m_help;
  QPushButton* m_continue;
  QCheckBox* m_dontShow;
  bool m_dontShowAgain = false;
};
