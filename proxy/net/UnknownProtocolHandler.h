// The engine's default generator for requests of a protocol the library does not serve: it
// answers with the error page that lists the protocols the proxy supports.
#pragma once

#include "MIQHandles.h"
#include "UpqprtclExport.h"

extern "C" {
// Writes the page through the response handle (the request is not read); 0 (HANDLED_REQUEST).
UPQPRTCL_EXPORT int DefaultUnknownProtocolHandler(_databufferread* request,
                                                  _databufferwrite* response, _megmeta* meta);
}
