// The setup wizard's first page: what the wizard does, and the check that stops it from
// opening with the adults' section, written the moment it is clicked.
#pragma once

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class QCheckBox;

class CSetupWizardIntro : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kWizardIntroHelpContext;

  explicit CSetupWizardIntro(QWidget* parent = nullptr);

  QCheckBox* DontShowAgainCheck() const { return m_dontShowAgain; }

 private:
  QCheckBox* m_dontShowAgain = nullptr;
};
