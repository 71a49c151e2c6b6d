/*
 * Checks a name before anything touches the disk, then joins it to the run folder, making at most
 * one subfolder on the way.
 */
#include "RunPath.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "DataRoot.h"

namespace jv {

std::filesystem::path runPath(std::string_view folder, std::string_view name) {
  // The explicit length 2 keeps the NUL in the search set; a plain literal would end before it.
  if (name.empty() || name.size() > 200 || name.front() == '.' ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    throw std::invalid_argument("not a usable object name: " + std::string(name));
  }
  std::filesystem::path dir = runFolder();
  if (!folder.empty()) {
    dir /= folder;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      throw std::system_error(errno, std::system_category(), dir.string());
    }
  }
  return dir / name;
}

}  // namespace jv
