// The start-up page of the preferences: whether the desk starts with the session (0) or by
// hand (1). Starting with the session is the desk's autostart entry, written or removed when
// the choice changed.
#pragma once

#include <functional>

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class PrefsRadioGroup;

class CPrefsStartupPage : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kPrefsStartupHelpContext;

  // `exitChoice`: the exit page's current choice, for the warning of message 59308.
  explicit CPrefsStartupPage(std::function<int()> exitChoice, QWidget* parent = nullptr);

  int Choice() const;
  bool OnApply() override;

  PrefsRadioGroup* Group() const { return m_group; }

 private:
  void OnClicked();

  std::function<int()> m_exitChoice;
  int m_saved;    // the stored choice
  int m_current;  // the choice on screen
  PrefsRadioGroup* m_group = nullptr;
};
