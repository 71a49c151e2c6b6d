#include "ArtSet.h"
#include "BrowserArt.h"
#include "DeskArt.h"
#include "GraphicsTestArt.h"
#include "ProxyDataArt.h"
#include "SharedArt.h"

namespace artgen {

const std::vector<ArtSet>& artSets() {
  static const std::vector<ArtSet> sets = {
      {"graphics-tests", graphicsTestArt},
      {"desk", deskArt},
      {"shared", sharedArt},
      {"shared-tests", sharedTestArt},
      {"icon-editor-test", iconEditorTestArt},
      {"proxy-data", proxyDataArt},
      {"browser", browserArt},
  };
  return sets;
}

}  // namespace artgen
