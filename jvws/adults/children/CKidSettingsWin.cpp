/*
 * Runs the child settings sheet: it loads the pages from one CKid, enables the apply button when a
 * page reports a change, and on saving validates, then writes the pages into the child, its files,
 * the child list and the site database. The enabled state of the apply button is itself the
 * modified flag. In add mode the sheet creates the child and owns it until ApplyToKid puts it into
 * the list. m_lastPage holds the tab being left, so that a page with a bad value can be brought
 * back.
 */
#include "CKidSettingsWin.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AdultText.h"
#include "CDeskItemList.h"
#include "CImage.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CKidList.h"
#include "CKidSetAccessoriesPage.h"
#include "CKidSetLimitAppsPage.h"
#include "CKidSetLimitSitesPage.h"
#include "CKidSetSettingsPage.h"
#include "CKidSetWebSettingsPage.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskStrings.h"
#include "KidNames.h"
#include "KidSettingsPictures.h"
#include "ProgramHelp.h"
#include "WaitCursor.h"
#include "WelcomeSound.h"

CKidSettingsWin::CKidSettingsWin(jv::CJoyvaleApp& app, CKid* kid,
                                 std::function<void(CKid*)> addKidItem, int firstPage,
                                 QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_kid(kid ? kid : new CKid(nullptr)),
      m_ownsKid(kid == nullptr),
      m_addMode(kid == nullptr),
      m_addKidItem(std::move(addKidItem)) {
  setWindowTitle(AdultText(jv::IDS_KID_SETTINGS_CAPTION));
  CDeskItemList* items = m_app.GetDeskItemList();
  m_general = new CKidSetSettingsPage(m_app, this);
  m_web = new CKidSetWebSettingsPage(this);
  m_accessories = new CKidSetAccessoriesPage(m_app, this);
  m_apps = new CKidSetLimitAppsPage(this, items);
  m_sites = new CKidSetLimitSitesPage(this, items);

  m_tabs = new QTabWidget(this);
  m_tabs->addTab(m_general, QStringLiteral("Général"));
  m_tabs->addTab(m_web, QStringLiteral("Internet"));
  m_tabs->addTab(m_accessories, QStringLiteral("Accessoires"));
  m_tabs->addTab(m_apps, QStringLiteral("Applications"));
  m_tabs->addTab(m_sites, QStringLiteral("Sites Web"));

  m_ok = new QPushButton(m_addMode ? AdultText(jv::IDS_FINISH_BUTTON) : QStringLiteral("OK"), this);
  m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
  m_apply = new QPushButton(m_addMode ? AdultText(jv::IDS_ADD_BUTTON) : QStringLiteral("Appliquer"),
                            this);
  m_help = new QPushButton(QStringLiteral("Aide"), this);
  m_ok->setDefault(true);
  m_apply->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {m_ok, m_cancel, m_apply, m_help}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs, 1);
  layout->addLayout(buttons);

  for (CKidSetBasePage* page :
       {static_cast<CKidSetBasePage*>(m_general), static_cast<CKidSetBasePage*>(m_web),
        static_cast<CKidSetBasePage*>(m_accessories), static_cast<CKidSetBasePage*>(m_apps),
        static_cast<CKidSetBasePage*>(m_sites)}) {
    connect(page, &CKidSetBasePage::modified, this, &CKidSettingsWin::SetModified);
  }
  connect(m_general, &CKidSetSettingsPage::namesChanged, this, &CKidSettingsWin::UpdateCaption);
  connect(m_ok, &QPushButton::clicked, this, &CKidSettingsWin::OnOK);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_apply, &QPushButton::clicked, this, &CKidSettingsWin::OnApply);
  connect(m_help, &QPushButton::clicked, this, &CKidSettingsWin::OnHelp);

  // The modified signals are already connected, so a page must stay silent while it loads, or the
  // apply button would start out enabled.
  LoadPages();
  RememberNames();
  // An index out of range is brought to the nearest tab: with five tabs, 9 opens the last one and
  // -1 the first.
  m_tabs->setCurrentIndex(qBound(0, firstPage, m_tabs->count() - 1));
  m_lastPage = m_tabs->currentIndex();
  // Connected last, so that selecting the first tab does not run the check for leaving a page.
  connect(m_tabs, &QTabWidget::currentChanged, this, &CKidSettingsWin::OnPageChanged);
}

