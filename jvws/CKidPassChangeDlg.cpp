#include "CKidPassChangeDlg.h"

#include <QLineEdit>

#include "CKid.h"
#include "StoredPassword.h"

CKidPassChangeDlg::CKidPassChangeDlg(QWidget* parent, const LOGFONTA& deskFont)
    : KidPasswordDialog(parent, deskFont, 1660, 1676, QPoint(178, 41)) {}

void CKidPassChangeDlg::MakeControls() {
  m_old = MakeField(kOldFieldId, QPoint(187, 89), kCheckLength, true);
  m_new = MakeField(kNewFieldId, QPoint(187, 181), kNewPasswordLength, true);
  m_old->setFocus();
}

void CKidPassChangeDlg::OnOK() {
  CKid* kid = GetKid();
  if (!kid) return;
  const QByteArray old = m_old->text().toUtf8();
  if (!jv::CheckStoredPassword(old.constData(), kid->m_password.c_str())) {
    ShowError(m_old);
    return;
  }
  kid->m_password = jv::MakeStoredPassword(m_new->text().toUtf8().constData());
  kid->Save();
  done(IDOK);
}
