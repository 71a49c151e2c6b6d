// A child's change of password (dialog 323): the old password and the new one, both hidden.
// IDOK once the old one was right and the new one is stored in the child's kid.ini; a wrong
// old one shows the error picture and the child tries again. An empty new password removes
// the password, so that the next opening of the desk asks for a new one.
#pragma once

#include "KidPasswordDialog.h"

class CKidPassChangeDlg : public KidPasswordDialog {
 public:
  static constexpr int kOldFieldId = 1024;
  static constexpr int kNewFieldId = 1192;

  CKidPassChangeDlg(QWidget* parent, const LOGFONTA& deskFont);

  void OnOK() override;

  QLineEdit* GetOldField() const { return m_old; }
  QLineEdit* GetNewField() const { return m_new; }

 protected:
  void MakeControls() override;

 private:
  QLineEdit* m_old = nullptr;
  QLineEdit* m_new = nullptr;
};
