// The adapter's exports: the outside web server runs the engine in its own process through
// them. Every call reports a code through its return-code argument; after a failed start every
// call lets the server's traffic pass untouched.
#pragma once

#include "XSAPIServerCalls.h"

#define XSAPI_EXPORT __attribute__((visibility("default")))

extern "C" {
// The server's glue installs its calls before anything else.
XSAPI_EXPORT void MIQ_XSAPI_SetServerCalls(const XSAPIServerCalls* calls);

// Starts the engine (the caller's signal mask is kept): 200, or 500 when it did not start.
XSAPI_EXPORT int MIQ_XSAPI_Init(void* unused1, void* unused2, void* unused3, unsigned long* rc);
XSAPI_EXPORT void MIQ_XSAPI_Term(void* unused, unsigned long* rc);
// 0 to let the server answer, 302 with HTTP_LOCATION set, or the code of an answer that was
// handed to the server.
XSAPI_EXPORT void MIQ_XSAPI_PreExit(void* handle, unsigned long* rc);
XSAPI_EXPORT void MIQ_XSAPI_Service(void* unused1, void* unused2);
XSAPI_EXPORT void MIQ_XSAPI_FilterOpen(void* handle, unsigned long* rc);
XSAPI_EXPORT void MIQ_XSAPI_FilterWrite(void* handle, const char* data, unsigned long* length,
                                        unsigned long* rc);
XSAPI_EXPORT void MIQ_XSAPI_FilterClose(void* handle, unsigned long* rc);
}
