/*
 * Builds a small dialog whose two radio buttons choose between an automatic and a manual search.
 * The stored setting seeds m_choice, SetChoice keeps that value and the buttons in step, and a
 * click on either button goes through SetChoice too. The setting is written only when the dialog
 * is accepted, so cancelling leaves it as it was.
 */
#include "CAddAppAuto.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DeskStrings.h"
#include "GeneralSettings.h"

namespace {

QLabel* Explanation(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setIndent(20);
  return label;
}

}  // namespace

CAddAppAuto::CAddAppAuto(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Options de recherche pour l'ajout d'applications"));
  m_choice = jv::ReadGeneralInt(jv::IDS_AUTO_ADD_APP, 1);
  m_automatic =
      new QRadioButton(QStringLiteral("Recherche automatique dans le menu des applications"), this);
  m_manual = new QRadioButton(QStringLiteral("Recherche manuelle"), this);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_automatic);
  layout->addWidget(Explanation(QStringLiteral("Laissez Joyvale parcourir le menu des "
                                               "applications pour trouver des applications à "
                                               "ajouter (Hautement recommandé)."),
                                this));
  layout->addWidget(m_manual);
  layout->addWidget(Explanation(QStringLiteral("Parcourez votre disque dur pour trouver vous-même "
                                               "des applications à ajouter à Joyvale."),
                                this));
  layout->addWidget(buttons);
  setMinimumWidth(420);
  // The clicked signal fires for the user's clicks but not for setChecked, so SetChoice can set
  // the buttons without being called again by them.
  connect(m_automatic, &QRadioButton::clicked, this, [this] { SetChoice(1); });
  connect(m_manual, &QRadioButton::clicked, this, [this] { SetChoice(0); });
  connect(buttons, &QDialogButtonBox::accepted, this, &CAddAppAuto::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAddAppAuto::reject);
  SetChoice(m_choice);
}

// A value other than 1, such as 0, selects the manual button. Radio buttons with the same parent
// exclude each other, so checking one also unchecks the other.
void CAddAppAuto::SetChoice(int choice) {
  m_choice = choice;
  m_automatic->setChecked(choice == 1);
  m_manual->setChecked(choice != 1);
}

void CAddAppAuto::accept() {
  jv::WriteGeneralInt(jv::IDS_AUTO_ADD_APP, m_choice);
  QDialog::accept();
}
