#include "AccessoryArt.h"
#include "ArtSet.h"
#include "DeskArt.h"
#include "GraphicsTestArt.h"
#include "IconEditorArt.h"
#include "ProxyDataArt.h"
#include "SharedArt.h"
#include "ThemeArt.h"

namespace artgen {

const std::vector<ArtSet>& artSets() {
  static const std::vector<ArtSet> sets = {
      {"graphics-tests", graphicsTestArt},
      {"desk", deskArt},
      {"shared", sharedArt},
      {"shared-tests", sharedTestArt},
      {"icon-editor-test", iconEditorTestArt},
      {"proxy-data", proxyDataArt},
      {"accessories", accessoryArt},
      {"icon-editor", iconEditorArt},
      {"decor11", [] { return themeArt("decor11"); }},
      {"decor12", [] { return themeArt("decor12"); }},
      {"decor15", [] { return themeArt("decor15"); }},
      {"decor16", [] { return themeArt("decor16"); }},
  };
  return sets;
}

}  // namespace artgen
