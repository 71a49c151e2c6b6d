/*
 * Shows two lines of progress text and a Cancel button while a conversion runs on the same thread.
 * The first paint posts a custom event; once the event loop delivers it, the handler passes this
 * dialog to the conversion as its status display, reports a failure and closes the dialog.
 */
#include "ConversionDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "MaintenanceDialogs.h"

namespace jv::maint {
namespace {

QLabel* CentredLine(int id, QWidget* parent) {
  auto* label = new QLabel(parent);
  // The number becomes the object name, so each label can be looked up as "1000" or "1001".
  label->setObjectName(QString::number(id));
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumWidth(280);
  return label;
}

}  // namespace

ConversionDialog::ConversionDialog(FirstVersionConversion& conversion, QWidget* parent)
    : QDialog(parent),
      conversion_(conversion),
      status_(CentredLine(1000, this)),
      name_(CentredLine(1001, this)) {
  setWindowTitle(QStringLiteral("Joyvale File Conversion"));
  // The program's icon, shown when the dialog is minimised.
  setWindowIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("2"));
  cancel_ = cancel;
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addWidget(name_);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

void ConversionDialog::SetStatusText(const std::string& text) {
  status_->setText(QString::fromStdString(text));
  status_->repaint();  // the conversion holds this thread: show each line as it comes
}

void ConversionDialog::SetNameText(const std::string& text) {
  name_->setText(QString::fromStdString(text));
  name_->repaint();
}

QString ConversionDialog::StatusText() const {
  return status_->text();
}

QString ConversionDialog::NameText() const {
  return name_->text();
}

void ConversionDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // A window is painted many times; the flag lets only the first paint start a conversion.
  if (!posted_) {
    posted_ = true;
    // Posting returns at once, so the paint ends before the conversion begins. Qt takes ownership
    // of the event and deletes it.
    QCoreApplication::postEvent(this, new QEvent(kConvertEvent));
  }
}

bool ConversionDialog::event(QEvent* event) {
  if (event->type() != kConvertEvent) return QDialog::event(event);
  // This disables Cancel as well, and nothing enables it again: reject() follows success and
  // failure alike, so the dialog's result does not tell them apart.
  setEnabled(false);
  if (!conversion_.ConvertProgramList(*this)) {
    ShowMessage(this, "",
                "The settings file could not be written.\nThe existing Kids and Applications "
                "were not added.");
  }
  reject();
  return true;
}

}  // namespace jv::maint
