#include "CSetupWizardAddInst.h"

#include <QLabel>
#include <QVBoxLayout>

CSetupWizardAddInst::CSetupWizardAddInst(QWidget* parent) : CPrefsBasePage(kHelpContext, parent) {
  setTitle(QStringLiteral("Applications"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(
      QStringLiteral("Joyvale va chercher les applications installées sur cet ordinateur.\n\n"
                     "Sur la page suivante, cochez les applications que vos enfants pourront "
                     "utiliser sur leur bureau. Vous pourrez en ajouter ou en retirer plus "
                     "tard dans l'onglet Applications de la section Adultes."),
      this);
  text->setWordWrap(true);
  layout->addWidget(text);
  layout->addStretch(1);
}
