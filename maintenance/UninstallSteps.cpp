/*
 * Finds the installed product, offers its shortcuts for copying into a menu group, and takes the
 * product off the system. Shortcuts go from ScanShortcutFolder to CopyCheckedShortcuts, which
 * places them below the folder given by GetMenuFolders. For removal, FindProductRoot supplies a
 * root ending in '/', and the functions that take a product root rely on that slash when they
 * append names. State lives in the registry and on disk, not in this code.
 */
#include "UninstallSteps.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AsciiCase.h"
#include "AtomicFile.h"
#include "AutostartEntry.h"
#include "DeskStrings.h"
#include "ProcessLauncher.h"
#include "RegistryStore.h"
#include "SettingsFolders.h"
#include "SystemFolders.h"
#include "UpgradeChecks.h"
#include "XdgFolders.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

constexpr const char* kEditionKey = "Software\\Quorly\\Joyvale Surfkeep";
constexpr const char* kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kShortcutTo = "SHORTCUT TO ";

std::string UpperExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : asciiUpper(name.substr(dot + 1));
}

// A shell link, or one of the desk's own item files (Desktop Entries under the desk's item
// extension), which is what the base list holds on this system.
bool IsListedShortcut(const std::string& name) {
  const std::string extension = UpperExtension(name);
  return extension == "LNK" || extension == asciiUpper(DeskString(IDS_ITEM_EXTENSION));
}

// The names of the folder's entries that are not folders, in directory order.
std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* listing = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(listing)) {
      struct stat info;
      const std::string path = folder + "/" + entry->d_name;
      // stat follows links, so a link to a folder is left out and so is one whose target is gone.
      // "." and ".." drop out as folders.
      if (::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        names.push_back(entry->d_name);
      }
    }
    ::closedir(listing);
  }
  return names;
}

// The query's result is not looked at: a value left empty is what makes GetMenuFolders take the
// XDG folder instead.
std::string ShellFolder(const char* name) {
  std::string value;
  RegistryStore::forDataRoot().queryString(Hive::CurrentUser, kShellFolders, name, value);
  return StripTrailingSeparators(value);
}

void RemoveFile(const std::string& path) {
  ::unlink(path.c_str());
}

}  // namespace

std::optional<std::string> FindProductRoot() {
  std::string value;
  if (RegistryStore::forDataRoot().queryString(Hive::LocalMachine, kEditionKey, "Install Path",
                                               value) != REG_OK) {
    return std::nullopt;
  }
  value = StripTrailingSeparators(value);
  const size_t slash = value.rfind('/');
  // The root is the parent of the install path: "/opt/joy/JVC" gives "/opt/joy/". "/JVC" is
  // refused, since its parent would be the whole file system, and so is a relative path.
  if (value.empty() || value[0] != '/' || slash == 0 || slash == std::string::npos) {
    return std::nullopt;
  }
  return value.substr(0, slash + 1);
}

std::vector<std::string> ScanShortcutFolder(const std::string& given) {
  const std::string folder = StripTrailingSeparators(given);
  // FileNames has finished reading the folder before the first rename, so renaming cannot disturb
  // the listing. The second pass reads the folder again to get the new names.
  for (const std::string& name : FileNames(folder)) {
    const std::string extension = UpperExtension(name);
    if (extension != "PIF" && extension != "LNK") continue;
    const size_t at = asciiUpper(name).find(kShortcutTo);
    if (at == std::string::npos) continue;
    // 12 is the length of kShortcutTo, and upper-casing ASCII moves no position, so "Shortcut to
    // Paint.lnk" becomes "Paint.lnk".
    const std::string renamed = name.substr(0, at) + name.substr(at + 12);
    // A rename that would replace a file is not made.
    ::renameat2(AT_FDCWD, (folder + "/" + name).c_str(), AT_FDCWD, (folder + "/" + renamed).c_str(),
                RENAME_NOREPLACE);
  }
  std::vector<std::string> shortcuts;
  for (const std::string& name : FileNames(folder)) {
    if (IsListedShortcut(name)) shortcuts.push_back(folder + "/" + name);
  }
  return shortcuts;
}

// Needs a path with a separator in it; a bare file name gives "Error".
std::string FileNameOfPath(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? "Error" : path.substr(cut + 1);
}

std::string ShortcutCaption(const std::string& path) {
  const std::string name = FileNameOfPath(path);
  const size_t dot = name.rfind('.');
  // A name whose only dot comes first is kept whole, as its caption would otherwise be empty.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ShortenPathForDisplay(const std::string& path, int width) {
  const std::string name = FileNameOfPath(path);
  const int length = static_cast<int>(name.size());
  // With width 40 and a name of 10 bytes, 26 bytes of the path, the 4 of the mark and the name
  // make 40. The limit of 15 leaves at least 11 bytes for the start of the path; a longer name is
  // shown without it and may exceed the width. The length is an int so that a width below 15
  // compares correctly.
  if (length <= width - 15) return path.substr(0, width - length - 4) + "...\\" + name;
  return "...\\" + name;
}

