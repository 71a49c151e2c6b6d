/*
 * Turns the incoming request head into the one sent on, through two functions that each take a
 * head string and return a new one. The entry runs the User-Agent mark first, then the HTTP/1.0
 * rewrite, and sets the head before writing what remains of the input.
 */
#include "RequestEditor.h"

#include "DataBufferWriteFunctions.h"
#include "DocumentInfoFunctions.h"
#include "HeaderLines.h"
#include "JvPluginExports.h"
#include "MegStreams.h"

std::string rewriteUserAgent(const std::string& head, const std::string& userAgent) {
  size_t close = userAgent.rfind(')');
  if (close == std::string::npos || close == 0) return head;
  // "Mozilla/5.0 (X11)" becomes "Mozilla/5.0 (X11; Joyvale 1.0)".
  std::string line = "User-Agent: " + userAgent.substr(0, close) + "; Joyvale 1.0)";
  return HeaderLines::replace(head, line).value_or(head);
}

std::string plainUpstreamHead(const std::string& head) {
  std::string out = head;
  size_t lineEnd = out.find("\r\n");
  size_t version = out.rfind(' ', lineEnd);
  if (lineEnd != std::string::npos && version != std::string::npos &&
      out.compare(version + 1, 5, "HTTP/") == 0)
    out.replace(version + 1, lineEnd - version - 1, "HTTP/1.0");
  // These go before the two adds below, or the loop would take out the new lines too.
  for (const char* name : {"Proxy-Connection:", "Keep-Alive:", "Connection:", "Accept-Encoding:"})
    out = HeaderLines::removeAll(out, name);
  out = HeaderLines::add(out, "Accept-Encoding: identity");
  return HeaderLines::add(out, "Connection: close");
}

extern "C" JVPLUGIN_EXPORT int jvpluginRequestEditor(_databufferread* in, _databufferwrite* out,
                                                     _megmeta*) {
  std::string head = MegStreams::fact(in, DocumentInfo_requestHeaderString);
  head = rewriteUserAgent(head, MegStreams::fact(in, DocumentInfo_userAgentString));
  MegStreams::setRequestHead(out, plainUpstreamHead(head));
  DataBufferWrite_writeRemaining(out->exception, out, in);
  return 0;
}
