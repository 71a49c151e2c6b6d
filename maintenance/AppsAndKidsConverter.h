// The earlier edition's programs and children turned into the desk's: each program becomes a
// shortcut of the base list with its settings file, each child a child folder with its kid.ini,
// and the pictures, sounds and excluded programs are copied along.
//
// A run may be killed at any point and leaves only whole programs and children: a program's
// settings file is written before its shortcut, a new child folder is built under a name the
// desk passes by ('_' in front) and renamed into place once whole, and in a child folder that
// already exists each file is replaced atomically, kid.ini's keys in one replacement, last.
// The next run clears a leftover build folder. The earlier files change only where their names
// must (a child's invalid name), each in one atomic replacement.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ConversionView.h"

namespace jv::maint {

// A step that stops the whole conversion, as the earlier shortcut writer's error did.
class ConversionError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One earlier program (`T_AppStruct`), its paths already in this system's form.
struct OldApp {
  std::string title, shortcutPath, programPath, workDir, arguments, volumeName, volumeId,
      collectDocs, iconId, iconPath, order;
};

class AppsAndKidsConverter {
 public:
  explicit AppsAndKidsConverter(ConversionView& view) : view_(view) {}

  // The whole conversion of the earlier program folder `folder`. Throws ConversionError.
  void ConvertAppsAndKids(const std::string& folder);

  // The earlier section name ("App" + n) and the new shortcut file of each converted program.
  const std::vector<std::pair<std::string, std::string>>& ProgramMap() const { return map_; }

  // The oldest settings form: quotes dropped, "Executable" and "Path" turned into "Name" and
  // "Arguments". False when the file could not be rewritten.
  static bool PrepareOldAppList(const std::string& file);
  // No '"', '%', '*', '/', ':', '<', '>', '?', '\' or '|'.
  static bool IsValidKidName(const std::string& name);
  static std::string ReplaceInvalidChars(std::string name, char replacement);
  // A title that can name a file: not empty, no separator, no "..", no control character.
  static bool IsUsableTitle(const std::string& title);

 private:
  void ConvertApplication(const OldApp& app, const std::string& section);
  void ConvertKid(class LegacyIni& kids, const std::string& section);
  std::string LookUpProgram(const std::string& section) const;

  ConversionView& view_;
  std::vector<std::pair<std::string, std::string>> map_;
};

}  // namespace jv::maint
