// The functions a plug-in library exports as MEG entry points.
#pragma once

#include "MIQHandles.h"

#ifdef __cplusplus
extern "C" {
#endif

// HANDLED_REQUEST (0) when the generator answered; REJECT_REQUEST (1) passes the request on.
typedef int (*MEGGeneratorEntry)(_databufferread* request, _databufferwrite* response,
                                 _megmeta* meta);
typedef int (*MEGRequestEditorEntry)(_databufferread* in, _databufferwrite* out, _megmeta* meta);
typedef int (*MEGEditorEntry)(_databufferread* in, _databufferwrite* out, _megmeta* meta);
typedef int (*MEGMonitorEntry)(_databufferread* reader, _megmeta* meta);
typedef int (*MEGPeriodicEntry)(_megmeta* meta);

#ifdef __cplusplus
}
#endif
