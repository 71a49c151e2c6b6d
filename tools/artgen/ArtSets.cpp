#include "ArtSet.h"
#include "DeskArt.h"
#include "GraphicsTestArt.h"
#include "IconEditorArt.h"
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
      {"icon-editor", iconEditorArt},
  };
  return sets;
}

}  // namespace artgen
