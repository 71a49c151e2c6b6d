// The exit page of the preferences: how a child may leave the desk. 0 only through the adults'
// section, 1 the child's exit switches the computer off, 2 the child may return to the system.
#pragma once

#include <functional>

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class PrefsRadioGroup;

class CPrefsExitPage : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kPrefsExitHelpContext;

  // `startupChoice`: the start-up page's current choice, for the warning of message 59308.
  explicit CPrefsExitPage(std::function<int()> startupChoice, QWidget* parent = nullptr);

  int Choice() const { return m_current; }
  bool OnApply() override;

  PrefsRadioGroup* Group() const { return m_group; }

 private:
  void OnClicked();

  std::function<int()> m_startupChoice;
  int m_current;
  PrefsRadioGroup* m_group = nullptr;
};
