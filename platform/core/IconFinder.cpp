/*
 * Finds the file of a named icon for a wanted size. The constructor gathers the base folders and
 * then reads the themes, an order it must keep because addTheme() looks for themes in those bases.
 * themes_ ends up in search order, each theme before the parents it inherits, and find() walks it,
 * then the pixmap folders. Theme folders are listed only once, so one added later is not searched,
 * while the icon files themselves are looked up at each call.
 */
#include "IconFinder.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "KeyFile.h"
#include "XdgFolders.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

constexpr const char* kExtensions[] = {".png", ".svg", ".xpm"};

// Trims spaces and skips blank items: "a, ,b " gives "a" and "b".
std::vector<std::string> splitCommas(std::string_view list) {
  std::vector<std::string> items;
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    size_t begin = item.find_first_not_of(' ');
    if (begin == std::string_view::npos) continue;
    items.emplace_back(item.substr(begin, item.find_last_not_of(' ') - begin + 1));
  }
  return items;
}

// from_chars leaves `value` untouched when it fails, so a missing, malformed or overflowing number
// gives `def`. Text after the digits is ignored: "48px" gives 48.
int intValue(const KeyFile& keys, const std::string& group, const char* key, int def) {
  std::string text = keys.value(group, key).value_or("");
  int value = def;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// "48x48" gives 48; a name of another form gives 0.
int sizeFromName(const std::string& name) {
  int width = 0, height = 0;
  auto [xAt, ec] = std::from_chars(name.data(), name.data() + name.size(), width);
  if (ec != std::errc() || xAt == name.data() + name.size() || *xAt != 'x') return 0;
  auto [end, ec2] = std::from_chars(xAt + 1, name.data() + name.size(), height);
  // Both numbers must agree and nothing may follow, so "48x32" and "48x48@2" give 0.
  return ec2 == std::errc() && end == name.data() + name.size() && width == height ? width : 0;
}

bool isFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

// A threshold folder of size 48 and threshold 2 takes 46 to 50.
bool IconFinder::Directory::matches(int wanted) const {
  switch (type) {
    case Type::Fixed:
      return wanted == size;
    case Type::Scalable:
      return minSize <= wanted && wanted <= maxSize;
    case Type::Threshold:
      return size - threshold <= wanted && wanted <= size + threshold;
  }
  return false;
}

int IconFinder::Directory::distance(int wanted) const {
  switch (type) {
    case Type::Fixed:
      return std::abs(size - wanted);
    case Type::Scalable:
      if (wanted < minSize) return minSize - wanted;
      if (wanted > maxSize) return wanted - maxSize;
      return 0;
    case Type::Threshold:
      // As the freedesktop icon theme rules write it: the bounds of a threshold folder are its
      // sizes.
      if (wanted < size - threshold) return minSize - wanted;
      // With size and maxSize 48 and threshold 2, a wanted 52 is 4 away, not 2.
      if (wanted > size + threshold) return wanted - maxSize;
      return 0;
  }
  return INT_MAX;
}

IconFinder::IconFinder(const std::string& theme) {
  // The user's folders go first, so a user's icon wins over a system one at the same place in a
  // theme.
  bases_.push_back(XdgFolders::home() / ".icons");
  bases_.push_back(XdgFolders::dataHome() / "icons");
  for (const fs::path& dir : XdgFolders::dataDirs()) {
    bases_.push_back(dir / "icons");
    pixmaps_.push_back(dir / "pixmaps");
  }
  addTheme(theme);
  // Does nothing when the theme is hicolor or already inherited it, as visited_ then holds the
  // name.
  addTheme("hicolor");
}

// visited_ ends the recursion when themes inherit each other in a circle. The name has to be a
// single folder name, as it is appended to each base.
void IconFinder::addTheme(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == ".." ||
      std::find(visited_.begin(), visited_.end(), name) != visited_.end()) {
    return;
  }
  visited_.push_back(name);
  Theme theme{name, {}};
  std::vector<std::string> inherits;
  // Stops at the first base with a usable index. That index then describes the theme in all bases,
  // so icons may lie in one base and the index in another.
  bool indexed = std::any_of(bases_.begin(), bases_.end(), [&](const fs::path& base) {
    return readIndex(base / name / "index.theme", theme, inherits);
  });
  if (!indexed) discoverDirectories(theme);
  // A theme without folders is not stored, yet its parents are still followed.
  if (!theme.directories.empty()) themes_.push_back(std::move(theme));
  // Goes depth first: with parents A and B, whatever A inherits is searched before B.
  for (const std::string& parent : inherits) addTheme(parent);
}

