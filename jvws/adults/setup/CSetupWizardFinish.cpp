#include "CSetupWizardFinish.h"

#include <QLabel>
#include <QVBoxLayout>

CSetupWizardFinish::CSetupWizardFinish(QWidget* parent) : CPrefsBasePage(0, parent) {
  setTitle(QStringLiteral("Fin de l'Assistant d'installation"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(
      QStringLiteral("Joyvale est prêt pour vos enfants.\n\nCliquez sur Terminer pour "
                     "enregistrer vos choix, ou sur Précédent pour les modifier. Vous pourrez "
                     "tout changer plus tard dans la section Adultes, et relancer cet assistant "
                     "depuis le menu Fichier."),
      this);
  text->setWordWrap(true);
  layout->addWidget(text);
  layout->addStretch(1);
}
