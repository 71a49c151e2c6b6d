// Handles on request and response facts in the plain function interface.
//
// Every text comes in two forms. DocumentInfo_X(exc, h, buffer, size) copies the text with
// its NUL and returns 0 when it fits (size > 0, buffer given, text shorter than size);
// otherwise it copies nothing and returns the size the buffer needs. DocumentInfo_XString
// assigns the text to a _miqstring and returns 0. Both return -1 when memory ran out.
#pragma once

#include "MIQHandles.h"
#include "UpqmeglExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// A handle with new, empty facts, which it owns.
UPQMEGL_EXPORT _documentinfo* DocumentInfo_Create(_miqexception* exc);
// Replaces h's facts with new, empty ones.
UPQMEGL_EXPORT void DocumentInfo_Initialize(_miqexception* exc, _documentinfo* h);
UPQMEGL_EXPORT void DocumentInfo_UnInitialize(_miqexception* exc, _documentinfo* h);
UPQMEGL_EXPORT void DocumentInfo_Destroy(_miqexception* exc, _documentinfo* h);
UPQMEGL_EXPORT _documentinfo* DocumentInfo_CreateInternal(_DocumentInfo* facts);
UPQMEGL_EXPORT _DocumentInfo* DocumentInfo_UnWrap(_miqexception* exc, _documentinfo* h);
// Forgets the facts without deleting them.
UPQMEGL_EXPORT void DocumentInfo_ClearReal(_miqexception* exc, _documentinfo* h);
// Copies every fact of from into h (the free data text aside).
UPQMEGL_EXPORT void DocumentInfo_copy(_miqexception* exc, _documentinfo* h, _documentinfo* from);

UPQMEGL_EXPORT void DocumentInfo_setClient(_miqexception* exc, _documentinfo* h, char* text);
UPQMEGL_EXPORT void DocumentInfo_setUserid(_miqexception* exc, _documentinfo* h, char* text);
// Replaces the request head.
UPQMEGL_EXPORT void DocumentInfo_setRequestHeader(_miqexception* exc, _documentinfo* h, char* text);
// Replaces the response head; a text that does not begin with a status line is ignored.
UPQMEGL_EXPORT void DocumentInfo_setResponseHeaderString(_miqexception* exc, _documentinfo* h,
                                                         char* text);

UPQMEGL_EXPORT int DocumentInfo_client(_miqexception* exc, _documentinfo* h, char* buf, int size);
UPQMEGL_EXPORT int DocumentInfo_clientString(_miqexception* exc, _documentinfo* h, _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_userid(_miqexception* exc, _documentinfo* h, char* buf, int size);
UPQMEGL_EXPORT int DocumentInfo_useridString(_miqexception* exc, _documentinfo* h, _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_clientNumber(_miqexception* exc, _documentinfo* h, char* buf,
                                             int size);
UPQMEGL_EXPORT int DocumentInfo_clientNumberString(_miqexception* exc, _documentinfo* h,
                                                   _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_responseHeader(_miqexception* exc, _documentinfo* h, char* buf,
                                               int size);
UPQMEGL_EXPORT int DocumentInfo_responseHeaderString(_miqexception* exc, _documentinfo* h,
                                                     _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_requestHeader(_miqexception* exc, _documentinfo* h, char* buf,
                                              int size);
UPQMEGL_EXPORT int DocumentInfo_requestHeaderString(_miqexception* exc, _documentinfo* h,
                                                    _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_method(_miqexception* exc, _documentinfo* h, char* buf, int size);
UPQMEGL_EXPORT int DocumentInfo_methodString(_miqexception* exc, _documentinfo* h, _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_protocol(_miqexception* exc, _documentinfo* h, char* buf, int size);
UPQMEGL_EXPORT int DocumentInfo_protocolString(_miqexception* exc, _documentinfo* h,
                                               _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_server(_miqexception* exc, _documentinfo* h, char* buf, int size);
UPQMEGL_EXPORT int DocumentInfo_serverString(_miqexception* exc, _documentinfo* h, _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_path(_miqexception* exc, _documentinfo* h, char* buf, int size);
UPQMEGL_EXPORT int DocumentInfo_pathString(_miqexception* exc, _documentinfo* h, _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_query(_miqexception* exc, _documentinfo* h, char* buf, int size);
UPQMEGL_EXPORT int DocumentInfo_queryString(_miqexception* exc, _documentinfo* h, _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_URL(_miqexception* exc, _documentinfo* h, char* buf, int size);
UPQMEGL_EXPORT int DocumentInfo_URLString(_miqexception* exc, _documentinfo* h, _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_contentType(_miqexception* exc, _documentinfo* h, char* buf,
                                            int size);
UPQMEGL_EXPORT int DocumentInfo_contentTypeString(_miqexception* exc, _documentinfo* h,
                                                  _miqstring* out);
UPQMEGL_EXPORT int DocumentInfo_userAgent(_miqexception* exc, _documentinfo* h, char* buf,
                                          int size);
UPQMEGL_EXPORT int DocumentInfo_userAgentString(_miqexception* exc, _documentinfo* h,
                                                _miqstring* out);

UPQMEGL_EXPORT int DocumentInfo_port(_miqexception* exc, _documentinfo* h);
UPQMEGL_EXPORT int DocumentInfo_responseCode(_miqexception* exc, _documentinfo* h);
UPQMEGL_EXPORT int DocumentInfo_requestType(_miqexception* exc, _documentinfo* h);

// Every value of the header in the response head (LOCATION_HEADER) or the request head
// (LOCATION_REQUEST), as new copies: free them with MIQ_freeStringList. Count 0 and no array
// when there is none.
UPQMEGL_EXPORT void DocumentInfo_getValueByKey(_miqexception* exc, _documentinfo* h, char* key,
                                               _miqstringlist* out, int which);
UPQMEGL_EXPORT void DocumentInfo_setBrowserNoCache(_miqexception* exc, _documentinfo* h);
UPQMEGL_EXPORT int DocumentInfo_getBrowserNoCache(_miqexception* exc, _documentinfo* h);

#ifdef __cplusplus
}
#endif
