// A freedesktop Desktop Entry: a ".desktop" file of the application folders, or a desk
// item's shortcut file under the name the desk gives it. Reads and sets the keys of the
// "Desktop Entry" group that shortcuts use; the rest of the file is kept as it was when the
// entry is saved again.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ExecLine.h"
#include "KeyFile.h"

namespace jv {

class DesktopEntry {
 public:
  // A new application entry ("Type=Application").
  DesktopEntry();
  // No value when the file cannot be read or has no "Desktop Entry" group.
  static std::optional<DesktopEntry> load(const std::filesystem::path& file);
  bool save(const std::filesystem::path& file) const;

  std::string type() const;
  std::string name() const;  // in the locale of messages when the file has it
  // The name in `locale` (lang_COUNTRY…) when the file has it, else the plain name.
  std::string nameIn(std::string_view locale) const;
  std::string comment() const;
  std::string exec() const;  // the command line, string escapes undone
  std::string path() const;  // the working folder
  std::string icon() const;  // an icon name or an absolute file
  bool terminal() const;
  // "NoDisplay": the entry is not shown in menus; "Hidden": the entry counts as deleted.
  bool noDisplay() const;
  bool hidden() const;
  // The program whose presence tells that the application is installed; empty for none.
  std::string tryExec() const;
  // The class of the windows the application makes, when it tells.
  std::string startupWmClass() const;

  // Setting a name or a comment drops its translations, so the new text is what shows.
  void setName(const std::string& name);
  void setComment(const std::string& comment);
  void setExec(const std::string& line);
  void setCommand(const std::vector<std::string>& argv);  // Exec := ExecLine::join(argv)
  void setPath(const std::string& folder);
  void setIcon(const std::string& icon);
  void setTerminal(bool terminal);

  // The Exec line as an argument vector, its field codes expanded with `files` and this
  // entry's icon, name and location; no value when the line is invalid or empty.
  std::optional<std::vector<std::string>> command(const std::vector<std::string>& files = {}) const;

 private:
  std::string string(const char* key) const;
  // The key's value for `locale`, by default the messages' locale.
  std::string localeString(const char* key) const;
  std::string localeString(const char* key, std::string_view locale) const;
  void setString(const char* key, const std::string& text);

  KeyFile file_;
  std::filesystem::path location_;  // the file it was loaded from
};

}  // namespace jv
