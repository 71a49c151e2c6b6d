// The art generator's catalogue: named sets of files, each made as bytes at build time.
//
// A set is what one component needs (the graphics library's test pictures; later a desk
// theme's pictures, the tiles, the accessories' pictures, cursors and sounds). Each item is
// a file under the output folder; resources are laid out as <module>/<type>/<name> so the
// build can compile them as ":/<module>/<type>/<name>". Writing an item must give the same
// bytes on every run. Failures throw.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct ArtItem {
  std::string path;  // relative to the output folder
  std::function<void(const std::string& file)> write;
};

struct ArtSet {
  std::string name;
  std::function<std::vector<ArtItem>()> items;
};

// Every set the generator knows.
const std::vector<ArtSet>& artSets();

}  // namespace artgen
