/*
 * Asks from which point of view a site is to be visited and keeps the answer in the general
 * settings. The constructor starts from the stored view, accept() writes both settings, and the
 * two static readers let a caller learn them without opening the dialog.
 */
#include "CVisitSiteDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "AdultText.h"
#include "DeskStrings.h"
#include "GeneralSettings.h"

CVisitSiteDlg::CVisitSiteDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(AdultText(jv::IDS_VISIT_SITE));
  auto* layout = new QVBoxLayout(this);
  auto* views = new QGroupBox(QStringLiteral("Visiter le site"), this);
  auto* viewsLayout = new QVBoxLayout(views);
  child_ = new QRadioButton(QStringLiteral("Point de vue Enfants"), views);
  unrestricted_ = new QRadioButton(QStringLiteral("Point de vue sans restriction"), views);
  viewsLayout->addWidget(child_);
  viewsLayout->addWidget(unrestricted_);
  layout->addWidget(views);
  dontAsk_ = new QCheckBox(QStringLiteral("Ne plus afficher cette boîte de dialogue. Le point de "
                                          "vue sélectionné sera utilisé."),
                           this);
  layout->addWidget(dontAsk_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CVisitSiteDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVisitSiteDlg::reject);
  (KidsEyeViewSetting() ? child_ : unrestricted_)->setChecked(true);
}

CVisitSiteDlg::View CVisitSiteDlg::Chosen() const {
  // The two buttons exclude each other and one is checked from the start, so child_ unchecked
  // means the unrestricted view.
  return child_->isChecked() ? kChildView : kUnrestrictedView;
}

void CVisitSiteDlg::accept() {
  jv::WriteGeneralInt(jv::IDS_VISIT_SITE_KIDS_EYE_VIEW, Chosen() == kChildView ? 1 : 0);
  // The check box says not to ask while the setting says to ask, so a ticked box is stored as 0.
  jv::WriteGeneralInt(jv::IDS_SHOW_VISIT_SITE_DLG, dontAsk_->isChecked() ? 0 : 1);
  QDialog::accept();
}

bool CVisitSiteDlg::ShouldAsk() {
  // With no value stored the default 1 applies, so the question is asked until the adult turns it
  // off.
  return jv::ReadGeneralInt(jv::IDS_SHOW_VISIT_SITE_DLG, 1) != 0;
}

bool CVisitSiteDlg::KidsEyeViewSetting() {
  return jv::ReadGeneralInt(jv::IDS_VISIT_SITE_KIDS_EYE_VIEW, 1) != 0;
}
