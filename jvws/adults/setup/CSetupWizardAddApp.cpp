/*
 * Shows the programs found in a list that is created and filled only when OnInitPage runs. Leaving
 * the page either way marks the checks, and Apply adds them; while the list is null, both do
 * nothing.
 */
#include "CSetupWizardAddApp.h"

#include <QVBoxLayout>

#include "CAddAppAutoCheckListBox.h"
#include "WaitCursor.h"

CSetupWizardAddApp::CSetupWizardAddApp(jv::CJoyvaleApp& app, QWidget* parent)
    : CPrefsBasePage(kHelpContext, parent), m_app(app) {
  setTitle(QStringLiteral("Applications trouvées"));
  m_layout = new QVBoxLayout(this);
  AddText(m_layout,
          QStringLiteral("Cochez les applications que vos enfants pourront utiliser sur leur "
                         "bureau :"));
}

void CSetupWizardAddApp::OnInitPage() {
  // The search runs here, under its own progress window.
  m_list = new CAddAppAutoCheckListBox(m_app, this);
  m_layout->addWidget(m_list, 1);
  m_list->FillBox();
}

void CSetupWizardAddApp::MarkChecked() {
  if (!m_list) return;
  const WaitCursor wait;
  m_list->MarkCheckedItems();
}

bool CSetupWizardAddApp::validatePage() {
  MarkChecked();
  return true;
}

// QWizardPage's own version, which resets registered fields, is not called.
void CSetupWizardAddApp::cleanupPage() {
  MarkChecked();
}

void CSetupWizardAddApp::Apply() {
  if (!m_list || !m_list->CheckProgramLimit(this)) return;
  m_list->AddCheckedItems();
}
