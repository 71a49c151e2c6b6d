// _HTTPHeader: the complete "200 Ok" response head of a page the proxy produces itself,
// stamped with the current date in the HTTP form.
#pragma once

#include "LiteString.h"
#include "UpqExport.h"

class UPQ_EXPORT _HTTPHeader {
 public:
  // With a "Content-length" line of `length`; "Pragma: no-cache" when noCache is non-zero.
  _HTTPHeader(int length, const char* server, const char* contentType, int noCache);
  // The same without the "Content-length" line.
  _HTTPHeader(const char* server, const char* contentType, int noCache);

  const char* getHeader() const { return header_; }
  unsigned length() const { return header_.length(); }

 private:
  // The head; `lengthLine` is the "Content-length" line's value, or null for none.
  void build(const char* lengthLine, const char* server, const char* contentType, int noCache);

  LiteString header_;
};
