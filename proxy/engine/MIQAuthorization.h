// The proxy login's MEG entries, which the built-in plug-in registers while the login is on:
// the pages "/login", "/logout" and "/logwho" of the proxy's own host (rule data "login",
// "logout", "logwho") and the request editor that checks every other request.
#pragma once

#include "MIQHandles.h"
#include "UpqmeglExport.h"

extern "C" {
// Answers the page of the rule data: logs the request's user in or out, or says who it is.
UPQMEGL_EXPORT int handleMIQAuthorization(_databufferread* request, _databufferwrite* response,
                                          _megmeta* meta);
// Strips the credentials of a known user and names the user in the request; sends a request
// without valid credentials to the login page when the login is forced.
UPQMEGL_EXPORT int authorizationRequestEditor(_databufferread* in, _databufferwrite* out,
                                              _megmeta* meta);
}
