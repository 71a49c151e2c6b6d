/*
 * Shows the found programs as a check list and adds the checked ones. The search runs while the
 * constructor makes m_list, DoModal then makes the rows, and accept adds the programs before the
 * dialog closes.
 */
#include "CAddAppAutoSearch.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "CAddAppAutoCheckListBox.h"
#include "ProgramHelp.h"

CAddAppAutoSearch::CAddAppAutoSearch(jv::CJoyvaleApp& app, QWidget* parent)
    : CAdultDialog(parent, jv::kProgramSearchHelpContext),
      m_list(new CAddAppAutoCheckListBox(app, this)) {
  setWindowTitle(QStringLiteral("Ajouter une application depuis le menu des applications"));
  auto* label = new QLabel(QStringLiteral("Cette liste indique toutes les applications présentes "
                                          "dans le menu des applications. Cochez celles que "
                                          "vous souhaitez ajouter à la liste de base de "
                                          "Joyvale."),
                           this);
  label->setWordWrap(true);
  QDialogButtonBox* buttons = MakeOkCancelHelpButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_list, 1);
  layout->addWidget(buttons);
  resize(460, 400);
}

// The rows are made here, so the dialog has to be run through DoModal; exec alone would show an
// unfilled list.
int CAddAppAutoSearch::DoModal() {
  m_list->FillBox();
  if (m_list->count() == 0) return QDialog::Rejected;
  raise();
  return exec();
}

void CAddAppAutoSearch::accept() {
  // Too many programs keep the dialog open, so that some can be unchecked and OK pressed again.
  if (!m_list->CheckProgramLimit(this)) return;
  m_list->AddCheckedItems();
  CAdultDialog::accept();
}
