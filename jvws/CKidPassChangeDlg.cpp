/*
 * Checks the old password against the child's stored one, then turns the new one into its stored
 * form and saves it with the child; a step that fails leaves the dialog open and the earlier
 * password in force.
 */
#include "CKidPassChangeDlg.h"

#include <QLineEdit>
#include <optional>
#include <string>
#include <utility>

#include "CKid.h"
#include "MessageReport.h"
#include "StoredPassword.h"

namespace {

constexpr const char* kNotSaved =
    "Le nouveau mot de passe n'a pas pu être enregistré : l'ancien reste valable.";

}  // namespace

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
  // The old password stays until the new one is stored; a failure is told, the dialog stays.
  const std::optional<std::string> stored =
      jv::StoredFormOfNewPassword(m_new->text().toStdString());
  if (!stored) {
    jv::ReportMessage(jv::kPasswordNotHashed);
    return;
  }
  // Save writes the child as it stands, so the member changes first; the earlier value is kept
  // aside and put back when saving fails.
  const std::string previous = std::exchange(kid->m_password, *stored);
  if (!kid->Save()) {
    kid->m_password = previous;
    jv::ReportMessage(kNotSaved);
    return;
  }
  done(IDOK);
}
