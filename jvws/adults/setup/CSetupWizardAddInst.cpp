/*
 * Lays out a page of fixed text once, in its constructor, with a stretch under the text to keep it
 * at the top; the page holds no answer to save.
 */
#include "CSetupWizardAddInst.h"

#include <QVBoxLayout>

CSetupWizardAddInst::CSetupWizardAddInst(QWidget* parent) : CPrefsBasePage(kHelpContext, parent) {
  setTitle(QStringLiteral("Applications"));
  auto* layout = new QVBoxLayout(this);
  AddText(layout,
          QStringLiteral("Joyvale va chercher les applications installées sur cet ordinateur.\n\n"
                         "Sur la page suivante, cochez les applications que vos enfants pourront "
                         "utiliser sur leur bureau. Vous pourrez en ajouter ou en retirer plus "
                         "tard dans l'onglet Applications de la section Adultes."));
  layout->addStretch(1);
}
