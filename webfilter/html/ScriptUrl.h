// Attribute values that make a browser run script when it follows or loads them. Both tests
// take the value as written in the tag (quotes removed) and read it as a browser does:
// character references decoded, tabs and line ends dropped wherever they stand, leading
// control characters and blanks skipped, the scheme compared ignoring case.
#pragma once

#include <string_view>

// A "javascript:", "jscript:", "vbscript:" or "vbs:" address.
bool IsScriptUrl(std::string_view value);

// A "data:" address of a document type a browser runs scripts in (HTML, XML, SVG).
bool IsDocumentDataUrl(std::string_view value);

// A quick test of the value as written: false only where both tests above are false, without
// decoding anything (a value with a character reference, or whose scheme holds anything but
// letters, is left to them).
bool MayBeScriptOrDataUrl(std::string_view value);
