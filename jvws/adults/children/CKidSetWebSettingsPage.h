// The web page of the child settings window: whether the child's daily web time is limited,
// and to how many minutes (5 to 180).
#pragma once

#include "CKidSetBasePage.h"
#include "ProgramHelp.h"

class CKid;
class QCheckBox;
class QSpinBox;

class CKidSetWebSettingsPage : public CKidSetBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kChildWebHelpContext;
  static constexpr int kMinMinutes = 5;
  static constexpr int kMaxMinutes = 180;

  explicit CKidSetWebSettingsPage(CKidSettingsWin* sheet);

  // The check from the child's limit; the minutes from its daily time, brought into range.
  void LoadFromKid(const CKid& kid);
  // The limit, and the minutes as seconds.
  void SaveToKid(CKid& kid) const;
  // With the limit on, minutes outside 5 to 180 are refused: message 59371 and the focus on
  // the minutes.
  bool Validate();

  QCheckBox* LimitCheck() const { return m_limit; }
  QSpinBox* MinutesBox() const { return m_minutes; }

 private:
  QCheckBox* m_limit = nullptr;
  QSpinBox* m_minutes = nullptr;
  bool m_loading = false;
};
