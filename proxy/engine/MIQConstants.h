// The numbers plug-ins compare results with, exported as data.
#pragma once

#include "UpqmeglExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// Results of the stream functions.
extern UPQMEGL_EXPORT const int EOD;
extern UPQMEGL_EXPORT const int TIMEOUT;
extern UPQMEGL_EXPORT const int MEMORY;
extern UPQMEGL_EXPORT const int WRITE_IN_PROGRESS;
extern UPQMEGL_EXPORT const int ABORT;
extern UPQMEGL_EXPORT const int NO_BUFFER;
extern UPQMEGL_EXPORT const int INVALID_READ;
extern UPQMEGL_EXPORT const int MAX_BUFFER_SIZE;
extern UPQMEGL_EXPORT const int OTHER;
// What a generator returns.
extern UPQMEGL_EXPORT const int HANDLED_REQUEST;
extern UPQMEGL_EXPORT const int REJECT_REQUEST;
// What an editor's start returns.
extern UPQMEGL_EXPORT const int EDIT_RESPONSE;
extern UPQMEGL_EXPORT const int PASS_RESPONSE;
// Kinds of request: an unknown one, one to a proxy (absolute URL), one to a server (path).
extern UPQMEGL_EXPORT const int REQUESTTYPE_UNKNOWN;
extern UPQMEGL_EXPORT const int REQUESTTYPE_PROXY;
extern UPQMEGL_EXPORT const int REQUESTTYPE_SERVER;
// Kinds of MEG call descriptor.
extern UPQMEGL_EXPORT const int REQUESTEDITOR_META;
extern UPQMEGL_EXPORT const int GENERATOR_META;
extern UPQMEGL_EXPORT const int EDITOR_META;
extern UPQMEGL_EXPORT const int MONITOR_META;
extern UPQMEGL_EXPORT const int PERIODIC_META;
// Which head DocumentInfo_getValueByKey looks in: the response head or the request head.
extern UPQMEGL_EXPORT const int LOCATION_HEADER;
extern UPQMEGL_EXPORT const int LOCATION_REQUEST;
// Whether a built response head allows caching.
extern UPQMEGL_EXPORT const int HTTPHEADER_CACHE;
extern UPQMEGL_EXPORT const int HTTPHEADER_NOCACHE;
// The only status a call ever sets.
extern UPQMEGL_EXPORT const int MIQEXCEPTION_NONE;

#ifdef __cplusplus
}
#endif
