// Where a shortcut's icon comes from: a file and the index of the icon in it.
#pragma once

#include <string>

namespace jv {

struct IconLocation {
  std::string file;  // empty: none
  int index = 0;

  bool operator==(const IconLocation&) const = default;
};

}  // namespace jv
