// What the start-up options dialog does: how the desk of `targetFolder` is to start with the
// session. The Windows folder's win.ini and system.ini stand for the system's; the choice is
// kept in the new installation's settings file.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LegacyIni.h"

namespace jv::maint {

// The new installation's settings file, target folder + "joyvale.ini" found ignoring case:
// the options and then the converted programs and children go into it.
std::string SettingsFilePath(const std::string& targetFolder);
// Writes it in one replacement, readable by its owner only (the first version's children's
// passwords were kept there). False when it could not be written.
bool SaveSettingsFile(const LegacyIni& settings);

class StartupOptions {
 public:
  enum Option { kWithWindows = 0, kAsShell = 1, kByHand = 2 };

  // `targetFolder` ends in '/'.
  explicit StartupOptions(std::string targetFolder);

  // `OnInitDialog`: the shell of system.ini ("Explorer.exe" when none) and the text that
  // tells what the desk replaces.
  const std::string& CurrentShell() const { return shell_; }
  std::string ShellReplacementText() const;

  // `ApplyStartupOption`: the run line of win.ini loses every desk entry and, with option 0,
  // gets the new desk; option 1 makes the new desk the shell; the option is kept in the
  // settings file. The message to show when the new desk was not found, else none.
  std::optional<std::string> Apply(int option);

  // The keys `Apply` put into the settings file's section "Joyvale", so that they can be
  // written again into a settings file that was emptied.
  const std::vector<std::pair<std::string, std::string>>& Recorded() const { return recorded_; }

 private:
  void Record(LegacyIni& settings, const std::string& key, const std::string& value);

  std::string targetFolder_;
  std::string shell_;
  std::vector<std::pair<std::string, std::string>> recorded_;
};

// The desk program of this system in `folder`: the loader's form of "Joyvale.exe".
std::string DeskProgramIn(const std::string& folder);

}  // namespace jv::maint
