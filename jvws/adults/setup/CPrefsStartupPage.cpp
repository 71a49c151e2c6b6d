/*
 * Chooses between starting the desk with the session and starting it by hand. m_current follows
 * the clicks while m_saved keeps what the settings hold; OnApply compares the two and updates the
 * autostart entry and the setting together. The exit page's choice comes through a callback, for
 * the warning about combining the two.
 */
#include "CPrefsStartupPage.h"

#include <QVBoxLayout>

#include "DeskStrings.h"
#include "GeneralSettings.h"
#include "PrefsRadioGroup.h"
#include "ProgramEntries.h"

CPrefsStartupPage::CPrefsStartupPage(std::function<int()> exitChoice, QWidget* parent)
    : CPrefsBasePage(kHelpContext, parent),
      m_exitChoice(std::move(exitChoice)),
      m_saved(jv::ReadGeneralInt(jv::IDS_STARTUP_OPTIONS, 0)),
      m_current(m_saved) {
  auto* layout = new QVBoxLayout(this);
  m_group = new PrefsRadioGroup(
      QStringLiteral("Options de démarrage de Joyvale :"),
      {{QStringLiteral("&Lancer Joyvale à l'ouverture de la session."),
        QStringLiteral("Sécurité : Joyvale est lancé automatiquement à l'ouverture de la "
                       "session. (Hautement recommandé)")},
       {QStringLiteral("La&ncer Joyvale manuellement depuis le bureau de l'ordinateur."),
        QStringLiteral("Pas de sécurité : Joyvale n'est lancé que lorsque vous sélectionnez "
                       "l'icône de Joyvale dans le menu des applications.")}},
      this);
  m_group->SetChoice(m_current);
  layout->addWidget(m_group);
  layout->addStretch(1);
  connect(m_group->Buttons(), &QButtonGroup::idClicked, this, [this] { OnClicked(); });
}

int CPrefsStartupPage::Choice() const {
  return m_current;
}

// A click on the choice already made ends here, so the warning comes only on a real change to
// manual start (1) while the exit choice is 2.
void CPrefsStartupPage::OnClicked() {
  const int choice = m_group->Choice();
  if (choice == m_current) return;
  m_current = choice;
  SetModified();
  if (m_current == 1 && m_exitChoice && m_exitChoice() == 2) {
    Tell(jv::IDS_MANUAL_START_WARNING, QMessageBox::Information);
  }
}

bool CPrefsStartupPage::OnApply() {
  // Going from 0 to 1 and back to 0 before applying leaves both the entry and the setting
  // untouched, although the page was marked modified.
  if (m_current != m_saved) {
    jv::SetRunServicesEntry(m_current == 0);
    jv::WriteGeneralInt(jv::IDS_STARTUP_OPTIONS, m_current);
    m_saved = m_current;
  }
  ClearModified();
  return true;
}
