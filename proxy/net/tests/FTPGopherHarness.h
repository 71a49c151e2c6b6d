// Runs the FTP, Gopher and unknown-protocol entries as the engine does when no plug-in
// generator takes a request: the request head goes into a request buffer, handles wrap the
// request and response buffers, and the response buffer's writer sends to a browser connection
// on loopback while it keeps the answer for a reader, as the engine's stages see it.
#pragma once

#include <string>

#include "MEGEntries.h"

struct EntryAnswer {
  // The response head and body in the response buffer.
  std::string head;
  std::string body;
  // The response buffer was aborted: the answer was cut off instead of ending.
  bool aborted = false;
  // Every byte the browser received.
  std::string browser;
};

EntryAnswer RunProtocolEntry(MEGGeneratorEntry entry, const std::string& requestHead);
// "GET <url> HTTP/1.0" with a Host line, as a browser sends it to a proxy.
std::string ProxyRequest(const std::string& url);
