/*
 * Takes a new adults' password with its confirmation and has its stored form written, for both the
 * preferences and the wizard. Typing sets m_edited, and SavePassword does nothing without that
 * flag; otherwise it checks the confirmation, stores, and only then clears the flag. OnApply and
 * SaveFromWizard share this path and differ only in the success message.
 */
#include "CPrefsPasswordPage.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DeskStrings.h"
#include "SetAdultPassword.h"
#include "SetupMessage.h"

namespace {

QLineEdit* PasswordField(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(CPrefsPasswordPage::kMaxLength);
  return edit;
}

}  // namespace

CPrefsPasswordPage::CPrefsPasswordPage(bool inWizard, QWidget* parent)
    : CPrefsBasePage(inWizard ? kWizardHelpContext : kHelpContext, parent) {
  if (inWizard) setTitle(QStringLiteral("Mot de passe adultes"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  m_password = PasswordField(this);
  m_confirm = PasswordField(this);
  // The confirmation opens with the first change to the password field.
  m_confirm->setEnabled(false);
  auto* passwordLabel = new QLabel(QStringLiteral("&Mot de passe :"), this);
  passwordLabel->setBuddy(m_password);
  fields->addRow(passwordLabel, m_password);
  fields->addRow(QStringLiteral("Confirmer :"), m_confirm);
  layout->addLayout(fields);
  AddText(layout,
          QStringLiteral("Pour plus de sécurité, créez un mot de passe pour accéder à la section "
                         "Adultes. Pensez à le noter en lieu sûr."));
  layout->addStretch(1);

  // Deleting everything again still counts as an edit, so an emptied field is saved as an empty
  // password, not taken as "unchanged".
  connect(m_password, &QLineEdit::textChanged, this, [this] {
    m_edited = true;
    m_confirm->setEnabled(true);
    SetModified();
  });
}

bool CPrefsPasswordPage::ValidatePassword() {
  return CheckConfirmation(m_password, m_confirm);
}

bool CPrefsPasswordPage::validatePage() {
  return ValidatePassword();
}

bool CPrefsPasswordPage::OnApply() {
  return SavePassword(true);
}

bool CPrefsPasswordPage::SaveFromWizard() {
  return SavePassword(false);
}

bool CPrefsPasswordPage::SavePassword(bool tell) {
  // The fields never show the stored password. An untouched page therefore has to succeed without
  // writing, or its blank field would replace the password in force.
  if (!m_edited) return true;
  if (!ValidatePassword()) return false;
  // A password that could not be hashed or written is reported, never taken as saved.
  if (jv::StoreAdultPassword(m_password->text().toStdString()) != jv::AdultPasswordStore::kStored) {
    jv::adults::ShowSetupText(this, "Le mot de passe adultes n'a pas pu être enregistré.",
                              QMessageBox::Critical);
    return false;
  }
  // Cleared only after a successful store: after a failure the page stays edited and the next save
  // tries again.
  m_edited = false;
  ClearModified();
  if (tell) Tell(jv::IDS_PASSWORD_CHANGED, QMessageBox::Information);
  return true;
}
