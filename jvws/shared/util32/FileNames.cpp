/*
 * Takes paths apart, compares names and finds unused ones. The splitting and comparing functions
 * work on the text alone, while GetShortPath, MakeUniqueFileName and IsProgramFile also ask the
 * file system. MakeUniqueFileName only looks for a free name and creates nothing, so making the
 * file is left to its caller.
 */
#include "FileNames.h"

#include <unistd.h>

#include <QString>
#include <filesystem>
#include <system_error>

#include "AsciiCase.h"

namespace jv {

bool GetShortPath(std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

std::string MakeUniqueFileName(const std::string& folder, const std::string& prefix,
                               const std::string& extension) {
  return MakeUniqueFileName(folder, prefix, extension, std::time(nullptr));
}

std::string MakeUniqueFileName(const std::string& folder, const std::string& prefix,
                               const std::string& extension, std::time_t now) {
  if (prefix.size() > 3 || extension.size() > 3) return {};
  const int digits = 8 - static_cast<int>(prefix.size());
  long long modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  // Tries within one second would all see the same time, so each try takes the next number.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // With prefix "ab" and time 1700000123, six digits remain: the remainder by 1000000 is 123,
    // padded to "000123" so that every name has the same length.
    std::string number = std::to_string((static_cast<long long>(now) + attempt) % modulus);
    number.insert(0, digits - number.size(), '0');
    const std::string name = prefix + number + "." + extension;
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link also counts as a taken
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(base + name, ec))) return name;
  }
  return {};
}

std::string GetFileExtension(const std::string& path) {
  const size_t nameStart = path.find_last_of('/') + 1;  // npos + 1 == 0
  const size_t dot = path.rfind('.');
  // A dot before the name belongs to a folder: "/a.b/c" has no extension.
  if (dot == std::string::npos || dot < nameStart) return {};
  return path.substr(dot);
}

std::string GetFileNamePart(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);  // npos + 1 == 0
}

std::string GetFolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool EndsWithIgnoringCase(const std::string& path, std::string_view end) {
  return path.size() >= end.size() &&
         equalsIgnoringAsciiCase(std::string_view(path).substr(path.size() - end.size()), end);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  // The ASCII comparison settles the common case without converting; only a mismatch needs Qt,
  // which also matches "É" with "é".
  if (equalsIgnoringAsciiCase(a, b)) return true;
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

bool IsShortcutFile(const std::string& path) {
  return EndsWithIgnoringCase(path, ".lnk") || EndsWithIgnoringCase(path, ".desktop");
}

bool IsProgramFile(const std::string& path) {
  if (EndsWithIgnoringCase(path, ".exe")) return true;
  std::error_code ec;
  // X_OK also holds for folders that may be entered, so the regular file test must come with it.
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace jv
