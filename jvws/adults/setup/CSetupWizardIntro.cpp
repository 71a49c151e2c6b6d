/*
 * Lays out the welcome text and, at the foot of the page, a check box tied to one stored setting,
 * read when the page is built and written at each click.
 */
#include "CSetupWizardIntro.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "DeskStrings.h"
#include "GeneralSettings.h"

CSetupWizardIntro::CSetupWizardIntro(QWidget* parent) : CPrefsBasePage(kHelpContext, parent) {
  setTitle(QStringLiteral("Bienvenue dans l'Assistant d'installation de Joyvale"));
  auto* layout = new QVBoxLayout(this);
  AddText(layout, QStringLiteral(
                      "Cet assistant vous aide à préparer Joyvale pour vos enfants : le mot de "
                      "passe de la section Adultes, le démarrage et la sortie de Joyvale, les "
                      "premiers enfants, les applications de l'ordinateur, la connexion Internet "
                      "et les sites Web approuvés.\n\nCliquez sur Suivant pour continuer. Rien "
                      "n'est enregistré avant que vous cliquiez sur Terminer."));
  layout->addStretch(1);
  m_dontShowAgain = new QCheckBox(
      QStringLiteral("Ne plus afficher l'Assistant d'installation ultérieurement."), this);
  // The box shows the reverse of the setting: 0 checks it, 1 leaves it unchecked. This call writes
  // nothing back, because setChecked does not emit clicked, the signal the write hangs on.
  m_dontShowAgain->setChecked(jv::ReadGeneralInt(jv::IDS_USE_SETUP_WIZARD, 1) == 0);
  layout->addWidget(m_dontShowAgain);
  // Written at once: a wizard cancelled afterwards keeps the choice.
  connect(m_dontShowAgain, &QCheckBox::clicked, this,
          [](bool checked) { jv::WriteGeneralInt(jv::IDS_USE_SETUP_WIZARD, checked ? 0 : 1); });
}
