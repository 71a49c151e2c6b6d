// HttpHeadLines: walks the header lines of an HTTP head held as text. The first line is the
// request or status line; header lines follow it up to the empty line that ends the head, or
// to the end of the text. Lines end with CR LF, LF or a lone CR. A line that starts with a
// blank or a tab continues the header line before it, so a header and its continuation are
// always found, kept and removed together.
//
// Header names are only ever recognised here, at the start of a header line: a name that
// appears inside another line (an earlier header's value, the request line) is never taken
// for a header.
#pragma once

#include <string>
#include <string_view>

#include "UpqExport.h"

class UPQ_EXPORT HttpHeadLines {
 public:
  explicit HttpHeadLines(std::string_view head);

  // The first line, without its line end.
  std::string_view firstLine() const { return firstLine_; }
  // The next header line, continuation lines included and the final line end excluded;
  // false after the last.
  bool next(std::string_view& line);

  // Whether the line's name (its text before the first ':', without blanks and tabs before
  // the ':', which browsers overlook too) is `name`, ignoring the case of ASCII letters. A ':'
  // ending `name` is ignored, so callers may pass "content-length:" or "Content-Length". A
  // line without ':' has no name.
  static bool hasName(std::string_view line, std::string_view name);
  // The text after the line's first ':' with leading blanks and tabs skipped; each line end
  // of a continuation, with the blanks that follow it, becomes one blank.
  static std::string value(std::string_view line);
  // The value of the first header line of `head` named `name`; empty when there is none.
  static std::string firstValue(std::string_view head, std::string_view name);

 private:
  // Cuts the next line off rest_; false when nothing is left.
  bool takeLine(std::string_view& line);

  std::string_view rest_;
  std::string_view firstLine_;
};
