// Where named objects and the sockets of served names live: files under the run folder, so
// each data root has its own and roots never see each other.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace jv {

// <run>/<folder>/<name> (<run>/<name> for an empty folder); the folder is made with mode 0700
// when missing. Throws std::invalid_argument when `name` is not one plain file name: empty,
// longer than 200 bytes, starting with '.', or holding '/' or NUL.
std::filesystem::path runPath(std::string_view folder, std::string_view name);

}  // namespace jv
