// What the pages of the child settings window share: the page's help context, and on every
// page but the general one a heading with the child's picture and names as the general page
// holds them at the moment, so the adult always sees whose settings these are.
#pragma once

#include <QWidget>

class CKidSettingsWin;
class QLabel;

class CKidSetBasePage : public QWidget {
  Q_OBJECT
 public:
  CKidSetBasePage(int helpContext, CKidSettingsWin* sheet);

  int GetHelpContext() const { return m_helpContext; }
  CKidSettingsWin* Sheet() const { return m_sheet; }

  // The heading shown again from the general page (the page's activation).
  void RefreshHeading();
  QLabel* FirstNameLabel() const { return m_firstName; }
  QLabel* LastNameLabel() const { return m_lastName; }

 signals:
  // A control of the page changed: the sheet enables its apply button.
  void modified();

 protected:
  // The heading: the picture in its 40 × 40 frame and the two names.
  QWidget* MakeHeading();
  void showEvent(QShowEvent* event) override;

 private:
  int m_helpContext;
  CKidSettingsWin* m_sheet;
  QLabel* m_picture = nullptr;
  QLabel* m_firstName = nullptr;
  QLabel* m_lastName = nullptr;
};
