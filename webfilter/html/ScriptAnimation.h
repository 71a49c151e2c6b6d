// SVG animation elements that can set a link to a script address: an animation of "href" (or
// "xlink:href") changes where an anchor leads after the filter has checked it, so its values
// are read as a browser reads them.
#pragma once

#include <string_view>

#include "ElementKinds.h"

// Whether the start tag is an animate, set, animateMotion or animateTransform element (any
// letter case, any namespace prefix) whose attributeName is "href" with or without a prefix,
// and one item of whose values, from, to or by (character references decoded, split on ';')
// is a script address.
bool IsScriptAnimation(std::string_view tag);
// Whether an element of that local name may be one: an animation element.
bool IsAnimationName(ElementName localName);
