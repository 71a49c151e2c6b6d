// The adults' gate, "Mot de passe adultes": the adults' password opens the section ("Entrer
// dans la section Adultes", Enter) or asks to quit the program ("Quitter Joyvale"). A wrong
// password shows the error line for three seconds and empties the text; the third one ends
// the dialog as cancelled.
#pragma once

#include <QTimer>
#include <optional>
#include <string>

#include "AdultPassCheck.h"
#include "CAdultDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CAdultPassDlg final : public CAdultDialog {
 public:
  // The result of the quit button (the dialog's other results are Accepted and Rejected).
  static constexpr int kQuit = 1123;
  static constexpr int kErrorShownMs = 3000;

  explicit CAdultPassDlg(QWidget* parent);

  // The stored form of the password to check against; set before the dialog runs.
  void SetStoredPassword(const std::string& stored) { check_.emplace(stored); }

  QLineEdit* Edit() const { return edit_; }
  QPushButton* EnterButton() const { return enter_; }
  QPushButton* QuitButton() const { return quit_; }
  QLabel* ErrorLine() const { return error_; }

  void accept() override;
  void OnQuit();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // True when the typed text is the password; a refusal updates the dialog and may end it.
  bool CheckPassword();
  void OnTextChanged(const QString& text);

  std::optional<AdultPassCheck> check_;
  QLineEdit* edit_;
  QLabel* error_;
  QPushButton* enter_;
  QPushButton* quit_;
  QTimer errorTimer_;
};
