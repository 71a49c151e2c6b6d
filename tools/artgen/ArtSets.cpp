#include "ArtSet.h"
#include "DeskArt.h"
#include "GraphicsTestArt.h"
#include "ProxyDataArt.h"
#include "SharedArt.h"
#include "StartArt.h"

namespace artgen {

const std::vector<ArtSet>& artSets() {
  static const std::vector<ArtSet> sets = {
      {"graphics-tests", graphicsTestArt},
      {"desk", deskArt},
      {"shared", sharedArt},
      {"shared-tests", sharedTestArt},
      {"icon-editor-test", iconEditorTestArt},
      {"proxy-data", proxyDataArt},
      {"desk-start", startArt},
  };
  return sets;
}

}  // namespace artgen
