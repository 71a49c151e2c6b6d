// MIQHTTPGenerator: the default generator of "http" requests. It marks the request's
// User-Agent with the proxy's name, fetches the page from the origin server (as HTTP/1.0) or
// through the upstream proxy the settings choose, and relays the answer.
#pragma once

#include "MIQHandles.h"
#include "MIQProtocolGenerator.h"
#include "UpqprtclExport.h"

class UPQPRTCL_EXPORT MIQHTTPGenerator : public MIQProtocolGenerator {
 public:
  using MIQProtocolGenerator::MIQProtocolGenerator;

  // Answers the request, with the error page when it cannot be fetched; 0.
  int generate() override;
  // Sends the request line (method, path and query, HTTP/1.0), the client's headers and the
  // request body to the origin server. ProtocolException when the head cannot be sent.
  void sendRequestToServer();

 private:
  void fetch();
  // Appends " (via MIQ Proxy Server 3.0)" to the request's User-Agent header, if it has one.
  void markUserAgent();
};

extern "C" {
// The engine's default generator entry for "http" requests; 0 (HANDLED_REQUEST).
UPQPRTCL_EXPORT int DefaultHTTPProtocolHandler(_databufferread* request, _databufferwrite* response,
                                               _megmeta* meta);
}
