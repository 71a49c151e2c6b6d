// The files of the proxy's data folder that its built-in pages show:
//   backgrnd.jpg   the pages' background, a light sky with soft clouds
//   checkon.gif    a plug-in's "on" check box (12 × 12), a green tick
//   checkoff.gif   its "off" check box, empty
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> proxyDataArt();

}  // namespace artgen
