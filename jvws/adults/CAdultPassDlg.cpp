/*
 * Builds the password box and puts each attempt through one check. The enter and quit buttons both
 * end in CheckPassword, which lets the dialog close with the matching result, refuses and empties
 * the field, or rejects the dialog. One AdultPassCheck object is kept between attempts, so
 * SetStoredPassword has to come before the first one; a later call replaces that object.
 */
#include "CAdultPassDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AdultHelpButton.h"
#include "ProgramHelp.h"

namespace {

const QColor kLightGrey(192, 192, 192);

}  // namespace

CAdultPassDlg::CAdultPassDlg(QWidget* parent)
    : CAdultDialog(parent, jv::kAdultPasswordHelpContext),
      edit_(new QLineEdit(this)),
      error_(new QLabel(QStringLiteral("Mot de passe incorrect. Essayez à nouveau."), this)),
      enter_(new QPushButton(QStringLiteral("Entrer dans la section Adultes"), this)),
      quit_(new QPushButton(QStringLiteral("Quitter Joyvale"), this)) {
  setWindowTitle(QStringLiteral("Mot de passe adultes"));
  QPalette grey = palette();
  grey.setColor(QPalette::Window, kLightGrey);
  grey.setColor(QPalette::Button, kLightGrey);
  setPalette(grey);
  setAutoFillBackground(true);
  QPalette white = edit_->palette();
  white.setColor(QPalette::Base, Qt::white);
  white.setColor(QPalette::Text, Qt::black);
  edit_->setPalette(white);
  QPalette red = error_->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  error_->setPalette(red);

  edit_->setEchoMode(QLineEdit::Password);
  edit_->setMaxLength(AdultPassCheck::kMaxTyped);
  error_->hide();
  enter_->setDefault(true);
  enter_->setEnabled(false);
  quit_->setEnabled(false);
  // Without auto-default this button cannot take over Enter when it has the focus; the key still
  // goes to the default enter button.
  quit_->setAutoDefault(false);
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  cancel->setAutoDefault(false);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(enter_);
  buttons->addWidget(cancel);
  buttons->addWidget(quit_);
  buttons->addWidget(MakeAdultHelpButton(this, jv::kAdultPasswordHelpContext));
  buttons->addStretch();
  auto* fields = new QVBoxLayout;
  fields->addWidget(new QLabel(QStringLiteral("Tapez le mot de passe adultes :"), this));
  fields->addWidget(edit_);
  fields->addWidget(error_);
  fields->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);
  setMinimumWidth(460);

  errorTimer_.setSingleShot(true);
  errorTimer_.setInterval(kErrorShownMs);
  connect(&errorTimer_, &QTimer::timeout, error_, &QLabel::hide);
  connect(edit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { OnTextChanged(text); });
  connect(enter_, &QPushButton::clicked, this, &CAdultPassDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CAdultPassDlg::reject);
  connect(quit_, &QPushButton::clicked, this, [this] { OnQuit(); });
  edit_->setFocus();
}

void CAdultPassDlg::showEvent(QShowEvent* event) {
  CAdultDialog::showEvent(event);
  // The gate has no parent: it takes the keyboard from the full-screen window below it.
  raise();
  activateWindow();
}

// textChanged fires for typing and for changes made by code alike, so the clear() in CheckPassword
// also disables both buttons through here.
void CAdultPassDlg::OnTextChanged(const QString& text) {
  if (error_->isVisible()) error_->hide();
  const bool any = AdultPassCheck::CanSubmit(text);
  enter_->setEnabled(any);
  quit_->setEnabled(any);
}

bool CAdultPassDlg::CheckPassword() {
  if (!check_) check_.emplace(std::string());
  switch (check_->Check(edit_->text())) {
    case AdultPassCheck::Result::kAccepted:
      return true;
    case AdultPassCheck::Result::kEnded:
      // The dialog closes here, and returning false keeps accept() and OnQuit() from setting
      // another result after it.
      reject();
      return false;
    case AdultPassCheck::Result::kRefused:
      break;
  }
  // Clearing comes before showing: clear() emits textChanged at once and OnTextChanged hides a
  // visible error line, so the other order would hide the new message immediately. start() also
  // restarts a running timer, so a refusal one second after another still shows its line for the
  // full 3000 ms.
  edit_->clear();
  error_->show();
  errorTimer_.start();
  edit_->setFocus();
  return false;
}

void CAdultPassDlg::accept() {
  // Enter with nothing typed does nothing, as the disabled button does.
  if (!AdultPassCheck::CanSubmit(edit_->text())) return;
  if (CheckPassword()) CAdultDialog::accept();
}

void CAdultPassDlg::OnQuit() {
  if (!AdultPassCheck::CanSubmit(edit_->text())) return;
  if (CheckPassword()) done(kQuit);
}
