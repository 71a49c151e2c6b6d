// The pictures of the site settings dialog, resources of the desk program's module "Joyvale":
// a site drawn as a tree of folders and pages, with what a child may open in green.
//   Joyvale/BITMAP/202  the start page only
//   Joyvale/BITMAP/201  the start page's folder and the pages in it
//   Joyvale/BITMAP/203  the allowed folder and everything below it
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> siteAccessArt();

}  // namespace artgen
