// _CGIForm: the text of an HTML form submission (a query string or a posted body in the
// URL-encoded form encoding) split into decoded "name=value" items, with lookup by name. The
// two CGI loaders echo what they read as HTML lines on standard output, escaped, as a program
// run as a CGI script shows it to the browser.
//
// Decoding: the text is split at every '&' (empty pieces between two '&' are empty items; a
// final '&' adds nothing); '+' becomes a blank and "%XY" the byte of the hexadecimal digits XY,
// except "%00", which stays as written (the items are zero-terminated texts). A '%' without
// two hexadecimal digits after it stays. The items are decoded on the first lookup after a
// load. No lock: one object is used by one thread.
#pragma once

#include <string>
#include <vector>

#include "UpqExport.h"

class UPQ_EXPORT _CGIForm {
 public:
  // The most characters a loader takes from standard input or the command line.
  static constexpr int kMaxLength = 65535;

  explicit _CGIForm(const char* text = nullptr);

  // Drops the items and the old text. A null or empty text leaves no raw text (null is
  // returned); otherwise the raw text is the text without one leading '?' and without a line
  // end (LF or CR LF) at its end. Returns the raw text.
  const char* loadRaw(const char* text);
  // Null for a null query; otherwise echoes "QUERY_STRING = <query>" and loads the query.
  const char* loadGetForm(const char* query);
  // Null for a null length; otherwise echoes the length text and the number read from it, reads
  // that many characters (at most kMaxLength) from standard input, loads them, and echoes the
  // raw text.
  const char* loadPutForm(const char* contentLength);
  // Joins argv[1] … argv[argc - 1] with '&' (an '&' inside an argument written as "%26"), cut
  // after kMaxLength characters, and loads the result.
  const char* loadArgForm(int argc, char** argv);

  int getNumInterpreted();
  // Item i as "name=value", or null outside 0 … count - 1.
  const char* getInterpreted(int i);
  // The value of the first item whose name is `name` (ignoring case), or null. The pointer
  // points into the item.
  const char* getInterpreted(const char* name);
  // The raw text, or null.
  const char* getRaw() const { return hasRaw_ ? raw_.c_str() : nullptr; }

 private:
  void decode();

  std::string raw_;
  bool hasRaw_ = false;
  std::vector<std::string> items_;
  bool decoded_ = true;
};
