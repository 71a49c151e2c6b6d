// The accessories page of the child settings window: one button per installed desk accessory
// whose library describes its page entry (`ACCRES`), and for the accessory being edited
// whether the child's desk shows it, hides it, or starts another program in its place, with
// the accessory's own options. The values reach the child's kid.ini when the sheet saves.
#pragma once

#include <vector>

#include "CKidSetBasePage.h"
#include "ProgramHelp.h"

class CAccessoryPageButton;
class CKid;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jv {
class CJoyvaleApp;
}

class CKidSetAccessoriesPage : public CKidSetBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kChildAccessoriesHelpContext;
  static constexpr int kMaxButtons = 30;

  // The buttons of the installed accessories that describe their page entry.
  CKidSetAccessoriesPage(jv::CJoyvaleApp& app, CKidSettingsWin* sheet);

  // Every button takes the child's values; the first accessory is shown.
  void LoadFromKid(CKid& kid);
  // The controls into the current button, then every button's values into the child.
  void SaveToKid(CKid& kid);
  // "Lancer l'application" needs a program that can be started: else message 59314 and the
  // focus on the path. True for the other choices.
  bool ValidateLaunchPath();
  // Makes button `index` the one being edited, after the current one kept the controls'
  // values (refused while its pending launch path is not valid). -1: only keeps them.
  void SelectAccessory(int index);

  const std::vector<CAccessoryPageButton*>& Buttons() const { return m_buttons; }
  int Current() const { return m_current; }
  QGroupBox* SettingsBox() const { return m_box; }
  QRadioButton* DisplayRadio(int display) const { return m_displayRadios[display]; }
  QLineEdit* PathEdit() const { return m_path; }
  QPushButton* BrowseButton() const { return m_browse; }
  QRadioButton* ChoiceRadio(int choice) const { return m_choiceRadios[choice]; }
  QCheckBox* Option1Check() const { return m_option1; }
  QCheckBox* Option2Check() const { return m_option2; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutButtons();
  // The controls' values into the current button.
  void StoreCurrent();
  // The current button's values into the controls.
  void ShowCurrent();
  void OnDisplayChosen(int display);
  void EnableForDisplay(int display);
  void OnBrowse();
  void Changed();

  bool m_guest = false;
  std::vector<CAccessoryPageButton*> m_buttons;
  int m_current = -1;
  bool m_loading = false;

  QWidget* m_area = nullptr;
  QGroupBox* m_box = nullptr;
  QButtonGroup* m_display = nullptr;
  QRadioButton* m_displayRadios[3] = {};
  QLineEdit* m_path = nullptr;
  QPushButton* m_browse = nullptr;
  QButtonGroup* m_choice = nullptr;
  QRadioButton* m_choiceRadios[3] = {};
  QCheckBox* m_option1 = nullptr;
  QCheckBox* m_option2 = nullptr;
};
