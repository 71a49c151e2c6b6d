// Files in the freedesktop key-file syntax (Desktop Entry files, icon theme indexes):
// "[Group]" headers, "Key=Value" entries, '#' comments. Names are compared exactly (case
// matters); the first entry of a key in its group wins. Every line is kept, so a file written
// back changes only the entries that were set or removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

class KeyFile {
 public:
  static KeyFile parse(std::string_view text);
  // No value when the file cannot be read.
  static std::optional<KeyFile> load(const std::filesystem::path& file);
  std::string text() const;
  // Replaces the file atomically (AtomicFile.h), keeping its permissions.
  bool save(const std::filesystem::path& file) const;

  bool hasGroup(std::string_view group) const;
  // The raw value (escapes not undone), or no value when the group or key is missing.
  std::optional<std::string> value(std::string_view group, std::string_view key) const;
  // value() of the best "key[locale]" for `locale` (lang_COUNTRY.ENCODING@MODIFIER): tries
  // lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang, then the key itself.
  std::optional<std::string> localeValue(std::string_view group, std::string_view key,
                                         std::string_view locale) const;
  // Replaces the first entry of the key, or adds one at the end of the group (the group is
  // added at the end of the file when missing). Line breaks in `raw` are written escaped.
  void setValue(std::string_view group, std::string_view key, std::string_view raw);
  // Removes the key and every "key[locale]" variant of it.
  void removeKey(std::string_view group, std::string_view key);

  // The locale of messages: LC_ALL, LC_MESSAGES or LANG, the first one set.
  static std::string messagesLocale();
  // String values: "\s", "\n", "\t", "\r" and "\\" stand for a blank, a line feed, a tab, a
  // carriage return and a backslash; any other backslash stays as it is.
  static std::string unescape(std::string_view raw);
  static std::string escape(std::string_view text);

 private:
  struct Line {
    std::string text;
    std::string group;  // for a header line: its group; else the group the line lies in
    bool header = false;
    std::string key;  // for an entry; empty otherwise
  };

  int findEntry(std::string_view group, std::string_view key) const;
  static std::string_view rawValue(const std::string& line);

  std::vector<Line> lines_;
};

}  // namespace jv
