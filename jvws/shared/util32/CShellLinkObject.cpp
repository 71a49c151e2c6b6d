/*
 * Reads and writes shortcut files and reports the outcome as HRESULT codes. Both readers go
 * through LoadLink, which turns either shortcut format into one set of fields, and then copy out
 * what the caller asked for. Creating a shortcut goes through DesktopEntry, while changing an icon
 * edits the key file itself.
 */
#include "CShellLinkObject.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "DesktopEntry.h"
#include "ExecLine.h"
#include "KeyFile.h"
#include "ShellLinkReader.h"
#include "SystemFolders.h"

namespace jv {
namespace {

constexpr const char* kGroup = "Desktop Entry";
constexpr const char* kIconIndexKey = "X-Joyvale-IconIndex";

// Tells a missing shortcut from one that is there but cannot be read. A failed existence check
// counts as missing.
HRESULT LoadFailure(const std::string& link) {
  std::error_code ec;
  return std::filesystem::exists(link, ec) ? E_FAIL : STG_E_FILENOTFOUND;
}

// The shortcut's fields, from a Desktop Entry or an earlier edition's binary shortcut.
std::optional<ShellLink> LoadLink(const std::string& link) {
  // The Desktop Entry form is tried first. An entry that loads but yields no command fails
  // outright and is not retried as a binary shortcut.
  const std::optional<DesktopEntry> entry = DesktopEntry::load(link);
  if (!entry) return ShellLinkReader::read(link);
  const std::optional<std::vector<std::string>> command = entry->command();
  if (!command) return std::nullopt;
  ShellLink fields;
  // The first word of the command is the program; the others are joined again into one command
  // line.
  fields.target = command->front();
  fields.arguments = ExecLine::join({command->begin() + 1, command->end()});
  fields.workingDir = entry->path();
  fields.description = entry->name();
  fields.icon.file = entry->icon();
  // The icon index is a private key, so it is read from the key file directly. A missing key or a
  // text that is not a number gives index 0.
  if (const std::optional<KeyFile> keys = KeyFile::load(link)) {
    fields.icon.index = std::atoi(keys->value(kGroup, kIconIndexKey).value_or("0").c_str());
  }
  return fields;
}

}  // namespace

HRESULT CShellLinkObject::ReadShortcut(const std::string& link, std::string* description,
                                       std::string* workingDir, std::string* target,
                                       std::string* arguments) {
  // Emptied before loading, so a caller that ignores the result does not launch a stale target.
  if (target) target->clear();
  const std::optional<ShellLink> fields = LoadLink(link);
  if (!fields) return LoadFailure(link);
  if (target) *target = ExpandSystemRoot(fields->target);
  if (description) *description = fields->description;
  if (arguments) *arguments = fields->arguments;
  if (workingDir) *workingDir = ExpandSystemRoot(fields->workingDir);
  return S_OK;
}

HRESULT CShellLinkObject::CreateShortcut(const std::string& target, const std::string& link,
                                         const std::string& description) {
  DesktopEntry entry;
  entry.setCommand({target});
  entry.setName(description);
  return entry.save(link) ? S_OK : E_FAIL;
}

HRESULT CShellLinkObject::GetShortcutIcon(const std::string& link, std::string* iconPath,
                                          int* index) {
  const std::optional<ShellLink> fields = LoadLink(link);
  if (!fields) return LoadFailure(link);
  if (iconPath) *iconPath = fields->icon.file;
  if (index) *index = fields->icon.index;
  return S_OK;
}

HRESULT CShellLinkObject::SetShortcutIcon(const std::string& link, const std::string& iconPath,
                                          int index) {
  std::optional<KeyFile> keys = KeyFile::load(link);
  if (!keys) return LoadFailure(link);
  // A key file without the Desktop Entry group is refused before anything in it is changed.
  if (!keys->hasGroup(kGroup)) return E_FAIL;
  keys->removeKey(kGroup, "Icon");  // with its translations, which would hide the new icon
  keys->setValue(kGroup, "Icon", KeyFile::escape(iconPath));
  keys->setValue(kGroup, kIconIndexKey, std::to_string(index));
  return keys->save(link) ? S_OK : E_FAIL;
}

}  // namespace jv
