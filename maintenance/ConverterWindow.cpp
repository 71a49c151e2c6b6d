/*
 * Runs the upgrade flow and serves as its display, its source of answers and its window control.
 * The first show event queues the run with a timer, and the window closes itself when the run
 * succeeds. The flow works on the GUI thread and calls back into this object for text, progress
 * and questions.
 */
#include "ConverterWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>

#include "MaintenanceDialogs.h"

namespace jv::maint {

// flow_ is declared before the widgets and is therefore built first, while their pointers are
// still unset. Its constructor may keep the references to this window but must not call through
// them.
ConverterWindow::ConverterWindow(std::string ownFolder, std::string firstArgument)
    : flow_(*this, *this, std::move(ownFolder), std::move(firstArgument)),
      iconImage_(new QLabel(this)),
      waitLabel_(new QLabel("Please wait...", this)),
      infoLabel_(new QLabel("Converting Applications...", this)),
      progressBar_(new QProgressBar(this)) {
  setWindowTitle("Joyvale");
  iconImage_->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  iconImage_->setFixedSize(32, 32);
  infoLabel_->setMinimumSize(263, 27);
  infoLabel_->setWordWrap(true);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  auto* layout = new QGridLayout(this);
  layout->addWidget(iconImage_, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(waitLabel_, 0, 1);
  layout->addWidget(infoLabel_, 1, 1);
  layout->addWidget(progressBar_, 2, 0, 1, 2);
  setMinimumSize(306, 130);
}

void ConverterWindow::SetWaitText(const std::string& text) {
  waitLabel_->setText(QString::fromStdString(text));
}

void ConverterWindow::SetInfoText(const std::string& text) {
  infoLabel_->setText(QString::fromStdString(text).replace('\r', '\n'));
  infoLabel_->repaint();  // the conversion runs on this thread: show each step as it comes
}

void ConverterWindow::SetProgressRange(int maximum) {
  // A range of 0 to 0 would turn the bar into Qt's busy indicator, so a maximum of 0 becomes 1.
  progressBar_->setRange(0, std::max(maximum, 1));
  progressBar_->setValue(0);
}

void ConverterWindow::StepProgress() {
  // Steps beyond the maximum leave the bar full.
  progressBar_->setValue(std::min(progressBar_->value() + 1, progressBar_->maximum()));
}

void ConverterWindow::Tell(const std::string& title, const std::string& text) {
  // Before the window is shown, the message box gets no parent and stands on its own.
  ShowMessage(isVisible() ? this : nullptr, title, text);
}

bool ConverterWindow::Ask(const std::string& title, const std::string& text) {
  return AskYesNo(isVisible() ? this : nullptr, title, text);
}

void ConverterWindow::MinimiseWindow(bool minimised) {
  if (minimised) {
    showMinimized();
  } else {
    showNormal();
  }
}

void ConverterWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!ranOnce_) {
    // Later show events, such as after the window was hidden, must not start the flow again.
    ranOnce_ = true;
    // The zero timer fires from the event loop, after this handler has returned, so showing the
    // window is not held up by the run.
    QTimer::singleShot(0, this, &ConverterWindow::RunOnce);
  }
}

void ConverterWindow::RunOnce() {
  // On an error the window stays until it is closed.
  if (flow_.Run()) close();
}

}  // namespace jv::maint
