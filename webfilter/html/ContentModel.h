// How a browser reads what follows a start tag: as markup, or as the element's own text up to
// its end tag (or, for plaintext, up to the end of the page).
#pragma once

#include <string_view>

#include "ElementKinds.h"

enum class ContentModel : unsigned char {
  Markup,
  Text,       // style, xmp, iframe, noembed, noframes, noscript, title, textarea
  Script,     // script, with the script-data rules for "<!--" and nested "<script"
  PlainText,  // plaintext: no end tag
};

// The content model of the HTML element of that name (any letter case).
ContentModel ContentModelOf(KnownElement element);
inline ContentModel ContentModelOf(std::string_view name) {
  return ContentModelOf(KnownElement::Of(name));
}