bool IconFinder::readIndex(const fs::path& index, Theme& theme,
                           std::vector<std::string>& inherits) const {
  std::optional<KeyFile> keys = KeyFile::load(index);
  if (!keys || !keys->hasGroup("Icon Theme")) return false;
  inherits = splitCommas(keys->value("Icon Theme", "Inherits").value_or(""));
  for (const std::string& dir :
       splitCommas(keys->value("Icon Theme", "Directories").value_or(""))) {
    // Folders for scaled displays hold the same icons twice as large: this system draws at
    // scale 1.
    if (!keys->hasGroup(dir) || intValue(*keys, dir, "Scale", 1) != 1) continue;
    Directory entry;
    entry.path = dir;
    entry.size = intValue(*keys, dir, "Size", 0);
    // Size has to be read before this, as it is the default for both bounds.
    entry.minSize = intValue(*keys, dir, "MinSize", entry.size);
    entry.maxSize = intValue(*keys, dir, "MaxSize", entry.size);
    entry.threshold = intValue(*keys, dir, "Threshold", 2);
    std::string type = keys->value(dir, "Type").value_or("Threshold");
    if (type == "Fixed") entry.type = Directory::Type::Fixed;
    if (type == "Scalable") entry.type = Directory::Type::Scalable;
    // A missing, zero or negative Size drops the folder, whatever its other keys say.
    if (entry.size > 0) theme.directories.push_back(entry);
  }
  return true;
}

// Takes the layout from the disk for a theme without an index: "48x48/apps" becomes a folder of
// size 48. A base that lacks the theme sets `ec` and yields no entries.
void IconFinder::discoverDirectories(Theme& theme) const {
  for (const fs::path& base : bases_) {
    std::error_code ec;
    for (const fs::directory_entry& sizeDir : fs::directory_iterator(base / theme.name, ec)) {
      std::string sizeName = sizeDir.path().filename().string();
      int size = sizeFromName(sizeName);
      if (size == 0 && sizeName != "scalable") continue;
      std::error_code inner;
      for (const fs::directory_entry& context : fs::directory_iterator(sizeDir.path(), inner)) {
        Directory entry;
        entry.path = sizeName + "/" + context.path().filename().string();
        // A path present in several bases is listed once, because findIn() tries every base for
        // each path.
        if (std::any_of(theme.directories.begin(), theme.directories.end(),
                        [&](const Directory& known) { return known.path == entry.path; })) {
          continue;
        }
        entry.size = entry.minSize = entry.maxSize = size;
        // Only "scalable" gets here with size 0. It is given the range 1 to 512, so it matches any
        // wanted size within that.
        if (size == 0) {
          entry.type = Directory::Type::Scalable;
          entry.size = entry.minSize = 1;
          entry.maxSize = 512;
        }
        theme.directories.push_back(entry);
      }
    }
  }
}

// The extension is appended, not replaced, so a name with dots such as "org.app" is looked for as
// "org.app.png". Within one folder PNG comes before SVG and SVG before XPM.
fs::path IconFinder::fileIn(const fs::path& folder, const std::string& icon) const {
  for (const char* extension : kExtensions) {
    fs::path candidate = folder / (icon + extension);
    if (isFile(candidate)) return candidate;
  }
  return {};
}

// The first pass returns at once from a folder that fits the size, in the theme's folder order.
// The second runs only when none of those has the icon and picks the nearest size.
fs::path IconFinder::findIn(const Theme& theme, const std::string& icon, int size) const {
  for (const Directory& dir : theme.directories) {
    if (!dir.matches(size)) continue;
    for (const fs::path& base : bases_) {
      if (fs::path found = fileIn(base / theme.name / dir.path, icon); !found.empty()) {
        return found;
      }
    }
  }
  fs::path closest;
  int best = INT_MAX;
  for (const Directory& dir : theme.directories) {
    int distance = dir.distance(size);
    // Spares the file checks when the folder cannot improve the result. On a tie the earlier
    // folder stays: with fixed sizes 32 and 64 both holding the icon, a wanted 48 gives the 32
    // one.
    if (distance >= best) continue;
    for (const fs::path& base : bases_) {
      if (fs::path found = fileIn(base / theme.name / dir.path, icon); !found.empty()) {
        closest = found;
        best = distance;
        break;
      }
    }
  }
  return closest;
}

// An absolute name is checked as it stands and the size ignored; a relative name with a slash
// finds nothing.
fs::path IconFinder::find(const std::string& icon, int size) const {
  if (icon.empty()) return {};
  if (icon.front() == '/') return isFile(icon) ? fs::path(icon) : fs::path();
  if (icon.find('/') != std::string::npos) return {};
  // Theme order outranks size: an icon of a distant size in the wanted theme is taken before an
  // exact one in hicolor.
  for (const Theme& theme : themes_) {
    if (fs::path found = findIn(theme, icon, size); !found.empty()) return found;
  }
  for (const fs::path& folder : pixmaps_) {
    if (fs::path found = fileIn(folder, icon); !found.empty()) return found;
    // Entries often name a pixmap with its extension.
    fs::path named = folder / icon;
    // Keeps other files of the folder, such as "notes.txt", from being returned as icons.
    if (std::find(std::begin(kExtensions), std::end(kExtensions), named.extension()) !=
            std::end(kExtensions) &&
        isFile(named)) {
      return named;
    }
  }
  return {};
}

}  // namespace jv
