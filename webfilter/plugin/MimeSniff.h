// MimeSniff: the type a browser gives an answer whose head leaves it open, by the WHATWG MIME
// Sniffing standard's rules for identifying an unknown type, scriptable types included (the
// answer may be a page): leading white space is skipped before the tags of an HTML page,
// "<?xml" makes XML, then PDF, PostScript, byte order marks, pictures, sounds and videos of
// plain signatures, archives, and last text or binary. Where Chromium takes more for HTML than
// the standard does (it wants no space or '>' after a tag's name, and skips a vertical tab
// too), the body is HTML here as well: whatever either takes for a page is one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace MimeSniff {

// The resource header the rules look at: the first bytes of the body, at most this many.
constexpr size_t kHeaderLength = 1445;

// Whether browsers decide the type from the body: no type, or one that says nothing.
bool LeftToSniffing(std::string_view mime);

// The type the rules give to a body that starts with `start`.
std::string TypeOf(std::string_view start);

}  // namespace MimeSniff
