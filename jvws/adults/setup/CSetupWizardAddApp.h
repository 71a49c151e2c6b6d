// The setup wizard's programs page: the programs found in the Start menus, searched when the
// page is first shown, for the parent to check. Leaving the page marks the checked ones;
// Finish adds them, unless the desks would then hold more than 300 programs.
#pragma once

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class CAddAppAutoCheckListBox;
class QVBoxLayout;

namespace jv {
class CJoyvaleApp;
}

class CSetupWizardAddApp : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kWizardProgramsHelpContext;

  explicit CSetupWizardAddApp(jv::CJoyvaleApp& app, QWidget* parent = nullptr);

  // Next and Back: the checked programs marked for adding.
  bool validatePage() override;
  void cleanupPage() override;
  // Finish: the marked programs added, or message 59243 and none when there are too many.
  void Apply();

  // Null until the page was first shown.
  CAddAppAutoCheckListBox* CheckList() const { return m_list; }

 protected:
  void OnInitPage() override;

 private:
  void MarkChecked();

  jv::CJoyvaleApp& m_app;
  QVBoxLayout* m_layout = nullptr;
  CAddAppAutoCheckListBox* m_list = nullptr;
};
