/*
 * Builds a tabbed dialog whose pages are created at once but set up one by one, as each is first
 * displayed. The window keeps its own record of the displayed tab, m_shownTab, which trails the
 * tab widget during a change so that the page being left can still be asked and restored. Applying
 * asks the current page first, then walks the pages that were set up.
 */
#include "CAdultPrefWin.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AdultText.h"
#include "CPrefsAOLPage.h"
#include "CPrefsExitPage.h"
#include "CPrefsPasswordPage.h"
#include "CPrefsSoundPage.h"
#include "CPrefsStartupPage.h"
#include "CPrefsWebPage.h"
#include "DeskStrings.h"
#include "ProgramHelp.h"

CAdultPrefWin::CAdultPrefWin(QWidget* parent) : QDialog(parent) {
  setWindowTitle(AdultText(jv::IDS_OPTIONS_CAPTION));
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  layout->addWidget(m_tabs);

  m_password = new CPrefsPasswordPage(false);
  // m_exit is still null here; the lambda captures this and reads the member when called, so the
  // page must not call it while being constructed.
  m_startup = new CPrefsStartupPage([this] { return m_exit->Choice(); });
  m_exit = new CPrefsExitPage([this] { return m_startup->Choice(); });
  m_web = new CPrefsWebPage(false);
  m_aol = new CPrefsAOLPage;
  m_sound = new CPrefsSoundPage;
  // The order of these calls gives each page its index in both m_pages and the tab widget, and
  // must match enum Tab: kWeb is 3, the fourth call.
  AddPage(m_password, QStringLiteral("Mot de passe"));
  AddPage(m_startup, QStringLiteral("Démarrage"));
  AddPage(m_exit, QStringLiteral("Sortie"));
  AddPage(m_web, QStringLiteral("Internet"));
  AddPage(m_aol, QStringLiteral("America Online"));
  AddPage(m_sound, QStringLiteral("Audio/vidéo"));

  auto* buttons = new QDialogButtonBox(this);
  m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
  m_apply = buttons->addButton(QStringLiteral("&Appliquer"), QDialogButtonBox::ApplyRole);
  QPushButton* help = buttons->addButton(QStringLiteral("Aide"), QDialogButtonBox::HelpRole);
  m_apply->setEnabled(false);
  m_ok->setDefault(true);
  layout->addWidget(buttons);

  connect(m_ok, &QPushButton::clicked, this, &CAdultPrefWin::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_apply, &QPushButton::clicked, this, [this] {
    if (ApplyShownPages()) m_apply->setEnabled(false);
  });
  connect(help, &QPushButton::clicked, this, &CAdultPrefWin::OnHelp);
  connect(m_tabs, &QTabWidget::currentChanged, this, &CAdultPrefWin::OnTabChanged);
}

void CAdultPrefWin::AddPage(CPrefsBasePage* page, const QString& caption) {
  m_pages.push_back(page);
  m_tabs->addTab(page, caption);
  connect(page, &CPrefsBasePage::modified, this, [this] { m_apply->setEnabled(true); });
}

CPrefsBasePage* CAdultPrefWin::CurrentPage() const {
  return m_pages[size_t(m_tabs->currentIndex())];
}

void CAdultPrefWin::showEvent(QShowEvent* event) {
  // The first tab gets no change notice from OnTabChanged, so it is set up here; showing the
  // dialog again repeats nothing.
  CurrentPage()->SetUp();
  QDialog::showEvent(event);
}

void CAdultPrefWin::ShowTab(int tab) {
  m_tabs->setCurrentIndex(tab);
}

void CAdultPrefWin::OnTabChanged(int index) {
  if (index == m_shownTab) return;
  // The tab left may keep the focus until its values are right.
  if (!m_pages[size_t(m_shownTab)]->OnKillActive()) {
    // Blocking silences the tab widget's own signal while the displayed page still moves back, so
    // this handler is not entered again.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(m_shownTab);
    return;
  }
  m_shownTab = index;
  m_pages[size_t(index)]->SetUp();
}

bool CAdultPrefWin::ApplyShownPages() {
  // Only the current page needs this question, since the others answered it when they were left.
  if (!CurrentPage()->OnKillActive()) return false;
  for (size_t tab = 0; tab < m_pages.size(); ++tab) {
    CPrefsBasePage* page = m_pages[tab];
    if (!page->IsSetUp()) continue;
    // Earlier pages stay applied after a refusal: if tabs 0, 2 and 4 were set up and 2 refuses, 0
    // has been applied and 4 is not reached.
    if (!page->OnApply()) {
      const QSignalBlocker blocker(m_tabs);
      m_tabs->setCurrentIndex(int(tab));
      // With the signal blocked, OnTabChanged does not record the move, and a stale index would
      // make the next change question the wrong page.
      m_shownTab = int(tab);
      return false;
    }
  }
  return true;
}

void CAdultPrefWin::OnOK() {
  if (ApplyShownPages()) accept();
}

void CAdultPrefWin::OnHelp() {
  jv::ShowProgramHelp(CurrentPage()->HelpContext());
}

void CAdultPrefWin::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    OnHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}
