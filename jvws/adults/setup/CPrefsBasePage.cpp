/*
 * Gives the pages their one-time set-up, modified state, messages and password comparison, leaving
 * the content to the derived classes' overrides.
 */
#include "CPrefsBasePage.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "DeskStrings.h"
#include "SetupMessage.h"

CPrefsBasePage::CPrefsBasePage(int helpContext, QWidget* parent)
    : QWizardPage(parent), m_helpContext(helpContext) {}

void CPrefsBasePage::SetUp() {
  if (m_setUp) return;
  OnInitPage();
  // Set after OnInitPage, so IsSetUp is still false while a page initialises.
  m_setUp = true;
}

void CPrefsBasePage::SetModified() {
  // Set before the signal, so a connected slot already sees IsModified as true.
  m_modified = true;
  emit modified();
}

void CPrefsBasePage::Tell(uint32_t id, QMessageBox::Icon icon, const std::string& argument) {
  jv::adults::ShowSetupMessage(this, id, icon, argument);
}

bool CPrefsBasePage::CheckConfirmation(const QLineEdit* password, QLineEdit* confirm) {
  if (password->text().compare(confirm->text(), Qt::CaseInsensitive) == 0) return true;
  // Only an empty confirmation takes the focus; a differing one leaves it where it was.
  if (confirm->text().isEmpty()) {
    confirm->setFocus();
    Tell(jv::IDS_CONFIRM_PASSWORD, QMessageBox::Warning);
  } else {
    Tell(jv::IDS_PASSWORDS_DIFFER, QMessageBox::Warning);
  }
  return false;
}

void CPrefsBasePage::AddText(QBoxLayout* layout, const QString& text) {
  auto* label = new QLabel(text, this);
  label->setWordWrap(true);
  layout->addWidget(label);
}
