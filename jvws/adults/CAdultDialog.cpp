/*
 * Gives the adults' dialogs one way to help: the button and F1 both end in ShowHelp, with the
 * context fixed at construction. Other keys go on to QDialog, which keeps its usual Escape and
 * Enter handling.
 */
#include "CAdultDialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

#include "ProgramHelp.h"

CAdultDialog::CAdultDialog(QWidget* parent, int helpContext)
    : QDialog(parent), helpContext_(helpContext) {}

void CAdultDialog::ShowHelp() {
  jv::ShowProgramHelp(helpContext_);
}

QDialogButtonBox* CAdultDialog::MakeOkCancelHelpButtons() {
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole);
  // Buttons in a dialog are auto-default unless told otherwise; with the focus, this one would
  // take Enter from "OK".
  help->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &CAdultDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAdultDialog::reject);
  connect(help, &QPushButton::clicked, this, &CAdultDialog::ShowHelp);
  return buttons;
}

void CAdultDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}
