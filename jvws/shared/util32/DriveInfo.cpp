/*
 * Finds the mount that holds a path and describes its drive. GetDriveInfo resolves the path,
 * parses the mount table, picks the deepest mount containing the path, and derives the type from
 * its file system name. Label and serial come from matching the mount's source device against the
 * links in the disk folder. The two source locations are shared state guarded by a mutex, so they
 * can be redirected at run time.
 */
#include "DriveInfo.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace jv {
namespace {

// Guards the two locations below.
std::mutex sourcesMutex;
std::string mountInfoFile = "/proc/self/mountinfo";
std::string diskFolder = "/dev/disk";

struct Mount {
  std::string mountPoint;
  std::string fileSystem;
  std::string source;
};

// Replaces each `marker` followed by `width` digits of `base` with the byte they give:
// mountinfo writes "\ooo" (octal), udev's by-label names "\xNN" (hexadecimal).
std::string Unescape(std::string_view text, std::string_view marker, size_t width, int base) {
  const std::string_view digitSet = base == 8 ? "01234567" : "0123456789abcdefABCDEF";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t digits = i + marker.size();
    // The length test comes before the digit test, so a marker cut off at the end of the text is
    // copied as it stands.
    if (text.substr(i, marker.size()) == marker && digits + width <= text.size() &&
        text.substr(digits, width).find_first_not_of(digitSet) == std::string_view::npos) {
      out += static_cast<char>(std::stoi(std::string(text.substr(digits, width)), nullptr, base));
      // Stops on the last digit, as the loop's own step moves past it: "a\040b" becomes "a b".
      i = digits + width - 1;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string UnescapeOctal(std::string_view text) {
  return Unescape(text, "\\", 3, 8);
}
std::string UnescapeHex(std::string_view text) {
  return Unescape(text, "\\x", 2, 16);
}

std::vector<Mount> ReadMounts(const std::string& file) {
  std::vector<Mount> mounts;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    // id parent major:minor root mount-point options [optional…] - type source options
    size_t separator = 6;
    while (separator < words.size() && words[separator] != "-") ++separator;
    // In "36 35 98:0 / /mnt/cd ro - iso9660 /dev/sr0 ro" the separator is word 6, the type word 7
    // and the source word 8. A line without "-" leaves the separator at the word count and is
    // skipped.
    if (words.size() < 5 || separator + 2 >= words.size()) continue;
    // Unescaping waits until the line is split, since a decoded space would break a mount point
    // into two words.
    mounts.push_back(
        {UnescapeOctal(words[4]), words[separator + 1], UnescapeOctal(words[separator + 2])});
  }
  return mounts;
}

// The match must end at a folder boundary: "/mnt/cd" holds "/mnt/cd/a" but not "/mnt/cdrom". The
// root is handled apart because its own slash is the boundary.
bool Holds(const std::string& mountPoint, const std::string& path) {
  if (mountPoint == "/") return true;
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The name in `disk`/`kind` whose link leads to the device `source`.
std::string LinkNameFor(const std::string& disk, const char* kind, const std::string& source) {
  std::error_code ec;
  const fs::path device = fs::weakly_canonical(source, ec);
  // A missing folder sets the error code and gives an empty range, so the result is an empty name.
  for (const fs::directory_entry& link : fs::directory_iterator(fs::path(disk) / kind, ec)) {
    std::error_code linkError;
    if (fs::weakly_canonical(link.path(), linkError) == device && !linkError) {
      return UnescapeHex(link.path().filename().string());
    }
  }
  return {};
}

int TypeOf(const std::string& fileSystem) {
  if (fileSystem == "iso9660" || fileSystem == "udf") return DRIVE_CDROM;
  for (const char* remote : {"nfs", "nfs4", "cifs", "smb3", "sshfs", "fuse.sshfs", "9p"}) {
    if (fileSystem == remote) return DRIVE_REMOTE;
  }
  // A file system not listed above, local or not, counts as fixed.
  return DRIVE_FIXED;
}

// FNV-1a, a hash that stays the same across builds and machines.
uint32_t Hash32(std::string_view text) {
  // The multiplication is meant to wrap at 32 bits. Changing either constant would change the
  // serial of every disc.
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

}  // namespace

bool GetDriveInfo(const std::string& path, int* driveType, std::string* volumeName,
                  uint32_t* serial) {
  std::string mountInfo, disk;
  {
    // The locations are copied under the lock, so the slower file reading runs without it.
    std::lock_guard lock(sourcesMutex);
    mountInfo = mountInfoFile;
    disk = diskFolder;
  }
  std::error_code ec;
  // Links are resolved first, because the mount is chosen by comparing path text. The path itself
  // need not exist.
  const std::string absolute = fs::weakly_canonical(fs::absolute(path, ec), ec).string();
  const Mount* best = nullptr;
  // The chosen mount is a pointer into this list, so the list must outlive it and stay unchanged.
  const std::vector<Mount> mounts = ReadMounts(mountInfo);
  for (const Mount& mount : mounts) {
    // The last mount on a folder hides the earlier ones.
    if (Holds(mount.mountPoint, absolute) &&
        (!best || mount.mountPoint.size() >= best->mountPoint.size())) {
      best = &mount;
    }
  }
  if (!best) return false;
  if (driveType) *driveType = TypeOf(best->fileSystem);
  if (volumeName) *volumeName = LinkNameFor(disk, "by-label", best->source);
  if (serial) {
    const std::string uuid = LinkNameFor(disk, "by-uuid", best->source);
    *serial = uuid.empty() ? 0 : Hash32(uuid);
  }
  return true;
}

void SetDriveInfoSources(const std::string& mountInfo, const std::string& diskFolderPath) {
  std::lock_guard lock(sourcesMutex);
  mountInfoFile = mountInfo.empty() ? "/proc/self/mountinfo" : mountInfo;
  diskFolder = diskFolderPath.empty() ? "/dev/disk" : diskFolderPath;
}

}  // namespace jv
