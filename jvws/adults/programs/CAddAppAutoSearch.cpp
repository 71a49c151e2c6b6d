#include "CAddAppAutoSearch.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CAddAppAutoCheckListBox.h"
#include "ProgramHelp.h"

CAddAppAutoSearch::CAddAppAutoSearch(jv::CJoyvaleApp& app, QWidget* parent)
    : CAdultDialog(parent, jv::kProgramSearchHelpContext),
      m_list(new CAddAppAutoCheckListBox(app, this)) {
  setWindowTitle(QStringLiteral("Ajouter une application depuis le menu Démarrer"));
  auto* label = new QLabel(QStringLiteral("Cette liste indique toutes les applications présentes "
                                          "dans le menu Démarrer. Cochez celles que vous "
                                          "souhaitez ajouter à la liste de base de Joyvale."),
                           this);
  label->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole);
  help->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_list, 1);
  layout->addWidget(buttons);
  resize(460, 400);
  connect(buttons, &QDialogButtonBox::accepted, this, &CAddAppAutoSearch::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAddAppAutoSearch::reject);
  connect(help, &QPushButton::clicked, this, &CAddAppAutoSearch::ShowHelp);
}

int CAddAppAutoSearch::DoModal() {
  m_list->FillBox();
  if (m_list->count() == 0) return QDialog::Rejected;
  raise();
  return exec();
}

void CAddAppAutoSearch::accept() {
  if (!m_list->CheckProgramLimit(this)) return;
  m_list->AddCheckedItems();
  CAdultDialog::accept();
}
