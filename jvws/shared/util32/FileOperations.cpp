#include "FileOperations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "AsciiCase.h"
#include "AtomicFile.h"
#include "WholeFile.h"

namespace jv {
namespace {

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t starAt = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || asciiUpper(pattern[p]) == asciiUpper(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      starName = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// As the system matches: "name.*" also takes a name without an extension, so "*.*" takes all.
bool NameMatches(std::string_view pattern, std::string_view name) {
  if (WildcardMatch(pattern, name)) return true;
  return pattern.ends_with(".*") && WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

// Calls `act` with the full path of every entry of the pattern's folder that matches; the
// result tells whether anything matched, or false when the folder cannot be read.
bool ForEachMatch(const std::string& pattern, const std::function<void(const std::string&)>& act) {
  const size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (namePattern.empty()) namePattern = "*.*";

  std::error_code ec;
  std::filesystem::directory_iterator entries(folder, ec);
  if (ec) return false;
  // The folder's own "." and ".." are entries too; acting on them fails, as on a folder.
  bool matched = NameMatches(namePattern, ".") || NameMatches(namePattern, "..");
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!NameMatches(namePattern, name)) continue;
    matched = true;
    act(entry.path().string());
  }
  return matched;
}

}  // namespace

bool DeleteMatchingFiles(const std::string& pattern) {
  return ForEachMatch(pattern, [](const std::string& path) { ::unlink(path.c_str()); });
}

bool CopyMatchingFiles(const std::string& pattern, const std::string& destination) {
  const std::filesystem::path target(destination);
  return ForEachMatch(pattern, [&](const std::string& path) {
    // A copy replaces the file there atomically: a crash leaves the old one or the new one.
    std::string bytes;
    if (ReadWholeFile(path, std::numeric_limits<size_t>::max(), &bytes) == WholeFile::kRead) {
      WriteFileAtomically(target / std::filesystem::path(path).filename(), bytes);
    }
  });
}

bool CreateFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0777) == 0;
}

bool RemoveFolder(const std::string& path) {
  return ::rmdir(path.c_str()) == 0;
}

bool MoveFileTo(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EXDEV) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(from, ec))) return false;
  if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) return false;
  if (::unlink(from.c_str()) == 0) return true;
  ::unlink(to.c_str());
  return false;
}

ScopedFd OpenFileForWrite(const std::string& path) {
  return ScopedFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
}

}  // namespace jv
