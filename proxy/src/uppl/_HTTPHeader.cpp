/*
 * Builds the response head as one string, line by line, with both constructors going through
 * build.
 */
#include "_HTTPHeader.h"

#include <string>

#include "_HTTPDate.h"

_HTTPHeader::_HTTPHeader(int length, const char* server, const char* contentType, int noCache) {
  build(std::to_string(length).c_str(), server, contentType, noCache);
}

_HTTPHeader::_HTTPHeader(const char* server, const char* contentType, int noCache) {
  build(nullptr, server, contentType, noCache);
}

void _HTTPHeader::build(const char* lengthLine, const char* server, const char* contentType,
                        int noCache) {
  LiteString now;
  _HTTPDate().getAsHTTPString(now);
  header_ = "HTTP/1.0 200 Ok\r\nDate: ";
  header_ += now;
  header_ += "\r\nServer: ";
  header_ += server;
  // Tested for null, not for zero, so a length of 0 still gets its line.
  if (lengthLine) {
    header_ += "\r\nContent-length: ";
    header_ += lengthLine;
  }
  header_ += "\r\nContent-type: ";
  header_ += contentType;
  if (noCache) header_ += "\r\nPragma: no-cache";
  // Ends the last line and adds the empty line that closes the head.
  header_ += "\r\n\r\n";
}
