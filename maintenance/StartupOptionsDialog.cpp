/*
 * Builds the three start-up choices as radio buttons and hands the checked one to
 * StartupOptions::Apply on OK. The button group uses the option numbers as its ids, so no
 * translation is needed between button and option. The dialog holds only a reference to the
 * options, which must outlive it. Cancelling, for instance with Escape, goes through QDialog's
 * reject and applies nothing.
 */
#include "StartupOptionsDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "MaintenanceDialogs.h"
#include "StartupOptions.h"

namespace jv::maint {
namespace {

QLabel* Explanation(const QString& text, int id, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::number(id));
  label->setWordWrap(true);
  label->setIndent(20);
  return label;
}

}  // namespace

StartupOptionsDialog::StartupOptionsDialog(StartupOptions& options, QWidget* parent)
    : QDialog(parent), options_(options), group_(new QButtonGroup(this)) {
  setWindowTitle(QStringLiteral("Opstartopties"));
  auto* box = new QGroupBox(this);
  auto* boxLayout = new QVBoxLayout(box);
  // Option 2, for example, becomes the button with object name "1130" and group id 2.
  const auto addOption = [&](int option, const QString& text) {
    auto* radio = new QRadioButton(text, box);
    radio->setObjectName(QString::number(kFirstOptionId + option));
    group_->addButton(radio, option);
    boxLayout->addWidget(radio);
  };
  addOption(StartupOptions::kWithWindows,
            QStringLiteral("Joyvale starten wanneer Windows wordt gestart."));
  boxLayout->addWidget(Explanation(
      QStringLiteral("Joyvale start automatisch telkens wanneer Windows wordt gestart. Wij raden "
                     "u aan deze optie te kiezen."),
      8530, box));
  addOption(StartupOptions::kAsShell, QStringLiteral("Joyvale starten als Windows-shell."));
  boxLayout->addWidget(Explanation(
      QStringLiteral("Joyvale vervangt Verkenner als de Windows-shell. U kunt Verkenner niet "
                     "gebruiken tenzij u dit als toepassing toevoegt aan Joyvale."),
      0, box));
  QLabel* shellText =
      Explanation(QString::fromStdString(options.ShellReplacementText()), 8531, box);
  // An explicit hide keeps the label out of sight when the dialog shows its children.
  shellText->hide();
  boxLayout->addWidget(shellText);
  addOption(StartupOptions::kByHand, QStringLiteral("Joyvale handmatig starten vanuit Windows."));
  boxLayout->addWidget(Explanation(
      QStringLiteral(
          "U moet dubbelklikken op het Joyvale-pictogram in Verkenner om Joyvale te starten."),
      8532, box));
  // The group is exclusive, so from here on one button stays checked and checkedId() cannot give
  // -1.
  group_->button(StartupOptions::kWithWindows)->setChecked(true);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  ok_ = ok;
  connect(ok, &QPushButton::clicked, this, &StartupOptionsDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // Only the width is fixed; the wrapped labels decide the height.
  setFixedWidth(420);
}

// Null for a number that is not one of the three options.
QAbstractButton* StartupOptionsDialog::OptionButton(int option) const {
  return group_->button(option);
}

void StartupOptionsDialog::accept() {
  // The message box comes up while the dialog is still open and owns it; the dialog then closes as
  // accepted even when the desk was not found.
  if (const auto message = options_.Apply(group_->checkedId())) ShowMessage(this, "", *message);
  QDialog::accept();
}

}  // namespace jv::maint
