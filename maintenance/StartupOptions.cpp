/*
 * Turns the chosen way of starting into changes of win.ini, system.ini and the settings file. The
 * constructor reads the current shell once, and Apply later records that value when the desk takes
 * its place. Apply prepares the new run line first, then handles the option, and saves the
 * settings last, so that everything passed to Record goes out in one write.
 */
#include "StartupOptions.h"

#include <sys/stat.h>

#include "AsciiCase.h"
#include "ConverterFiles.h"
#include "OldEditionRemoval.h"
#include "SystemFolders.h"

namespace jv::maint {
namespace {

constexpr const char* kSection = "Joyvale";

// A run-line entry that starts a desk: its file name is the desk's, in either form.
bool IsDeskEntry(const std::string& entry) {
  // Without a separator find_last_of gives npos, and npos + 1 is 0, so a bare name is compared
  // whole. "C:\JV\joyvale.exe" matches, "myjoyvale.exe" does not.
  const std::string name = asciiUpper(entry.substr(entry.find_last_of("\\/") + 1));
  return name == "JOYVALE.EXE" || name == "JOYVALE";
}

std::string Replace(std::string text, const std::string& mark, const std::string& value) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), value);
    // The search goes on behind the inserted value; a value that holds the mark itself would
    // otherwise be replaced without end.
    at += value.size();
  }
  return text;
}

}  // namespace

std::string SettingsFilePath(const std::string& targetFolder) {
  return targetFolder + FindEntryIgnoringCase(targetFolder, "joyvale.ini");
}

// The mode passed to Save counts for a new file only, so an existing one must be narrowed before
// its content is replaced.
bool SaveSettingsFile(const LegacyIni& settings) {
  ::chmod(settings.File().c_str(), 0600);  // a file that is not there yet gets it on creation
  return settings.Save(0600);
}

std::string DeskProgramIn(const std::string& folder) {
  return folder + "Joyvale";
}

StartupOptions::StartupOptions(std::string targetFolder) : targetFolder_(std::move(targetFolder)) {
  const auto system = LegacyIni::Load(GetWindowsFolder() + "/system.ini");
  shell_ = system ? system->Get("boot", "shell", "Explorer.exe") : "Explorer.exe";
}

std::string StartupOptions::ShellReplacementText() const {
  return Replace(
      "Joyvale replaces %s as the Windows shell.  You cannot use %s unless you add it to "
      "Joyvale as an application.",
      "%s", shell_);
}

// Keeps the pair in recorded_ as well, in the order written; a second Apply appends its pairs
// again.
void StartupOptions::Record(LegacyIni& settings, const std::string& key, const std::string& value) {
  settings.Set(kSection, key, value);
  recorded_.emplace_back(key, value);
}

std::optional<std::string> StartupOptions::Apply(int option) {
  std::string folder = targetFolder_;
  // The ini lines get the folder as MakeShortPath leaves it, while the messages name targetFolder_
  // unchanged.
  const bool found = MakeShortPath(folder);
  const std::string program = DeskProgramIn(folder);
  auto settings = LegacyIni::Load(SettingsFilePath(targetFolder_));

  const std::string winIniPath = GetWindowsFolder() + "/win.ini";
  auto winIni = LegacyIni::Load(winIniPath);
  std::string run;
  if (winIni) {
    for (const std::string& entry : SplitText(winIni->Get("windows", "run"), ' ')) {
      // Desk entries go whatever the option, so applying twice adds no second one and options 1
      // and 2 end an earlier automatic start. Empty pieces go too, leaving single blanks.
      if (!entry.empty() && !IsDeskEntry(entry)) run += (run.empty() ? "" : " ") + entry;
    }
  }

  std::optional<std::string> message;
  const std::string missing = "Could not find \"" + DeskProgramIn(targetFolder_) + "\".\n";
  if (option == kWithWindows) {
    if (found) {
      run += (run.empty() ? "" : " ") + program;
    } else {
      message = missing + " Joyvale was not set to run at Windows Startup.";
    }
  } else if (option == kAsShell) {
    if (found) {
      if (settings) Record(*settings, "shell", shell_);
      if (auto system = LegacyIni::Load(GetWindowsFolder() + "/system.ini")) {
        system->Set("boot", "shell", program);
        system->Save();
      }
    } else {
      message = missing + " Joyvale was not set to run as Windows Shell.";
    }
  }
  if (winIni) {
    winIni->Set("windows", "run", run);
    winIni->Save();
  }
  // When the desk was not found the option is not recorded, and the settings file keeps its
  // earlier one.
  if (!message && settings) Record(*settings, "StartupOptions", std::to_string(option));
  if (settings) SaveSettingsFile(*settings);
  return message;
}

}  // namespace jv::maint
