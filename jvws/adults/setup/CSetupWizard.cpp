/*
 * Registers nine pages under fixed ids, runs them as a modal dialog and has the pages save their
 * answers once it is accepted. Each page change goes through OnPageChanged, which prepares the
 * page on screen and decides whether Help shows. DoModal applies the pages only after exec
 * returns, so done has by then closed the sites page's browser.
 */
#include "CSetupWizard.h"

#include <QAbstractButton>

#include "CJoyvaleApp.h"
#include "CPrefsPasswordPage.h"
#include "CPrefsWebPage.h"
#include "CSetWizAddKid.h"
#include "CSetWizStartupExitPage.h"
#include "CSetupWizardAddApp.h"
#include "CSetupWizardAddInst.h"
#include "CSetupWizardFinish.h"
#include "CSetupWizardIntro.h"
#include "CSetupWizardSites.h"
#include "ProgramHelp.h"
#include "WaitCursor.h"

CSetupWizard::CSetupWizard(jv::CJoyvaleApp& app, std::function<void(CKid*)> addKidItem,
                           QWidget* parent)
    : QWizard(parent) {
  setWizardStyle(QWizard::ClassicStyle);
  setOptions(QWizard::HaveHelpButton | QWizard::NoBackButtonOnStartPage);
  setButtonText(QWizard::BackButton, QStringLiteral("< &Précédent"));
  setButtonText(QWizard::NextButton, QStringLiteral("&Suivant >"));
  setButtonText(QWizard::FinishButton, QStringLiteral("Terminer"));
  setButtonText(QWizard::CancelButton, QStringLiteral("Annuler"));
  setButtonText(QWizard::HelpButton, QStringLiteral("Aide"));
  setWindowTitle(QStringLiteral("Assistant d'installation de Joyvale"));

  // The pages are made without a parent, as setPage hands them to the wizard, which deletes them.
  m_intro = new CSetupWizardIntro;
  m_password = new CPrefsPasswordPage(true);
  m_startupExit = new CSetWizStartupExitPage;
  m_addKid = new CSetWizAddKid(app, std::move(addKidItem));
  m_programs = new CSetupWizardAddApp(app);
  m_web = new CPrefsWebPage(true);
  m_sites = new CSetupWizardSites(app);
  m_web->SetFinishPageId(kFinish);
  setPage(kIntro, m_intro);
  setPage(kPassword, m_password);
  setPage(kStartupExit, m_startupExit);
  setPage(kAddKid, m_addKid);
  setPage(kAddInst, new CSetupWizardAddInst);
  setPage(kAddApp, m_programs);
  setPage(kWeb, m_web);
  setPage(kSites, m_sites);
  setPage(kFinish, new CSetupWizardFinish);

  connect(this, &QWizard::currentIdChanged, this, &CSetupWizard::OnPageChanged);
  connect(this, &QWizard::helpRequested, this, &CSetupWizard::OnHelp);
}

// The cast is unchecked, so a page registered in the constructor must derive from CPrefsBasePage.
// An id without a page, such as -1, gives null, which both callers test.
CPrefsBasePage* CSetupWizard::PageAt(int id) const {
  return static_cast<CPrefsBasePage*>(page(id));
}

void CSetupWizard::OnPageChanged(int id) {
  CPrefsBasePage* current = PageAt(id);
  if (!current) return;
  current->SetUp();
  current->OnSetActive();
  button(QWizard::HelpButton)->setVisible(current->ShowsHelp());
}

void CSetupWizard::OnHelp() {
  if (CPrefsBasePage* current = PageAt(currentId())) jv::ShowProgramHelp(current->HelpContext());
}

void CSetupWizard::done(int result) {
  m_sites->CloseBrowser();
  QWizard::done(result);
}

int CSetupWizard::DoModal() {
  const int result = exec();
  if (result == QDialog::Accepted) {
    const WaitCursor wait;
    ApplyPages();
  }
  return result;
}

// Pages are applied whether or not they were visited, so each must cope with that; the programs
// page, for one, returns at once while it has no list.
void CSetupWizard::ApplyPages() {
  m_password->SaveFromWizard();
  m_startupExit->Apply();
  m_addKid->Apply();
  m_programs->Apply();
  m_web->SaveFromWizard();
}
