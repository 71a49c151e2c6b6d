/*
 * Asks a two-way question with radio buttons whose group ids are the answer itself. The ids follow
 * the order of the texts in the constructor, and the converter's flow goes on only for 0, so
 * reordering the texts would swap their meaning.
 */
#include "FoundCopyDialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jv::maint {

FoundCopyDialog::FoundCopyDialog(QWidget* parent)
    : QDialog(parent), group_(new QButtonGroup(this)) {
  setWindowTitle(QStringLiteral("Joyvale Install"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("Another copy of Joyvale was found on your hard disk. "
                                         "Please select one of the following:"),
                          this);
  text->setWordWrap(true);
  layout->addWidget(text);
  const QString choices[] = {
      QStringLiteral("Add existing Kids and Applications to the new version"),
      QStringLiteral("Do not add existing Kids and Applications to the new version")};
  for (int choice = 0; choice < 2; ++choice) {
    auto* radio = new QRadioButton(choices[choice], this);
    radio->setObjectName(QString::number(1001 + choice));
    // The id given here is what checkedId() returns later.
    group_->addButton(radio, choice);
    layout->addWidget(radio);
  }
  // One button is checked from the start, so checkedId() does not return -1 for "none".
  group_->button(0)->setChecked(true);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  ok_ = ok;
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

// Tells which radio button is checked, not whether the dialog was accepted; that is in the
// dialog's own result.
int FoundCopyDialog::Choice() const {
  return group_->checkedId();
}

QAbstractButton* FoundCopyDialog::ChoiceButton(int choice) const {
  // Null for an id other than 0 or 1.
  return group_->button(choice);
}

}  // namespace jv::maint
