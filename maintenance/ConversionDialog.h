// The conversion dialog "Joyvale File Conversion" (102): a status line (1000) and a name line
// (1001) while the conversion runs. The conversion starts from the dialog's own event, posted
// when it is first drawn (so that it is on the screen while it works), runs on this thread,
// and closes the dialog as cancelled.
#pragma once

#include <QDialog>
#include <QEvent>

#include "FirstVersionConversion.h"

class QAbstractButton;
class QLabel;

namespace jv::maint {

class ConversionDialog : public QDialog, public ConversionStatus {
  Q_OBJECT

 public:
  // The system's WM_USER + 256.
  static constexpr QEvent::Type kConvertEvent = static_cast<QEvent::Type>(QEvent::User + 256);

  explicit ConversionDialog(FirstVersionConversion& conversion, QWidget* parent = nullptr);

  void SetStatusText(const std::string& text) override;
  void SetNameText(const std::string& text) override;
  QString StatusText() const;
  QString NameText() const;
  QAbstractButton* CancelButton() const { return cancel_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  FirstVersionConversion& conversion_;
  QLabel* status_;
  QLabel* name_;
  QAbstractButton* cancel_;
  bool posted_ = false;
};

}  // namespace jv::maint