MenuFolders GetMenuFolders() {
  MenuFolders folders{ShellFolder("Programs"), ShellFolder("StartUp")};
  if (folders.programs.empty())
    folders.programs = (XdgFolders::dataHome() / "applications").string();
  if (folders.startUp.empty()) folders.startUp = (XdgFolders::configHome() / "autostart").string();
  return folders;
}

std::vector<std::string> ListProgramGroups() {
  const MenuFolders folders = GetMenuFolders();
  const std::string startUpName = FileNameOfPath(folders.startUp);
  std::vector<std::string> groups;
  if (DIR* listing = ::opendir(folders.programs.c_str())) {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      struct stat info;
      // The start-up folder is recognised by its name alone and is not offered as a group.
      if (name == "." || name == ".." || name == startUpName ||
          ::stat((folders.programs + "/" + name).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        continue;
      }
      groups.push_back(name);
    }
    ::closedir(listing);
  }
  return groups;
}

// A backslash separates nested groups, as in "Games\Desk". The slash is refused because
// CopyCheckedShortcuts turns backslashes into slashes. An empty name is valid and means the
// programs folder itself.
bool IsValidGroupName(const std::string& name) {
  if (name == kDefaultGroup) return true;
  if (name.find_first_of("\"*/:<>?|") != std::string::npos) return false;
  if (!name.empty() && name.front() == '\\') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('\\', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Expects a group that IsValidGroupName accepts; it does not check for ".." again.
void CopyCheckedShortcuts(const std::vector<std::string>& shortcuts, const std::string& group) {
  std::string relative = group;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::string folder = GetMenuFolders().programs + (relative.empty() ? "" : "/" + relative);
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const std::string& shortcut : shortcuts) {
    std::ifstream in(shortcut, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Fails for a file that could not be opened. Reading through the buffer iterator sets no
    // end-of-file state, so an empty file is still copied.
    if (!in) continue;
    std::string name = FileNameOfPath(shortcut);
    // "Paint.lnk" is written as "Paint.desktop" with its bytes unchanged; an existing extension
    // outside the list is kept.
    if (IsListedShortcut(name)) name = name.substr(0, name.rfind('.')) + ".desktop";
    WriteFileAtomically(folder + "/" + name, bytes);
  }
}

void RemoveProductTraces(const std::string& productRoot, const Reporter& report) {
  RegistryStore& store = RegistryStore::forDataRoot();
  const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  // Covers Run and RunServices in both hives, four places in all; the results are ignored, so an
  // absent value does no harm.
  for (const Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
    for (const std::string& key : {run, run + "Services"}) {
      store.deleteValue(hive, key, "Joyvale Surfkeep");
    }
  }
  // The desk's own start with the session: its value and the entry that follows it.
  store.deleteValue(Hive::LocalMachine, run + "Services", GetKidIniSection());
  AutostartEntry(GetKidIniSection()).Remove();
  const std::string startUp = GetMenuFolders().startUp;
  RemoveFile(startUp + "/Joyvale.lnk");
  RemoveFile(startUp + "/Joyvale.desktop");

  RemoveDirectoryTree(StripTrailingSeparators(GetChildrenFolder()), report);
  RemoveDirectoryTree(productRoot + "Kids", report);  // the English edition's names
  for (const char* name : {"joyvale.gid", "history.dat", "upmiq.log", "upmiq.trc"}) {
    RemoveFile(productRoot + "JVC/" + name);
  }
}

// True means that the uninstaller was started, not that it has finished. Both it and the log must
// exist beforehand, and "-f" forms one argument with the log's path.
bool RunUninstaller(const std::string& productRoot) {
  const std::string uninstaller = GetWindowsFolder() + "/IsUninst";
  const std::string log = productRoot + "Uninst.isu";
  struct stat info;
  if (::stat(uninstaller.c_str(), &info) != 0 || ::stat(log.c_str(), &info) != 0) return false;
  ProcessLauncher launcher({{uninstaller, "-a", "-f" + log}, {}});
  LaunchFailure failure;
  return launcher.startDetached(failure) > 0;
}

void UninstallProduct(const std::string& productRoot, const Reporter& report) {
  // The traces go first because the uninstaller runs detached and would otherwise be deleting at
  // the same time. They are removed even when it cannot be started.
  RemoveProductTraces(productRoot, report);
  RunUninstaller(productRoot);
}

}  // namespace jv::maint
