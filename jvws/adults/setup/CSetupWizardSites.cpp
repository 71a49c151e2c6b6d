/*
 * Opens the approved sites in a browser through a CAdultSitesPage that stays hidden, and closes
 * that browser when the page is left. m_browserOpened joins the two halves: OnViewApproved sets
 * it, and CloseBrowser, reached from Next, Back and the wizard's end, acts only while it is set.
 */
#include "CSetupWizardSites.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWizard>

#include "CAdultSitesPage.h"
#include "CJoyvaleApp.h"
#include "CSite.h"
#include "CSiteDatabase.h"

CSetupWizardSites::CSetupWizardSites(jv::CJoyvaleApp& app, QWidget* parent)
    : CPrefsBasePage(kHelpContext, parent),
      m_app(app),
      m_sites(std::make_unique<CAdultSitesPage>(app)) {
  setTitle(QStringLiteral("Sites Web approuvés"));
  auto* layout = new QVBoxLayout(this);
  AddText(layout, QStringLiteral(
                      "Vos enfants ne peuvent visiter que les sites Web que vous avez "
                      "approuvés.\n\nCliquez sur « Voir des sites approuvés » pour découvrir dans "
                      "le navigateur des enfants une sélection de sites choisis pour eux. Vous "
                      "pourrez ensuite ajouter des sites dans l'onglet Sites Web de la section "
                      "Adultes."));
  m_approved = new QPushButton(QStringLiteral("Voir des sites approuvés"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(m_approved);
  row->addStretch(1);
  layout->addLayout(row);
  layout->addStretch(1);
  connect(m_approved, &QPushButton::clicked, this, &CSetupWizardSites::OnViewApproved);
}

// Defined here because unique_ptr needs the complete CAdultSitesPage to delete it.
CSetupWizardSites::~CSetupWizardSites() = default;

void CSetupWizardSites::OnViewApproved() {
  if (QWizard* sheet = wizard()) sheet->button(QWizard::NextButton)->setFocus();
  m_browserOpened = true;
  m_sites->ViewApprovedSites();
}

void CSetupWizardSites::CloseBrowser() {
  if (!m_browserOpened) return;
  // Cleared first, so a later call, as when done follows validatePage, finds nothing left to
  // close.
  m_browserOpened = false;
  m_app.GetApprovedSitesItem()->CloseBrowser();
  ClearSiteDatabaseUser();
}

bool CSetupWizardSites::validatePage() {
  CloseBrowser();
  return true;
}

void CSetupWizardSites::cleanupPage() {
  CloseBrowser();
}
