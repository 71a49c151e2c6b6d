/*
 * Ties each set's name to the function that makes its items. The table holds functions and not
 * finished lists, so looking through the sets builds no items; that happens when a set's `items`
 * is called.
 */
#include "AccessoryArt.h"
#include "ArtSet.h"
#include "BrowserArt.h"
#include "CalendarArt.h"
#include "DeskArt.h"
#include "EmailArt.h"
#include "GraphicsTestArt.h"
#include "IconEditorArt.h"
#include "ProxyDataArt.h"
#include "RecorderArt.h"
#include "ScreensArt.h"
#include "SharedArt.h"
#include "SiteAccessArt.h"
#include "StartArt.h"
#include "ThemeArt.h"
#include "VMailArt.h"

namespace artgen {

const std::vector<ArtSet>& artSets() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The theme entries are lambdas because themeArt needs a theme name and `items` takes no
  // argument.
  static const std::vector<ArtSet> sets = {
      {"graphics-tests", graphicsTestArt},
      {"desk", deskArt},
      {"screens", screensArt},
      {"shared", sharedArt},
      {"shared-tests", sharedTestArt},
      {"icon-editor-test", iconEditorTestArt},
      {"proxy-data", proxyDataArt},
      {"accessories", accessoryArt},
      {"icon-editor", iconEditorArt},
      {"jvemail", emailArt},
      {"jvrcddlg", recorderArt},
      {"jvclndr", calendarArt},
      {"jvvmail", vmailArt},
      {"decor11", [] { return themeArt("decor11"); }},
      {"decor12", [] { return themeArt("decor12"); }},
      {"decor15", [] { return themeArt("decor15"); }},
      {"decor16", [] { return themeArt("decor16"); }},
      {"desk-start", startArt},
      {"browser", browserArt},
      {"adult-sites", siteAccessArt},
  };
  return sets;
}

}  // namespace artgen
