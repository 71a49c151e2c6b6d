// "Options de recherche pour l'ajout d'applications": the adults choose the automatic search
// of the Start menus or their own search with the file dialog. The choice starts from the
// setting "AutoAddApp" (default the automatic search) and OK writes it back.
#pragma once

#include <QDialog>

class QRadioButton;

class CAddAppAuto : public QDialog {
 public:
  explicit CAddAppAuto(QWidget* parent);

  // 1 automatic search, 0 manual.
  int Choice() const { return m_choice; }
  void SetChoice(int choice);

  QRadioButton* AutomaticButton() const { return m_automatic; }
  QRadioButton* ManualButton() const { return m_manual; }

  void accept() override;

 private:
  int m_choice = 1;
  QRadioButton* m_automatic;
  QRadioButton* m_manual;
};
