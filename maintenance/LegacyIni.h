// An INI file held whole in memory and written back in one atomic replacement, so that a run
// that is killed leaves the old file or the new one: the earlier edition's and the Windows
// folder's files (win.ini, system.ini, wininit.ini, apps.ini, kids.ini, joyvale.ini: Windows-1252
// text with CR LF line ends) and the desk's own files that must change in one step (UTF-8).
// The private-profile rules apply: sections and keys ignoring ASCII case, the first match
// wins, quotes around a value dropped on reading; every line not changed stays as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace jv::maint {

class LegacyIni {
 public:
  // An empty file when it does not exist; no value when it exists but cannot be read.
  enum class Encoding { Windows1252, Utf8 };
  static std::optional<LegacyIni> Load(const std::string& file,
                                       Encoding encoding = Encoding::Windows1252);

  std::string Get(const std::string& section, const std::string& key,
                  const std::string& def = "") const;
  int GetInt(const std::string& section, const std::string& key, int def) const;
  bool HasSection(const std::string& section) const;
  bool HasKey(const std::string& section, const std::string& key) const;
  // The section names in file order.
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(const std::string& section) const;
  // Replaces the first match, else adds the key at the end of the section (the section at
  // the end of the file when missing).
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Removes every double-quote character from every line.
  void RemoveQuotes();
  // Drops every line: the file is to be written anew.
  void Clear();

  // Writes the file atomically when it was changed; false when that fails. A new file gets
  // `newFileMode` (less the umask), an existing one keeps its permissions.
  bool Save(unsigned newFileMode = 0666) const;
  const std::string& File() const { return file_; }

 private:
  // Index of the section header line, or lines_.size().
  size_t FindSection(const std::string& section) const;
  // Index of the key's line within the section starting at `header`, or none.
  std::optional<size_t> FindKey(size_t header, const std::string& key) const;

  std::string file_;
  Encoding encoding_ = Encoding::Windows1252;
  std::vector<std::string> lines_;
  std::string lineEnd_ = "\r\n";
  bool finalLineEnd_ = true;
  bool changed_ = false;
};

// UTF-8 text to Windows-1252; a character it cannot hold becomes '?'.
std::string EncodeWindows1252(const std::string& text);

}  // namespace jv::maint