CKidSettingsWin::~CKidSettingsWin() {
  // A saved child belongs to the child list; what is deleted here is a new child that never got
  // there.
  if (m_ownsKid) delete m_kid;
}

void CKidSettingsWin::LoadPages() {
  m_general->LoadFromKid(m_kid);
  m_web->LoadFromKid(*m_kid);
  m_accessories->LoadFromKid(*m_kid);
  m_apps->LoadFromKid(*m_kid);
  m_sites->LoadFromKid(*m_kid);
  UpdateCaption();
}

void CKidSettingsWin::RememberNames() {
  // The names as last loaded or saved, which CheckKidNames gets beside the typed ones; both are
  // kept before the adult edits.
  m_rememberedFirst = m_kid->m_firstName;
  m_rememberedLast = m_kid->m_lastName;
}

void CKidSettingsWin::UpdateCaption() {
  setWindowTitle(m_general->Caption());
}

void CKidSettingsWin::SetModified() {
  m_apply->setEnabled(true);
}

bool CKidSettingsWin::IsModified() const {
  return m_apply->isEnabled();
}

CKidSetBasePage* CKidSettingsWin::CurrentPage() const {
  // The cast holds because the constructor adds only CKidSetBasePage tabs; a new tab must derive
  // from it too.
  return static_cast<CKidSetBasePage*>(m_tabs->currentWidget());
}

bool CKidSettingsWin::ValidatePage(CKidSetBasePage* page) {
  if (page == m_web) return m_web->Validate();
  if (page == m_accessories) return m_accessories->ValidateLaunchPath();
  return true;
}

// The new tab is already current when this signal arrives, so the page being left has to be found
// through m_lastPage.
void CKidSettingsWin::OnPageChanged(int index) {
  // A page with a value in error is not left (its check put the focus on that value).
  QWidget* left = m_tabs->widget(m_lastPage);
  if (!ValidatePage(static_cast<CKidSetBasePage*>(left))) {
    // Without the blocker, going back would call this handler again, check the same bad value and
    // repeat its message.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(m_lastPage);
    if (left == m_web) m_web->MinutesBox()->setFocus();
    if (left == m_accessories) m_accessories->PathEdit()->setFocus();
    return;
  }
  m_lastPage = index;
}

bool CKidSettingsWin::ValidatePages() {
  // The current page is enough: the others were checked by OnPageChanged when they were left.
  if (!ValidatePage(CurrentPage())) return false;
  // Trimmed just as SaveToKid does it, so the names checked are the names stored.
  const std::string first = jv::adults::TrimBlanks(m_general->TypedFirstName().toStdString());
  const std::string last = jv::adults::TrimBlanks(m_general->TypedLastName().toStdString());
  const jv::adults::NameProblem problem = jv::adults::CheckKidNames(
      first, last, m_rememberedFirst, m_rememberedLast, m_app.GetKidList());
  if (problem == jv::adults::NameProblem::None) return true;
  {
    // With the tab signal blocked, OnPageChanged does not run, so m_lastPage has to be brought up
    // to date by hand.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentWidget(m_general);
    m_lastPage = m_tabs->currentIndex();
  }
  const uint32_t message =
      problem == jv::adults::NameProblem::Duplicate ? jv::IDS_NAME_IN_USE : jv::IDS_TYPE_FIRST_NAME;
  QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME), AdultText(message));
  // Every problem but a bad last name, a duplicate included, puts the focus on the first name.
  if (problem == jv::adults::NameProblem::BadLastName) {
    m_general->FocusLastName();
  } else {
    m_general->FocusFirstName();
  }
  return false;
}

