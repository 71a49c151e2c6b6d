// One accessory's button on the accessories page of the child settings window: its page entry
// (`ACCRES`) from the accessory library, and the child's values for that accessory while the
// adult edits them. The button shows the library's normal picture, and its current picture
// while it is the one being edited (it is then disabled).
#pragma once

#include <QPushButton>
#include <string>

#include "ACCRES.h"

class CKid;

namespace jv {
class ResourceLibrary;
}

class CAccessoryPageButton : public QPushButton {
  Q_OBJECT
 public:
  // The display choices, as the page's radios number them.
  enum Display { kShow = 0, kHide = 1, kLaunch = 2 };

  // Values of the child's kid.ini State.
  static constexpr int kStateHidden = 0;
  static constexpr int kStateShown = 1;
  static constexpr int kStateLaunch = 2;

  // The guest's photo never offers this option: the guest's picture is not the guest's own.
  static constexpr const char* kIconEditingKey = "IconEditing";

  // The button of accessory `accessory` (its index among the installed accessories), the
  // `index`th of the page.
  CAccessoryPageButton(ACCRES settings, const jv::ResourceLibrary& library, int index,
                       int accessory, QWidget* parent);

  const ACCRES& Settings() const { return m_settings; }
  int Index() const { return m_index; }
  int Accessory() const { return m_accessory; }
  // Whether option 1 is offered to `guest`.
  bool OffersOption1(bool guest) const;

  void LoadFromKid(const CKid& kid, bool guest);
  void SaveToKid(CKid& kid, bool guest) const;

  int m_display = kShow;
  std::string m_path;
  int m_option1 = 0;
  int m_option2 = 0;
  int m_choice = -1;  // -1: the accessory offers no choice

 private:
  ACCRES m_settings;
  int m_index;
  int m_accessory;
};
