// The found-copy dialog "Joyvale Install" (130): add the first version's children and programs
// to the new installation (radio 1001, chosen at start) or not (radio 1002).
#pragma once

#include <QDialog>

class QAbstractButton;
class QButtonGroup;

namespace jv::maint {

class FoundCopyDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FoundCopyDialog(QWidget* parent = nullptr);

  // 0 to add, 1 not to.
  int Choice() const;
  QAbstractButton* ChoiceButton(int choice) const;
  QAbstractButton* OkButton() const { return ok_; }

 private:
  QButtonGroup* group_;
  QAbstractButton* ok_;
};

}  // namespace jv::maint
