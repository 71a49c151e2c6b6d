// Reading an HTTP request head as the browser sent it.
#pragma once

#include <string>
#include <string_view>

namespace HeadText {

// The length of the head at the start of `text`, end marker included: an empty line ends it,
// each line end being CR LF or a bare LF (and, as ever, CR CR). 0 while it has not ended.
size_t headLength(std::string_view text);
// The n-th word (from 1) of the first line; blanks and tabs separate words.
std::string firstLineWord(std::string_view head, int n);
// The value of the first header line named `name` (ignoring case), blanks trimmed; `found`
// tells whether there was one.
std::string headerValue(std::string_view head, std::string_view name, bool& found);
// The head without its first Connection header line; the request line is never removed.
std::string withoutConnectionLine(std::string_view head);
// The head with the request line's second word replaced.
std::string withURL(std::string_view head, std::string_view url);

}  // namespace HeadText
