// Finding an icon file by name, following the freedesktop icon theme rules.
//
// An absolute path is taken as it is when the file exists. A name is looked up in the theme,
// the themes it inherits and then "hicolor", each under ~/.icons and the "icons" folder of
// the data home and of each data folder: first in a folder made for the size asked, else in
// the folder of the closest size. Last come the "pixmaps" folders of the data folders. PNG,
// SVG and XPM files are found. A theme without an index is read from its "NxN" and
// "scalable" folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace jv {

class IconFinder {
 public:
  // Reads the theme indexes once; find() only looks for files.
  explicit IconFinder(const std::string& theme = "hicolor");

  // The icon file, or an empty path when there is none.
  std::filesystem::path find(const std::string& icon, int size) const;

 private:
  struct Directory {
    enum class Type { Fixed, Scalable, Threshold } type = Type::Threshold;
    std::string path;  // relative to the theme's folder
    int size = 0, minSize = 0, maxSize = 0, threshold = 2;

    bool matches(int wanted) const;
    int distance(int wanted) const;
  };
  struct Theme {
    std::string name;
    std::vector<Directory> directories;
  };

  void addTheme(const std::string& name);
  bool readIndex(const std::filesystem::path& index, Theme& theme,
                 std::vector<std::string>& inherits) const;
  void discoverDirectories(Theme& theme) const;
  std::filesystem::path findIn(const Theme& theme, const std::string& icon, int size) const;
  std::filesystem::path fileIn(const std::filesystem::path& folder, const std::string& icon) const;

  std::vector<std::filesystem::path> bases_;
  std::vector<std::filesystem::path> pixmaps_;
  std::vector<Theme> themes_;
  std::vector<std::string> visited_;
};

}  // namespace jv
