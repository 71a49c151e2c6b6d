// The setup wizard's page before the programs: how the list of programs found works.
#pragma once

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class CSetupWizardAddInst : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kWizardProgramsHelpContext;

  explicit CSetupWizardAddInst(QWidget* parent = nullptr);

  bool ShowsHelp() const override { return false; }
};
