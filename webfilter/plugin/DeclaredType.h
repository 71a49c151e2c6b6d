// DeclaredType: the type an answer's head gives it, read as Chromium reads it. Every
// Content-Type line counts, and every comma-separated value in one (outside quotes); a later
// value replaces the type of an earlier one, but a value without '/' and the value "*/*" are
// passed over; the charset goes with the type it came with (or, when a later value names the
// same type without one, stays).
#pragma once

#include <string>
#include <string_view>

struct DeclaredType {
  std::string mime;     // lower case, without parameters; empty when no value counts
  std::string charset;  // lower case; empty when none
  int lines = 0;        // Content-Type lines in the head
  int values = 0;       // values in them

  // Whether the head says it in more than one value, which other readers might take otherwise.
  bool several() const { return lines > 1 || values > 1; }

  // The one Content-Type value that says the same to a browser: the type and, when it is a
  // plain token, the charset.
  std::string value() const;
};

DeclaredType ReadDeclaredType(std::string_view head);

// The head with every Content-Type line (and its continuation lines) replaced by one line of
// that value, in front of the empty line that ends the head; line ends become CR LF.
std::string WithContentType(std::string_view head, std::string_view value);
