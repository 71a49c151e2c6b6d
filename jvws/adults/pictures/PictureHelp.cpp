#include "PictureHelp.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "ProgramHelp.h"

namespace jv::pictures {

QString PictureHelpText() {
  return QStringLiteral(
      "Choisir une icône\n\n"
      "Chaque programme, chaque site et chaque enfant a sa petite image sur le bureau. "
      "L'image actuelle est affichée à gauche.\n\n"
      "Pour prendre une autre image, cliquez sur l'une des images proposées. Utilisez la "
      "barre de défilement pour voir les pages suivantes.\n\n"
      "Personnaliser... ouvre l'éditeur d'icônes : choisissez une couleur dans la palette, "
      "puis un outil (crayon, main pour déplacer l'image, gomme, pot de peinture, pipette) et "
      "dessinez sur la grille. Un double-clic sur la gomme efface toute l'image. Défaire "
      "annule le dernier trait ; un double-clic sur Défaire rend l'image de départ.\n\n"
      "Importer... prend une image dans un fichier : une photo ou un dessin (BMP, GIF, JPEG, "
      "PNG ou PCX), ou l'icône d'un fichier .ico ou d'un raccourci de programme (.desktop). "
      "Pour une photo, choisissez la partie à garder : une « Zone fixe » de la taille de "
      "l'icône que vous déplacez, ou une « Zone variable » que vous tracez avec la souris, en "
      "conservant ou non les proportions. Un double-clic reprend toute l'image. L'aperçu "
      "montre le résultat.\n\n"
      "Cliquez sur OK pour garder l'image choisie, ou sur Annuler pour garder l'ancienne.");
}

QDialogButtonBox* MakePictureButtons(QDialog* dialog, Qt::Orientation orientation) {
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, orientation, dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  QPushButton* help = buttons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  QObject::connect(help, &QPushButton::clicked, dialog,
                   [] { jv::ShowProgramHelp(kPictureHelpContext); });
  return buttons;
}

}  // namespace jv::pictures
