// The attribute pass of a page whose scripts are blocked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Removes from the tag every attribute that can run script: every attribute whose name, or
// whose local name after a namespace prefix ("xlink:"), starts with "on" (event handlers),
// "srcdoc" (a whole inline document), and every attribute whose value is a script address or,
// except on an image, a data address of a document type. The other attributes stay as written,
// one blank apart. Returns nothing when the tag has no such attribute.
std::optional<std::string> StripEventAttributes(std::string_view tag);

// Whether an attribute of that name can run script whatever its value.
bool MayBeScriptAttributeName(std::string_view name);
