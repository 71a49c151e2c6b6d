// The question before the adults visit a site from the sites page: as a child sees it or
// without restriction. The answer is remembered ("VisitSiteKidsEyeView"), and with its check
// on the question is not asked again ("ShowVisitSiteDlg").
#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

class CVisitSiteDlg : public QDialog {
 public:
  enum View : int { kChildView = 0, kUnrestrictedView = 1 };

  explicit CVisitSiteDlg(QWidget* parent);

  // The view chosen; read after OK.
  View Chosen() const;

  QRadioButton* ViewButton(View view) const { return view == kChildView ? child_ : unrestricted_; }
  QCheckBox* DontAskCheck() const { return dontAsk_; }

  // Writes the choice; Cancel writes nothing.
  void accept() override;

  // The settings as the sites page reads them.
  static bool ShouldAsk();
  static bool KidsEyeViewSetting();

 private:
  QRadioButton* child_ = nullptr;
  QRadioButton* unrestricted_ = nullptr;
  QCheckBox* dontAsk_ = nullptr;
};
