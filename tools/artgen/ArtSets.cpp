#include "ArtSet.h"
#include "DeskArt.h"
#include "GraphicsTestArt.h"

namespace artgen {

const std::vector<ArtSet>& artSets() {
  static const std::vector<ArtSet> sets = {
      {"graphics-tests", graphicsTestArt},
      {"desk", deskArt},
  };
  return sets;
}

}  // namespace artgen
