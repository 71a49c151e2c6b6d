// The import of a site-list file (".jvc", see SiteListFile.h): each site of the list that the
// desk may take becomes a site of the desk at once, without a dialog. The browser's "add this
// page" hands such a file to the desk while the adults' section is open; a parent may also drop
// or import one on the sites page.
#pragma once

#include <string>

namespace jv {

class CJoyvaleApp;

// Adds the sites of the file: a record whose start page is no site address, whose address is
// on the desk already, or that would take the desk past its 300 sites is skipped without a
// word. The number of sites added.
int ImportSiteListFile(CJoyvaleApp& app, const std::string& path);

}  // namespace jv
