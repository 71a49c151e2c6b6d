/*
 * Lays out a closing page of fixed text that saves nothing itself; its help context is 0, as
 * ShowsHelp returns false and the wizard then hides the Help button.
 */
#include "CSetupWizardFinish.h"

#include <QVBoxLayout>

CSetupWizardFinish::CSetupWizardFinish(QWidget* parent) : CPrefsBasePage(0, parent) {
  setTitle(QStringLiteral("Fin de l'Assistant d'installation"));
  auto* layout = new QVBoxLayout(this);
  AddText(layout, QStringLiteral(
                      "Joyvale est prêt pour vos enfants.\n\nCliquez sur Terminer pour "
                      "enregistrer vos choix, ou sur Précédent pour les modifier. Vous pourrez "
                      "tout changer plus tard dans la section Adultes, et relancer cet assistant "
                      "depuis le menu Fichier."));
  layout->addStretch(1);
}
