#include "ArtSet.h"
#include "DeskArt.h"
#include "GraphicsTestArt.h"
#include "ProxyDataArt.h"
#include "ScreensArt.h"
#include "SharedArt.h"
#include "StartArt.h"
#include "ThemeArt.h"

namespace artgen {

const std::vector<ArtSet>& artSets() {
  static const std::vector<ArtSet> sets = {
      {"graphics-tests", graphicsTestArt},
      {"desk", deskArt},
      {"screens", screensArt},
      {"shared", sharedArt},
      {"shared-tests", sharedTestArt},
      {"icon-editor-test", iconEditorTestArt},
      {"proxy-data", proxyDataArt},
      {"decor11", [] { return themeArt("decor11"); }},
      {"decor12", [] { return themeArt("decor12"); }},
      {"decor15", [] { return themeArt("decor15"); }},
      {"decor16", [] { return themeArt("decor16"); }},
      {"desk-start", startArt},
  };
  return sets;
}

}  // namespace artgen
