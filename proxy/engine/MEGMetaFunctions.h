// Handles on MEG call descriptors in the plain function interface.
#pragma once

#include "MIQHandles.h"
#include "UpqmeglExport.h"

#ifdef __cplusplus
extern "C" {
#endif

UPQMEGL_EXPORT _megmeta* MEGMeta_CreateInternal(_MEGMeta* descriptor);
// Deletes the descriptor, when there is one, and the handle.
UPQMEGL_EXPORT void MEGMeta_DestroyInternal(_megmeta* h);
// Each replaces h's descriptor with a new one of its kind, holding a copy of the rule data
// and r's reader.
UPQMEGL_EXPORT void GeneratorMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData,
                                             _databufferread* r);
UPQMEGL_EXPORT void EditorMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData,
                                          _databufferread* r);
UPQMEGL_EXPORT void RequestEditorMeta_Initialize(_miqexception* exc, _megmeta* h,
                                                 const char* ruleData, _databufferread* r);
UPQMEGL_EXPORT void MonitorMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData,
                                           _databufferread* r);
UPQMEGL_EXPORT void PeriodicMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData);
// Deletes the descriptor and leaves the handle empty.
UPQMEGL_EXPORT void MEGMeta_Uninitialize(_miqexception* exc, _megmeta* h);
// One of REQUESTEDITOR_META, GENERATOR_META, EDITOR_META, MONITOR_META, PERIODIC_META.
UPQMEGL_EXPORT int MEGMeta_type(_miqexception* exc, _megmeta* h);
// Waits until the head of the descriptor's stream is ready: 1; -1 without a stream.
UPQMEGL_EXPORT int MEGMeta_ready(_miqexception* exc, _megmeta* h);
UPQMEGL_EXPORT int MEGMeta_isReady(_miqexception* exc, _megmeta* h);
// The data registered with the MEG; the empty text when there is none.
UPQMEGL_EXPORT const char* MEGMeta_ruleData(_miqexception* exc, _megmeta* h);
UPQMEGL_EXPORT _MEGMeta* MEGMeta_UnWrap(_miqexception* exc, _megmeta* h);
// Forgets the descriptor without deleting it.
UPQMEGL_EXPORT void MEGMeta_ClearReal(_miqexception* exc, _megmeta* h);

#ifdef __cplusplus
}
#endif
