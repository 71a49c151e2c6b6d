// PageCharset: the filter reads a page's bytes as ASCII, so a page that a browser would read in
// a charset that is not ASCII-compatible is transcoded to UTF-8 first: UTF-16 and UTF-32 (by
// byte-order mark, by label, or by the look of a page that starts with "<" in two or four
// bytes), ISO-2022-* and UTF-7 (by label in the head or, without a header label, in the
// page's first bytes, or by the escapes an ISO-2022-JP text starts with). A label in a page
// naming UTF-16 is read as UTF-8 by browsers, and so here.
#pragma once

#include <string>
#include <string_view>

namespace PageCharset {

// The charset to transcode the page from, as iconv names it; empty when the browser reads its
// bytes as ASCII does. `contentType`: the Content-Type value; `start`: the body's first bytes.
std::string transcodeFrom(std::string_view contentType, std::string_view start);

// The Content-Type value with "charset=utf-8" in place of its own ("text/html" when empty).
std::string asUtf8(std::string_view contentType);

}  // namespace PageCharset
