// The adults' password page, in the preferences and in the setup wizard: the password and its
// confirmation, at most 16 characters each. Only the stored form of the password is written
// (a salted hash, as the adults' gate checks it); an empty password removes the gate.
// Nothing is written until the password field was edited.
#pragma once

#include "AdultPassCheck.h"
#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class QLineEdit;

class CPrefsPasswordPage : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kPrefsPasswordHelpContext;
  static constexpr int kWizardHelpContext = jv::kWizardPasswordHelpContext;
  // As many characters as the adults' gate takes.
  static constexpr int kMaxLength = AdultPassCheck::kMaxTyped;

  // `inWizard`: the wizard's form of the page.
  explicit CPrefsPasswordPage(bool inWizard = false, QWidget* parent = nullptr);

  // Equal confirmation (letter case aside), then the stored form written and the success
  // message; false (a message, nothing written) when the confirmation fails.
  bool OnApply() override;
  // The wizard's Finish: the same without the success message.
  bool SaveFromWizard();
  // The wizard's Next: stays while the confirmation fails.
  bool validatePage() override;
  // Messages 59291 (confirmation empty, focus on it) or 59292 when the two differ.
  bool ValidatePassword();

  QLineEdit* PasswordEdit() const { return m_password; }
  QLineEdit* ConfirmEdit() const { return m_confirm; }

 private:
  bool SavePassword(bool tell);

  bool m_edited = false;
  QLineEdit* m_password = nullptr;
  QLineEdit* m_confirm = nullptr;
};
