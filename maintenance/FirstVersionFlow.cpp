/*
 * Runs the converter as a line of gates: an unusable target folder, no first version found, or a
 * refusal by the parents each end it before anything is converted. The start-up options are asked
 * for as soon as the target is valid, whether or not a first version was found. When the target's
 * existing data is deleted to make room, the settings file is cut back to those recorded options
 * before the conversion adds to it.
 */
#include "FirstVersionFlow.h"

#include <unistd.h>

#include "ConverterFiles.h"
#include "DeskProgramLocator.h"
#include "FileNames.h"
#include "FirstVersionConversion.h"
#include "StartupOptions.h"

namespace jv::maint {
namespace {

// The settings file of the new installation after its first-version data was deleted: only
// what the start-up options put there.
void ResetSettingsFile(const std::string& targetFolder, const StartupOptions& options) {
  const std::string file = SettingsFilePath(targetFolder);
  if (options.Recorded().empty()) {
    ::unlink(file.c_str());
    return;
  }
  auto settings = LegacyIni::Load(file);
  if (!settings) return;  // one that does not read is left alone
  // Drops the sections that described the deleted children and programs, which would otherwise
  // outlive their data.
  settings->Clear();
  for (const auto& [key, value] : options.Recorded()) settings->Set("Joyvale", key, value);
  SaveSettingsFile(*settings);
}

}  // namespace

std::optional<std::string> TargetFolderOf(const std::string& commandLine) {
  std::string folder = commandLine;
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  if (folder.empty() || folder[0] != '/' || !FolderExists(folder)) return std::nullopt;
  // Callers append entry names directly, so the '/' must be there: "/opt/joy//" gives "/opt/joy/".
  return folder + "/";
}

void RunFirstVersionConverter(const std::string& commandLine, ConverterDialogs& dialogs) {
  const std::optional<std::string> program = LocateDeskProgram();
  const std::optional<std::string> target = TargetFolderOf(commandLine);
  if (!target) {
    dialogs.Tell("Could not find the folder \"" + commandLine +
                 "\".\nJoyvale was not set up and nothing was converted.");
    return;
  }
  StartupOptions options(*target);
  dialogs.ShowStartupOptions(options);
  if (!program) return;

  const std::string source = GetFolderPart(*program);
  const bool sameFolder = SameFile(source, *target);
  // 0 is the choice to add; any other answer ends the run without converting.
  if (dialogs.ShowFoundCopy() != 0) return;
  // In place, Ad1 holds the very data about to be converted, so it must not be deleted.
  if (!sameFolder) {
    const std::string data = *target + FindEntryIgnoringCase(*target, "Ad1");
    if (FolderExists(data)) {
      if (!dialogs.Ask("Adding existing Kids and Applications will destroy any existing Joyvale "
                       "information.\nDo you want to proceed?")) {
        return;
      }
      RemoveFolderTree(data, [&](const std::string& text) { dialogs.Tell(text); });
      ResetSettingsFile(*target, options);
    }
  }
  FirstVersionConversion conversion(source, *target, sameFolder);
  dialogs.RunConversion(conversion);
}

}  // namespace jv::maint
