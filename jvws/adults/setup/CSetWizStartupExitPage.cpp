/*
 * Joins the start-up and exit settings into one question with four answers. ChoiceFor turns the
 * stored pair into the answer shown at construction, and SettingsFor turns the picked answer back
 * into a pair plus the autostart flag, which Apply writes. The two tables and the order of the
 * radio options must change together.
 */
#include "CSetWizStartupExitPage.h"

#include <QVBoxLayout>

#include "DeskStrings.h"
#include "GeneralSettings.h"
#include "PrefsRadioGroup.h"
#include "ProgramEntries.h"

// Six stored pairs are folded into four answers, so near matches share one: start-up 0 with exit 2
// shows answer 0, and start-up 1 with exit 1 shows answer 2. Start-up 1 with exit 2, or any
// unknown value, gives 3.
int CSetWizStartupExitPage::ChoiceFor(int startupOptions, int exitOptions) {
  if (startupOptions == 0) {
    if (exitOptions == 0) return 1;
    if (exitOptions == 1 || exitOptions == 2) return 0;
  } else if (startupOptions == 1) {
    if (exitOptions == 0 || exitOptions == 1) return 2;
  }
  return 3;
}

// Each answer's pair leads back to the same answer through ChoiceFor, but a folded pair is not
// restored: 0 and 2 show as answer 0, which Apply writes as 0 and 1. The third value is true
// exactly when the desk starts with the session.
CSetWizStartupExitPage::Settings CSetWizStartupExitPage::SettingsFor(int choice) {
  switch (choice) {
    case 0:
      return {0, 1, true};
    case 1:
      return {0, 0, true};
    case 2:
      return {1, 0, false};
    default:
      return {1, 2, false};
  }
}

CSetWizStartupExitPage::CSetWizStartupExitPage(QWidget* parent)
    : CPrefsBasePage(kHelpContext, parent) {
  setTitle(QStringLiteral("Démarrage et sortie de Joyvale"));
  auto* layout = new QVBoxLayout(this);
  m_group = new PrefsRadioGroup(
      QStringLiteral("Choisissez le niveau de sécurité qui vous convient :"),
      {{QStringLiteral("J'ai besoin d'une sécurité maximale et j'éteins mon ordinateur quand "
                       "l'enfant a fini."),
        QStringLiteral("Joyvale est lancé à l'ouverture de la session ; quand l'enfant "
                       "quitte Joyvale, l'ordinateur s'éteint.")},
       {QStringLiteral("J'ai besoin d'une sécurité maximale mais je laisse mon ordinateur "
                       "allumé."),
        QStringLiteral("Joyvale est lancé à l'ouverture de la session ; seuls les adultes "
                       "peuvent le quitter.")},
       {QStringLiteral("Je veux lancer et quitter Joyvale moi-même pour l'utilisateur de "
                       "Joyvale."),
        QStringLiteral("Vous lancez Joyvale depuis le menu des applications ; seuls les "
                       "adultes peuvent le quitter.")},
       {QStringLiteral("Les enfants peuvent lancer et quitter Joyvale librement."),
        QStringLiteral("Sécurité minimale : l'enfant peut retourner au bureau de "
                       "l'ordinateur à tout moment.")}},
      this);
  // With nothing stored both values are 0, which selects answer 1: start with the session, exit
  // only through the adults.
  m_group->SetChoice(ChoiceFor(jv::ReadGeneralInt(jv::IDS_STARTUP_OPTIONS, 0),
                               jv::ReadGeneralInt(jv::IDS_EXIT_OPTIONS, 0)));
  layout->addWidget(m_group);
  layout->addStretch(1);
}

int CSetWizStartupExitPage::Choice() const {
  return m_group->Choice();
}

// Writes without comparing to the stored values, so the autostart entry is set to match the answer
// even when the user changed nothing.
void CSetWizStartupExitPage::Apply() {
  const Settings settings = SettingsFor(Choice());
  jv::WriteGeneralInt(jv::IDS_STARTUP_OPTIONS, settings.startupOptions);
  jv::WriteGeneralInt(jv::IDS_EXIT_OPTIONS, settings.exitOptions);
  jv::SetRunServicesEntry(settings.runServices);
}
