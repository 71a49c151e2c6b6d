#include "CAdultDialog.h"

#include <QKeyEvent>

#include "ProgramHelp.h"

CAdultDialog::CAdultDialog(QWidget* parent, int helpContext)
    : QDialog(parent), helpContext_(helpContext) {}

void CAdultDialog::ShowHelp() {
  jv::ShowProgramHelp(helpContext_);
}

void CAdultDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}
