/*
 * Carries settings from older places into the current ones, in two independent jobs. One moves
 * whole sections of joyvale.ini into apps.ini or kids.ini, converting Windows-1252 text to UTF-8
 * on the way. The other takes a program off the run line of win.ini and merges in the entries
 * saved in the settings. Both write the new place before clearing the old one, so a failed write
 * leaves the source to try again from.
 */
#include "SettingsMigration.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "AsciiCase.h"
#include "DeskStrings.h"
#include "PrivateProfile.h"
#include "Settings.h"
#include "SystemFolders.h"
#include "TextDecoding.h"

namespace jv {
namespace {

// Where a section of the old file goes; empty when it stays.
std::string TargetFile(const std::string& section) {
  // The match is case-sensitive and the size is tested before any index: "Kids" goes to kids.ini
  // by its first and fourth letters, while "kids" stays.
  if (section.size() >= 2 && section[0] == 'A' && section[1] == 'p') return "apps.ini";
  if (section.size() >= 2 && section[0] == 'K' && section[1] == 'd') return "kids.ini";
  if (section.size() >= 4 && section[0] == 'K' && section[3] == 's') return "kids.ini";
  return {};
}

// A value of the old file as UTF-8, a trailing and a leading double quote dropped.
std::string OldValue(const std::string& file, const std::string& section, const std::string& key) {
  std::string value = decodeWindows1252(profileString(file, section, key, ""));
  // At most one quote goes from each end. A lone quote empties the value here, hence the second
  // empty test.
  if (!value.empty() && value.back() == '"') value.pop_back();
  if (!value.empty() && value.front() == '"') value.erase(0, 1);
  return value;
}

bool MoveSection(const std::string& oldFile, const std::string& section,
                 const std::string& target) {
  const std::string name = decodeWindows1252(section);
  // Clearing the target section first means a repeat after a failure leaves no stale keys from the
  // earlier attempt.
  if (!deleteProfileSection(target, name)) return false;
  for (const std::string& key : profileKeys(oldFile, section)) {
    if (equalsIgnoringAsciiCase(key, "Path")) continue;
    std::string newKey = decodeWindows1252(key);
    std::string value = OldValue(oldFile, section, key);
    // Path is folded in here instead of being copied: Path=C:\Games with Executable=play.exe
    // becomes Name=C:\Games\play.exe.
    if (equalsIgnoringAsciiCase(key, "Executable")) {
      newKey = "Name";
      value = OldValue(oldFile, section, "Path") + "\\" + value;
    }
    if (!writeProfileString(target, name, newKey, value)) return false;
  }
  return deleteProfileSection(oldFile, section);
}

std::vector<std::string> SplitAtBlanks(const std::string& line) {
  std::vector<std::string> entries;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
    // The last entry has no blank after it, so npos is cut to the line's length and the next
    // search ends the loop.
    const size_t end = std::min(line.find_first_of(" \t", at), line.size());
    entries.push_back(line.substr(at, end - at));
    at = end;
  }
  return entries;
}

std::string JoinWithBlanks(const std::vector<std::string>& entries) {
  std::string line;
  for (const std::string& entry : entries) line += (line.empty() ? "" : " ") + entry;
  return line;
}

// Drops every entry equal to `program` ignoring case; true when one was dropped.
bool RemoveProgram(std::vector<std::string>& entries, const std::string& program) {
  return std::erase_if(entries, [&](const std::string& entry) {
           return equalsIgnoringAsciiCase(entry, program);
         }) > 0;
}

}  // namespace

bool MigrateOldSettingsFile(const std::string& folder) {
  const std::filesystem::path base(folder);
  const std::string oldFile = (base / "joyvale.ini").string();
  // Stops at the first section that fails; those already moved stay moved.
  for (const std::string& section : profileSections(oldFile)) {
    const std::string target = TargetFile(section);
    if (!target.empty() && !MoveSection(oldFile, section, (base / target).string())) return false;
  }
  return true;
}

bool MigrateRunLine(const std::string& programPath) {
  const std::string winIni = GetWindowsFolder() + "/win.ini";
  std::vector<std::string> entries = SplitAtBlanks(profileString(winIni, "windows", "run", ""));
  // False means either that the program was not on the line, with nothing changed, or that the
  // write below failed.
  if (!RemoveProgram(entries, programPath)) return false;

  const std::string section = DeskString(IDS_PRODUCT_NAME);
  std::string saved;
  ReadSettingString(section, "run", &saved, "");
  std::vector<std::string> savedEntries = SplitAtBlanks(saved);
  RemoveProgram(savedEntries, programPath);
  // The line's own entries come first, so their order and spelling win over saved duplicates.
  entries.insert(entries.end(), savedEntries.begin(), savedEntries.end());
  // The saved entries are let go only once the line holds them.
  if (!writeProfileString(winIni, "windows", "run",
                          RemoveDuplicateRunEntries(JoinWithBlanks(entries)))) {
    return false;
  }
  WriteSettingString(section, "run", "");
  return true;
}

// Keeps the first spelling of each entry: "a.exe B.exe A.EXE" becomes "a.exe B.exe".
std::string RemoveDuplicateRunEntries(const std::string& line) {
  std::vector<std::string> kept;
  for (const std::string& entry : SplitAtBlanks(line)) {
    if (std::none_of(kept.begin(), kept.end(), [&](const std::string& earlier) {
          return equalsIgnoringAsciiCase(earlier, entry);
        })) {
      kept.push_back(entry);
    }
  }
  return JoinWithBlanks(kept);
}

}  // namespace jv
