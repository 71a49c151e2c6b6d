/*
 * Shows the instructions and two ways onward, both of which end the dialog as accepted. Continuer
 * goes through accept, which reads the check box; Aide goes through OnHelp, which opens the help
 * and passes the box by. The answer lies in m_dontShowAgain, which starts false and stays so when
 * the dialog is cancelled.
 */
#include "CAddAppInstructDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ProgramHelp.h"

namespace {

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

CAddAppInstructDlg::CAddAppInstructDlg(QWidget* parent)
    : CAdultDialog(parent, jv::kAddProgramHelpContext) {
  setWindowTitle(QStringLiteral("Instructions pour ajouter une application"));
  m_help = new QPushButton(QStringLiteral("Aide"), this);
  // Aide is the default button, and Continuer gives up auto-default below so that it doesn't take
  // over the Enter key when it has the focus.
  m_help->setDefault(true);
  m_continue = new QPushButton(QStringLiteral("Continuer"), this);
  m_continue->setAutoDefault(false);
  m_dontShow = new QCheckBox(this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(WrappedLabel(QStringLiteral(" À partir de cette boîte de dialogue, vous pouvez "
                                                "ajouter des applications qui seront lancées "
                                                "depuis Joyvale, Vidolo."),
                                 this),
                    0, 0, 1, 2);
  layout->addWidget(m_help, 1, 0);
  layout->addWidget(WrappedLabel(QStringLiteral("Si vous ajoutez des applications pour la première "
                                                "fois, cliquez ici pour obtenir des instructions "
                                                "étape par étape."),
                                 this),
                    1, 1);
  layout->addWidget(m_continue, 2, 0);
  layout->addWidget(
      WrappedLabel(QStringLiteral("Pour ajouter une application directement, cliquez ici."), this),
      2, 1);
  // The box has no text of its own; aligning it to the top right keeps it beside the first line of
  // its wrapped label.
  layout->addWidget(m_dontShow, 3, 0, Qt::AlignRight | Qt::AlignTop);
  layout->addWidget(WrappedLabel(QStringLiteral("Si vous ne souhaitez pas que cette boîte de "
                                                "dialogue apparaisse à nouveau, cochez cette case, "
                                                "puis cliquez sur le bouton Continuer ci-dessus."),
                                 this),
                    3, 1);
  layout->setColumnStretch(1, 1);
  setMinimumWidth(420);
  connect(m_help, &QPushButton::clicked, this, &CAddAppInstructDlg::OnHelp);
  connect(m_continue, &QPushButton::clicked, this, &CAddAppInstructDlg::accept);
}

void CAddAppInstructDlg::accept() {
  m_dontShowAgain = m_dontShow->isChecked();
  CAdultDialog::accept();
}

// Calls the base class's accept, not this class's own, which would read the box: ticking it and
// then choosing Aide still leaves DontShowAgain false.
void CAddAppInstructDlg::OnHelp() {
  ShowHelp();
  m_dontShowAgain = false;
  CAdultDialog::accept();
}
