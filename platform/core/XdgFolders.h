// The freedesktop base folders and user folders: where application entries (the Start menus
// of this system), icons and the user's documents live. Read from the environment on every
// call, so tests can point a process elsewhere.
#pragma once

#include <filesystem>
#include <vector>

namespace jv {

class XdgFolders {
 public:
  enum class UserFolder {
    Desktop,
    Documents,
    Download,
    Music,
    Pictures,
    PublicShare,
    Templates,
    Videos
  };

  static std::filesystem::path home();        // $HOME, else the password database's
  static std::filesystem::path dataHome();    // $XDG_DATA_HOME or ~/.local/share
  static std::filesystem::path configHome();  // $XDG_CONFIG_HOME or ~/.config
  // $XDG_DATA_DIRS or /usr/local/share and /usr/share, in order.
  static std::vector<std::filesystem::path> dataDirs();
  // The "applications" folder of the data home, then of each data folder: the user's own
  // entries first, as they hide the shared ones of the same name.
  static std::vector<std::filesystem::path> applicationFolders();

  // The folder set in user-dirs.dirs of the config home ("$HOME/..." or an absolute path).
  // When it is not set: ~/Desktop for the desktop, an empty path for the others.
  static std::filesystem::path userFolder(UserFolder folder);
};

}  // namespace jv
