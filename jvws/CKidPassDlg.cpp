/*
 * Ends with IDOK either when the typed text matches the stored password or when the nested change
 * dialog ends with IDOK; a mismatch or a cancelled change leaves this dialog open.
 */
#include "CKidPassDlg.h"

#include <QLineEdit>

#include "CImageButton.h"
#include "CKid.h"
#include "CKidPassChangeDlg.h"
#include "StoredPassword.h"

CKidPassDlg::CKidPassDlg(QWidget* parent, const LOGFONTA& deskFont)
    : KidPasswordDialog(parent, deskFont, 1661, 1677, QPoint(171, 127)) {}

void CKidPassDlg::MakeControls() {
  m_field = MakeField(kFieldId, QPoint(187, 89), kCheckLength, true);
  m_newPassword = MakeButton(kNewPasswordId, QStringLiteral("New Password"), QPoint(193, 169),
                             {1672, 1673, 1674});
  connect(m_newPassword, &QAbstractButton::clicked, this, [this] { OnNewPassword(); });
  m_field->setFocus();
}

void CKidPassDlg::OnOK() {
  if (!GetKid()) return;
  const QByteArray typed = m_field->text().toUtf8();
  if (jv::CheckStoredPassword(typed.constData(), GetKid()->m_password.c_str())) {
    done(IDOK);
  } else {
    ShowError(m_field);
  }
}

void CKidPassDlg::OnNewPassword() {
  CKidPassChangeDlg change(nullptr, GetDeskFont());
  // The kid must be set before DoModal: without one, the change dialog's OnOK returns at once.
  change.SetKid(GetKid());
  change.SetScale(GetScale());
  if (change.DoModal() == IDOK) done(IDOK);
}
