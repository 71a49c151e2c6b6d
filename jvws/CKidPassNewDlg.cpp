/*
 * Copies the typed text aside on OK and ends with IDOK; nothing is checked, so it may be empty.
 */
#include "CKidPassNewDlg.h"

#include <QLineEdit>

CKidPassNewDlg::CKidPassNewDlg(QWidget* parent, const LOGFONTA& deskFont)
    : KidPasswordDialog(parent, deskFont, 1662) {}

void CKidPassNewDlg::MakeControls() {
  m_field = MakeField(kFieldId, QPoint(187, 89), kNewPasswordLength, false);
  m_field->setFocus();
}

void CKidPassNewDlg::OnOK() {
  m_password = m_field->text();
  done(IDOK);
}
