// The setup wizard's start-up and exit page: four levels of security, each a pair of the
// start-up and exit settings and the desk's autostart entry, written at Finish.
#pragma once

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class PrefsRadioGroup;

class CSetWizStartupExitPage : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kWizardStartupExitHelpContext;

  struct Settings {
    int startupOptions;
    int exitOptions;
    bool runServices;  // the desk starts with the session
  };
  // The choice that stored settings show.
  static int ChoiceFor(int startupOptions, int exitOptions);
  // What a choice (0 to 3) writes.
  static Settings SettingsFor(int choice);

  explicit CSetWizStartupExitPage(QWidget* parent = nullptr);

  int Choice() const;
  // Finish: the settings of the choice, and the autostart entry set or removed.
  void Apply();

  PrefsRadioGroup* Group() const { return m_group; }

 private:
  PrefsRadioGroup* m_group = nullptr;
};
