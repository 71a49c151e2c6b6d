#include "ArtSet.h"
#include "DeskArt.h"
#include "GraphicsTestArt.h"
#include "ProxyDataArt.h"

namespace artgen {

const std::vector<ArtSet>& artSets() {
  static const std::vector<ArtSet> sets = {
      {"graphics-tests", graphicsTestArt},
      {"desk", deskArt},
      {"proxy-data", proxyDataArt},
  };
  return sets;
}

}  // namespace artgen
