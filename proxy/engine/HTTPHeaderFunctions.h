// Building response heads for plug-ins (_HTTPHeader). A finished head goes to a response with
// DocumentInfo_setResponseHeader.
#pragma once

#include "UpqmeglExport.h"
#include "UtilityHandles.h"

extern "C" {
// The caller owns the returned handle and gives it back with HTTPHeader_Destroy. The result is
// null when the head could not be built.
UPQMEGL_EXPORT _httpheader* HTTPHeader_CreateWithLength(_miqexception* exc, char* server,
                                                        int length, char* contentType, int noCache);
// The handle's object must be null or a head the handle owns, because it is deleted once the new
// one is built. A handle in uncleared memory would have a stray pointer deleted.
UPQMEGL_EXPORT void HTTPHeader_InitializeWithLength(_miqexception* exc, _httpheader* h,
                                                    char* server, int length, char* contentType,
                                                    int noCache);
// Differs from HTTPHeader_CreateWithLength only in that the head is built without being given a
// length.
UPQMEGL_EXPORT _httpheader* HTTPHeader_Create(_miqexception* exc, char* server, char* contentType,
                                              int noCache);
UPQMEGL_EXPORT void HTTPHeader_Initialize(_miqexception* exc, _httpheader* h, char* server,
                                          char* contentType, int noCache);
// Fits a handle whose memory the caller provides: the head goes, the handle stays and can be
// initialized again.
UPQMEGL_EXPORT void HTTPHeader_UnInitialize(_miqexception* exc, _httpheader* h);
// Also frees the handle itself with delete, so it is meant for handles that came from a Create
// function.
UPQMEGL_EXPORT void HTTPHeader_Destroy(_miqexception* exc, _httpheader* h);
// This and the two readers below need a handle that holds a head, so not one that has been through
// UnInitialize.
UPQMEGL_EXPORT int HTTPHeader_length(_miqexception* exc, _httpheader* h);
UPQMEGL_EXPORT int HTTPHeader_getHeader(_miqexception* exc, _httpheader* h, char* buf, int size);
UPQMEGL_EXPORT int HTTPHeader_getHeaderString(_miqexception* exc, _httpheader* h, _miqstring* out);

// Setters and removers that the interface offers without an effect: the head stays as it is;
// only the status record is cleared.
UPQMEGL_EXPORT void HTTPHeader_setContentLength(_miqexception* exc, _httpheader* h, int length);
// To change the type, build the head again with an Initialize function, which replaces the old one
// in the same handle.
UPQMEGL_EXPORT void HTTPHeader_setContentType(_miqexception* exc, _httpheader* h, _miqstring* type);
// The noCache argument of Create or Initialize is the one that counts.
UPQMEGL_EXPORT void HTTPHeader_setNoCache(_miqexception* exc, _httpheader* h, int noCache);
UPQMEGL_EXPORT void HTTPHeader_setNoCacheBoolean(_miqexception* exc, _httpheader* h, int noCache);
UPQMEGL_EXPORT void HTTPHeader_setResponseCode(_miqexception* exc, _httpheader* h, int code);
UPQMEGL_EXPORT void HTTPHeader_setResponseCodeBuffer(_miqexception* exc, _httpheader* h,
                                                     char* code);
UPQMEGL_EXPORT void HTTPHeader_setResponseCodeString(_miqexception* exc, _httpheader* h,
                                                     _miqstring* code);
UPQMEGL_EXPORT void HTTPHeader_setResponseMessage(_miqexception* exc, _httpheader* h,
                                                  char* message);
UPQMEGL_EXPORT void HTTPHeader_setResponseMessageString(_miqexception* exc, _httpheader* h,
                                                        _miqstring* message);
// The server text in the head remains the one given when it was built.
UPQMEGL_EXPORT void HTTPHeader_setServer(_miqexception* exc, _httpheader* h, char* server);
UPQMEGL_EXPORT void HTTPHeader_setServerString(_miqexception* exc, _httpheader* h,
                                               _miqstring* server);
UPQMEGL_EXPORT void HTTPHeader_remove(_miqexception* exc, _httpheader* h, char* name);
UPQMEGL_EXPORT void HTTPHeader_removeString(_miqexception* exc, _httpheader* h, _miqstring* name);
}
