/*
 * Gives a dialog its button row in one call: the box is created with the dialog as parent, so the
 * dialog owns it, and the caller only has to lay it out.
 */
#include "PictureHelp.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "ProgramHelp.h"

namespace jv::pictures {

QDialogButtonBox* MakePictureButtons(QDialog* dialog, Qt::Orientation orientation) {
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, orientation, dialog);
  // Changing only the text keeps the Cancel role, so the button still raises rejected.
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  QPushButton* help = buttons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // With the dialog as context object, the connection goes when the dialog does.
  QObject::connect(help, &QPushButton::clicked, dialog,
                   [] { jv::ShowProgramHelp(kPictureHelpContext); });
  return buttons;
}

}  // namespace jv::pictures
