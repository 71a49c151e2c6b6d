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
// An editor's start: asked with the response head before the editor is called, on whichever
// thread starts the response, it reads the head only and never waits. EDIT_RESPONSE (0): the
// editor is called as usual; PASS_RESPONSE (1): the response goes on untouched and the editor
// never sees it.
typedef int (*MEGEditorStartEntry)(_documentinfo* response, _megmeta* meta);
typedef int (*MEGMonitorEntry)(_databufferread* reader, _megmeta* meta);
typedef int (*MEGPeriodicEntry)(_megmeta* meta);

#ifdef __cplusplus
}
#endif
