// The start-up options dialog "Opstartopties" (129), in Dutch: start the desk with Windows, as
// the Windows shell, or by hand. Its OK applies the choice.
#pragma once

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QLabel;

namespace jv::maint {

class StartupOptions;

class StartupOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Radio buttons 1128, 1129 and 1130 stand for the options 0, 1 and 2.
  static constexpr int kFirstOptionId = 1128;

  explicit StartupOptionsDialog(StartupOptions& options, QWidget* parent = nullptr);

  QAbstractButton* OptionButton(int option) const;
  QAbstractButton* OkButton() const { return ok_; }

 protected:
  void accept() override;

 private:
  StartupOptions& options_;
  QButtonGroup* group_;
  QAbstractButton* ok_;
};

}  // namespace jv::maint
