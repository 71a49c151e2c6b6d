// The uninstaller front end's steps without its window: where the product lies, the shortcuts
// of the base list, the program groups of the menus, copying the chosen shortcuts into one,
// removing what the outside uninstaller does not know of, and starting that uninstaller.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FileFunctions.h"

namespace jv::maint {

// The product root, ending in '/': "Install Path" of the edition key "Software\Quorly\Joyvale
// Surfkeep" (the program folder) cut after its last separator, trailing separators dropped
// first. None when the value is missing or the result is not an absolute folder with a parent.
std::optional<std::string> FindProductRoot();

// Renames the ".lnk" and ".pif" files of `folder` whose names hold "Shortcut to " (any case)
// to their names without it, never over an existing file; then lists the ".lnk" files and the
// desk's item files (".Encre"), any case, in directory order.
std::vector<std::string> ScanShortcutFolder(const std::string& folder);

// The text after the last '/' or '\', "Error" when there is none.
std::string FileNameOfPath(const std::string& path);
// The list's caption of a shortcut: its file name without its extension, which is ".lnk" or
// the desk's ".Encre".
std::string ShortcutCaption(const std::string& path);
// The path's start, "...\" and its file name, cut to fit `width` as the list shows it.
std::string ShortenPathForDisplay(const std::string& path, int width);

struct MenuFolders {
  std::string programs;  // the menus' program folder, no final '/'
  std::string startUp;   // the folder of programs started with the session
};
// "Programs" and "StartUp" of the user's shell folders, else the applications folder of the
// data home and the session's autostart folder.
MenuFolders GetMenuFolders();
// The sub-folders of the Programs folder but the one named like the start-up folder.
std::vector<std::string> ListProgramGroups();

// The group name everybody may choose.
inline constexpr const char* kDefaultGroup = "Joyvale Alumni";
// No '"', '*', '/', ':', '<', '>', '?' or '|'; '\' separates nested groups, which may not be
// "." or ".." nor start at the root.
bool IsValidGroupName(const std::string& name);
// Copies each shortcut into the group's folder (made with its parents) as a menu entry
// (".desktop" for ".lnk" or ".Encre"), replacing an entry of that name. The group folder is made
// also when `shortcuts` is empty; copies that fail are passed by.
void CopyCheckedShortcuts(const std::vector<std::string>& shortcuts, const std::string& group);

// The autostart values and entries, the start-up shortcut, the children's folders, the help
// index, the browser history and the proxy's log files.
void RemoveProductTraces(const std::string& productRoot, const Reporter& report);

// Starts <Windows folder>/IsUninst with "-a" and "-f<product root>Uninst.isu" when both
// exist, not waiting for it. True when it was started.
bool RunUninstaller(const std::string& productRoot);

// The end of every way but Cancel: `RemoveProductTraces`, then `RunUninstaller`.
void UninstallProduct(const std::string& productRoot, const Reporter& report);

}  // namespace jv::maint
