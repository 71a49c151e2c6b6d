// MIQGopherGenerator: the default generator of "gopher" requests. It sends the selector named
// in the URL ("gopher://host/<type><selector>") to the server and turns the answer into what a
// browser shows: menus become HTML lists of links with type tags, text items plain text,
// binary items and GIF pictures are relayed, and a search item without words becomes a search
// form. Through an upstream HTTP proxy the whole request goes to that proxy instead.
#pragma once

#include <string>
#include <string_view>

#include "MIQHandles.h"
#include "MIQProtocolGenerator.h"
#include "UpqprtclExport.h"

class UPQPRTCL_EXPORT MIQGopherGenerator : public MIQProtocolGenerator {
 public:
  using MIQProtocolGenerator::MIQProtocolGenerator;

  // Answers the request, with the error page when the item cannot be fetched; 0.
  int generate() override;

  // Sends the URL's selector and answers with the item of its type. ProtocolException for a
  // type that is not served and for a selector that holds a line end or a NUL.
  void gopherRequest();
  void relayGopherBinary(const char* contentType);
  // Relays a text item up to its "." line, undoing the doubled dots of lines that begin with
  // one.
  void relayGopherText();
  void writeSearchForm();
  // Turns a menu into a page of links. ProtocolException for a line that is no menu line.
  void writeGopherMenu();

  // "%xx" becomes the byte 0xxx; a '%' whose two characters are not both hexadecimal digits
  // becomes a blank (they are dropped).
  static std::string unescapeSelector(std::string_view selector);
  // Control characters, blanks, bytes from 127 on and the characters that would change a URL's
  // meaning become "%xx" (lower-case digits).
  static std::string escapeSelector(std::string_view selector);

 private:
  // Reads one line of a text item or menu into line; false when the item has ended.
  bool readGopherLine(std::string& line);
};

extern "C" {
// The engine's default generator entry for "gopher" requests; 0 (HANDLED_REQUEST).
UPQPRTCL_EXPORT int DefaultGopherProtocolHandler(_databufferread* request,
                                                 _databufferwrite* response, _megmeta* meta);
}
