// The password a child chooses when none is stored yet (dialog 139): a field that shows what
// is typed, OK and Cancel. IDOK with the text entered, which the caller stores.
#pragma once

#include <QString>

#include "KidPasswordDialog.h"

class CKidPassNewDlg : public KidPasswordDialog {
 public:
  static constexpr int kFieldId = 1023;

  CKidPassNewDlg(QWidget* parent, const LOGFONTA& deskFont);

  void OnOK() override;

  // The text entered, at most 15 characters.
  const QString& GetPassword() const { return m_password; }
  QLineEdit* GetField() const { return m_field; }

 protected:
  void MakeControls() override;

 private:
  QLineEdit* m_field = nullptr;
  QString m_password;
};
