// The program's help, shown at a help context. The program that has a help window sets the
// handlers; without them help requests do nothing.
#pragma once

#include <functional>

#include "JvwsSharedExport.h"

namespace jv {

// The help context of the picture chooser and its importers.
inline constexpr int kPictureHelpContext = 16;
// The help contexts of the adults' desk-order page and of the adults' gate.
inline constexpr int kDeskOrderHelpContext = 46;
inline constexpr int kAdultPasswordHelpContext = 66;
// The help contexts of the children page and of the child settings window's pages.
inline constexpr int kChildrenPageHelpContext = 13;
inline constexpr int kChildGeneralHelpContext = 14;
inline constexpr int kChildAccessoriesHelpContext = 20;
inline constexpr int kChildProgramsHelpContext = 21;
inline constexpr int kChildSitesHelpContext = 22;
inline constexpr int kChildWebHelpContext = 23;
// The help contexts of the web-sites page and of the site settings dialog.
inline constexpr int kSitesPageHelpContext = 75;
inline constexpr int kSiteSettingsHelpContext = 76;
// The help context of the site chooser.
inline constexpr int kSiteChooserHelpContext = 77;
// The help contexts of the setup wizard's pages.
inline constexpr int kWizardIntroHelpContext = 35;
inline constexpr int kWizardPasswordHelpContext = 36;
inline constexpr int kWizardStartupExitHelpContext = 37;
inline constexpr int kWizardAddKidHelpContext = 38;
inline constexpr int kWizardProgramsHelpContext = 39;
inline constexpr int kWizardWebHelpContext = 40;
inline constexpr int kWizardSitesHelpContext = 41;
// The help contexts of the preferences' tabs.
inline constexpr int kPrefsSoundHelpContext = 42;
inline constexpr int kPrefsAolHelpContext = 45;
inline constexpr int kPrefsPasswordHelpContext = 65;
inline constexpr int kPrefsStartupHelpContext = 68;
inline constexpr int kPrefsExitHelpContext = 70;
inline constexpr int kPrefsWebHelpContext = 72;
// The help contexts of the programs page, the program settings, the instructions for adding
// programs and the search of the Start menus.
inline constexpr int kProgramsPageHelpContext = 19;
inline constexpr int kProgramSettingsHelpContext = 2;
inline constexpr int kAddProgramHelpContext = 3;
inline constexpr int kProgramSearchHelpContext = 5;

struct ProgramHelpHandlers {
  std::function<void(int context)> show;
  std::function<void()> quit;
};

JVWSSHARED_EXPORT void SetProgramHelpHandlers(ProgramHelpHandlers handlers);
// Opens the help at `context`.
JVWSSHARED_EXPORT void ShowProgramHelp(int context);
// Closes the help window.
JVWSSHARED_EXPORT void QuitProgramHelp();

}  // namespace jv