bool CKidSettingsWin::ApplyToKid() {
  CKid& kid = *m_kid;
  m_general->SaveToKid(kid);
  // Comes after SaveToKid so that the child already has its names. A child that has a folder keeps
  // it here, even when renamed.
  if (kid.m_folderName.empty()) {
    kid.m_folderName = kid.GetFolderName();
    kid.CreateFolders();
  }
  if (const CImage* picture = m_general->GetPicture()) jv::adults::SaveKidPicture(kid, *picture);
  m_web->SaveToKid(kid);
  // A failure here returns before the child joins the list, so m_ownsKid stays set and the sheet
  // still frees a new child.
  if (!kid.Save()) return false;
  // The greeting moves into the child's folder only now that the folder exists under its
  // final name.
  if (m_general->Greeting()->Settle(kid) && !kid.Save()) return false;
  m_accessories->SaveToKid(kid);

  CKidList* kids = m_app.GetKidList();
  // The list takes over a new child, and the flag is cleared so that the destructor does not
  // delete it as well.
  if (m_ownsKid) {
    kids->AddSorted(m_kid);
    m_ownsKid = false;
  } else {
    // The names may have changed, and with them the child's place in the sorted list.
    kids->Resort(m_kid);
  }
  m_app.SetSelectedKid(m_kid);
  // The site database follows the checks both ways: a site shown again is allowed again.
  // A new child gets its database user first.
  EnsureKidDatabaseUser(m_kid);
  CDeskItemList* items = m_app.GetDeskItemList();
  for (const CSite* site : items->GetSites()) AllowSiteForKid(m_kid, site, site->IsShown());
  items->SaveExclusions(kid);
  return true;
}

bool CKidSettingsWin::Save() {
  // The checks go into the items first, because ApplyToKid reads the shown flags for the site
  // database and the exclusions.
  m_apps->ApplyChecks();
  m_sites->ApplyChecks();
  return ApplyToKid();
}

void CKidSettingsWin::OnOK() {
  // An unchanged sheet closes with no check and no save. After "Ajouter" this lets the adult
  // finish while the next child is still blank; the destructor deletes that one.
  if (IsModified()) {
    if (!ValidatePages() || !Save()) return;
    if (m_addMode) {
      if (m_addKidItem) m_addKidItem(m_kid);
      m_kid->FreeImage();
    }
  }
  accept();
}

void CKidSettingsWin::reject() {
  // QDialog also calls reject for Escape and for the window's close button, so the greeting is
  // dropped in those cases too.
  m_general->Greeting()->Drop();
  QDialog::reject();
}

void CKidSettingsWin::OnApply() {
  const WaitCursor wait;
  if (!ValidatePages()) return;
  m_savedByAdd = true;
  if (!Save()) return;
  if (m_addMode) {
    if (m_addKidItem) m_addKidItem(m_kid);
    m_kid->FreeImage();
    // No further child may be added: the one on screen is saved, the sheet is done.
    if (m_app.GetKidList()->GetCount() >= size_t(kMaxKids)) {
      // With 99 children before, the one just saved makes 100 and the sheet closes instead of
      // offering a blank child.
      accept();
      return;
    }
    StartNextKid();
  }
  // In add mode m_kid is by now the next, blank child, so its names are the ones remembered.
  RememberNames();
  m_apply->setEnabled(false);
}

void CKidSettingsWin::StartNextKid() {
  // The former child belongs to the list since its save, so the pointer can be replaced without a
  // delete. Calling this before a successful save would lose the child.
  m_kid = new CKid(nullptr);
  m_ownsKid = true;
  LoadPages();
  // Blocked so that the return to the general page does not run the leaving check on the blank
  // child's values.
  const QSignalBlocker blocker(m_tabs);
  m_tabs->setCurrentWidget(m_general);
  m_lastPage = m_tabs->currentIndex();
  m_general->FocusFirstName();
}

void CKidSettingsWin::OnHelp() {
  jv::ShowProgramHelp(CurrentPage()->GetHelpContext());
}

// F1 is handled here and not passed on; other keys go to QDialog, which gives Enter and Escape
// their usual effect.
void CKidSettingsWin::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    OnHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}
