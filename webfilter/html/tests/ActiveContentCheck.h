// Reads a filtered page with an independent HTML5 parser (gumbo) and lists what the site's
// settings forbid but the parsed page still has: event attributes, script elements and
// script addresses with scripts blocked; applets and classid objects with Java blocked; forms
// and enabled fields with forms blocked; links and frame sources with a user list (whose
// stand-in handlers refuse every link). With scripts allowed, a page that may have a script in
// SVG or MathML is not checked: where the filter cannot follow the browser's tree, it reads a
// script by the HTML rules and passes it whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SiteSettings.h"

std::vector<std::string> FindForbiddenContent(std::string_view html, const SiteSettings& settings);
