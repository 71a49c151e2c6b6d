/*
 * Gives typed access to one group of a KeyFile. Reading passes through string() or localeString(),
 * which undo the value escapes, and setString() puts them back. The quoting inside Exec is a
 * second layer, left to ExecLine by command() and setCommand().
 */
#include "DesktopEntry.h"

namespace jv {
namespace {

constexpr const char* kGroup = "Desktop Entry";

}  // namespace

DesktopEntry::DesktopEntry() {
  file_.setValue(kGroup, "Type", "Application");
}

std::optional<DesktopEntry> DesktopEntry::load(const std::filesystem::path& file) {
  std::optional<KeyFile> keys = KeyFile::load(file);
  if (!keys || !keys->hasGroup(kGroup)) return std::nullopt;
  DesktopEntry entry;
  // Replaces the constructor's content whole, so a file without a Type key gives an empty type(),
  // not "Application".
  entry.file_ = std::move(*keys);
  entry.location_ = file;
  return entry;
}

// Leaves location_ alone: an entry loaded from one file and saved to another still expands %k to
// the first.
bool DesktopEntry::save(const std::filesystem::path& file) const {
  return file_.save(file);
}

// A missing key and an empty value both read as empty text.
std::string DesktopEntry::string(const char* key) const {
  return KeyFile::unescape(file_.value(kGroup, key).value_or(""));
}

std::string DesktopEntry::localeString(const char* key) const {
  return localeString(key, KeyFile::messagesLocale());
}

std::string DesktopEntry::localeString(const char* key, std::string_view locale) const {
  return KeyFile::unescape(file_.localeValue(kGroup, key, locale).value_or(""));
}

void DesktopEntry::setString(const char* key, const std::string& text) {
  file_.setValue(kGroup, key, KeyFile::escape(text));
}

std::string DesktopEntry::type() const {
  return string("Type");
}
std::string DesktopEntry::name() const {
  return localeString("Name");
}
std::string DesktopEntry::nameIn(std::string_view locale) const {
  return localeString("Name", locale);
}
std::string DesktopEntry::comment() const {
  return localeString("Comment");
}
std::string DesktopEntry::exec() const {
  return string("Exec");
}
std::string DesktopEntry::path() const {
  return string("Path");
}
std::string DesktopEntry::icon() const {
  return localeString("Icon");
}
// Only the exact text "true" counts; "True", "1" or a missing key give false.
bool DesktopEntry::terminal() const {
  return string("Terminal") == "true";
}
bool DesktopEntry::noDisplay() const {
  return string("NoDisplay") == "true";
}
bool DesktopEntry::hidden() const {
  return string("Hidden") == "true";
}
std::string DesktopEntry::tryExec() const {
  return string("TryExec");
}
std::string DesktopEntry::startupWmClass() const {
  return string("StartupWMClass");
}

void DesktopEntry::setName(const std::string& name) {
  // Has to come before setString(), or it would delete the value just set.
  file_.removeKey(kGroup, "Name");
  setString("Name", name);
}

void DesktopEntry::setComment(const std::string& comment) {
  file_.removeKey(kGroup, "Comment");
  setString("Comment", comment);
}

void DesktopEntry::setExec(const std::string& line) {
  setString("Exec", line);
}
// join() doubles percent signs, so an argument "%f" is stored as "%%f" and stays plain text. A
// line with working field codes has to go through setExec().
void DesktopEntry::setCommand(const std::vector<std::string>& argv) {
  setExec(ExecLine::join(argv));
}
void DesktopEntry::setPath(const std::string& folder) {
  setString("Path", folder);
}
void DesktopEntry::setIcon(const std::string& icon) {
  file_.removeKey(kGroup, "Icon");
  setString("Icon", icon);
}
void DesktopEntry::setTerminal(bool terminal) {
  file_.setValue(kGroup, "Terminal", terminal ? "true" : "false");
}

std::optional<std::vector<std::string>> DesktopEntry::command(
    const std::vector<std::string>& files) const {
  std::optional<std::vector<std::string>> argv =
      ExecLine::split(exec(), {files, icon(), name(), location_.string()});
  // A valid line can still yield no arguments, such as "%f" without files. Refusing it here lets
  // callers rely on a first element, the program.
  if (!argv || argv->empty()) return std::nullopt;
  return argv;
}

}  // namespace jv
