// The setup wizard's last page: Finish writes everything the pages collected.
#pragma once

#include "CPrefsBasePage.h"

class CSetupWizardFinish : public CPrefsBasePage {
  Q_OBJECT
 public:
  explicit CSetupWizardFinish(QWidget* parent = nullptr);

  bool ShowsHelp() const override { return false; }
};
