/*
 * Lets the adult pick how a child may leave the desk and keeps the pick in the general settings.
 * The stored value is read once, at construction; clicks then move only m_current and mark the
 * page modified, and OnApply does the writing. The start-up choice comes through a callback, so
 * the warning follows that page's present choice, not the stored one.
 */
#include "CPrefsExitPage.h"

#include <QVBoxLayout>

#include "DeskStrings.h"
#include "GeneralSettings.h"
#include "PrefsRadioGroup.h"

CPrefsExitPage::CPrefsExitPage(std::function<int()> startupChoice, QWidget* parent)
    : CPrefsBasePage(kHelpContext, parent),
      m_startupChoice(std::move(startupChoice)),
      m_current(jv::ReadGeneralInt(jv::IDS_EXIT_OPTIONS, 0)) {
  auto* layout = new QVBoxLayout(this);
  m_group = new PrefsRadioGroup(
      QStringLiteral("Options de sortie de Joyvale :"),
      {{QStringLiteral("&Quitter Joyvale depuis la section Adultes"),
        QStringLiteral("Sécurité maximale : seuls les utilisateurs ayant accès à la section "
                       "Adultes peuvent quitter Joyvale.")},
       {QStringLiteral("&Autoriser l'enfant à éteindre l'ordinateur"),
        QStringLiteral("Sécurité moyenne : quand l'enfant quitte Joyvale, l'ordinateur s'éteint "
                       "automatiquement.")},
       {QStringLiteral("Autoriser l'enfant à retourner au &bureau de l'ordinateur"),
        QStringLiteral("Sécurité minimale : l'enfant peut quitter Joyvale à tout moment.")}},
      this);
  // A choice is the option's position in the list above and is stored as that number, so
  // reordering the options would change the meaning of settings already saved.
  m_group->SetChoice(m_current);
  layout->addWidget(m_group);
  layout->addStretch(1);
  connect(m_group->Buttons(), &QButtonGroup::idClicked, this, [this] { OnClicked(); });
}

void CPrefsExitPage::OnClicked() {
  const int choice = m_group->Choice();
  if (choice != m_current) {
    m_current = choice;
    SetModified();
  }
  // Warned on every click, even on the choice already made.
  if (m_current == 2 && m_startupChoice && m_startupChoice() == 1) {
    // Shown when free exit (2) meets manual start (1); without a callback the warning is skipped.
    Tell(jv::IDS_MANUAL_START_WARNING, QMessageBox::Information);
  }
}

bool CPrefsExitPage::OnApply() {
  jv::WriteGeneralInt(jv::IDS_EXIT_OPTIONS, m_current);
  ClearModified();
  return true;
}
