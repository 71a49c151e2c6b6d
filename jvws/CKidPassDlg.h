// The password a child types before the desk opens (dialog 114): a hidden field, OK, Cancel
// and New Password, which lets the child change it. IDOK when the password was right or was
// changed; a wrong one shows the error picture and the child tries again.
#pragma once

#include "KidPasswordDialog.h"

class CKidPassDlg : public KidPasswordDialog {
 public:
  static constexpr int kFieldId = 1023;
  static constexpr int kNewPasswordId = 1672;

  CKidPassDlg(QWidget* parent, const LOGFONTA& deskFont);

  void OnOK() override;
  // New Password: the change dialog for the same child; its OK ends this one with IDOK.
  void OnNewPassword();

  QLineEdit* GetField() const { return m_field; }
  CImageButton* GetNewPasswordButton() const { return m_newPassword; }

 protected:
  void MakeControls() override;

 private:
  QLineEdit* m_field = nullptr;
  CImageButton* m_newPassword = nullptr;
};
