// The adults' address bar below the tool bar: the label " Adresse " and an editable combo box
// holding the address history (AddressHistory). Enter in its edit field sends the typed text,
// a pick from the list sends that entry (the list's order stays), Tab moves to the page, and a
// Tab released in the page comes back here. A typed address that loads enters the history.
#pragma once

#include <QWidget>
#include <filesystem>

#include "AddressHistory.h"

class QComboBox;
class QLineEdit;

namespace jv {

class AddressBar : public QWidget {
  Q_OBJECT

 public:
  AddressBar(std::filesystem::path historyFile, QWidget* parent);

  QComboBox* Box() const { return box_; }
  QLineEdit* Edit() const;
  // Whether the edit field has the focus (for the Edit menu).
  bool HasFocus() const { return hasFocus_; }

  // Tab released inside `page` brings the focus to the edit field.
  void WatchPage(QWidget* page);
  // A navigation ended at `url`: the box shows it, and a typed one enters the history.
  void NavigationComplete(const QString& url);

 signals:
  // An address to go to, typed (Enter) or picked from the list.
  void addressChosen(const QString& address);
  void pageFocusWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillList();

  AddressHistory history_;
  QComboBox* box_ = nullptr;
  bool hasFocus_ = false;
  bool typed_ = false;  // the navigation under way was typed
  int pressed_ = 0;     // Enter or Tab pressed in the box, acted on at its release
};

}  // namespace jv
