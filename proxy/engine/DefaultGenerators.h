// The engine's default generators: each calls the protocol library's entry for its protocol
// and returns its result, or 1 when there is no binding or no entry.
#pragma once

#include <string>

#include "MIQHandles.h"
#include "UpqmeglExport.h"

class MIQSocket;

UPQMEGL_EXPORT int DefaultHTTPGenerator(_databufferread* request, _databufferwrite* response,
                                        _megmeta* meta);
UPQMEGL_EXPORT int DefaultFTPGenerator(_databufferread* request, _databufferwrite* response,
                                       _megmeta* meta);
UPQMEGL_EXPORT int DefaultGopherGenerator(_databufferread* request, _databufferwrite* response,
                                          _megmeta* meta);
UPQMEGL_EXPORT int DefaultUnknownProtocolGenerator(_databufferread* request,
                                                   _databufferwrite* response, _megmeta* meta);
// Opens the tunnel of a CONNECT request. Without a handler the browser gets
// "HTTP/1.0 502 Bad Gateway" and the result is 1.
UPQMEGL_EXPORT int HandleHTTPSRequest(MIQSocket* client, const char* requestHead,
                                      const char* target);

// The protocol library's name as last registered; empty before the plug-ins are loaded.
UPQMEGL_EXPORT std::string QueryMIQDefaultHandler(const char* text);
// Reports `library` from now on (the entries still come from the library loaded first): 1.
UPQMEGL_EXPORT int RegisterMIQDefaultHandler(const char* library, const char* text);
