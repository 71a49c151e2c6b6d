// Decoding forms for plug-ins (_CGIForm). Returned texts are the form's own and stay valid
// until its next load.
#pragma once

#include "UpqmeglExport.h"
#include "UtilityHandles.h"

extern "C" {
// C linkage allows no overloads, so the form without text and the one with text need names of
// their own. A handle from a create call ends with CGIForm_Destroy.
UPQMEGL_EXPORT _cgiform* CGIForm_CreateEmpty(_miqexception* exc);
UPQMEGL_EXPORT void CGIForm_InitializeEmpty(_miqexception* exc, _cgiform* h);
UPQMEGL_EXPORT _cgiform* CGIForm_Create(_miqexception* exc, char* text);
// Works on a handle the caller provides; its counterpart is CGIForm_UnInitialize.
UPQMEGL_EXPORT void CGIForm_Initialize(_miqexception* exc, _cgiform* h, char* text);
UPQMEGL_EXPORT void CGIForm_UnInitialize(_miqexception* exc, _cgiform* h);
UPQMEGL_EXPORT void CGIForm_Destroy(_miqexception* exc, _cgiform* h);
UPQMEGL_EXPORT const char* CGIForm_loadRaw(_miqexception* exc, _cgiform* h, char* text);
UPQMEGL_EXPORT const char* CGIForm_loadGetForm(_miqexception* exc, _cgiform* h, char* query);
// The length is passed as text, not as a number.
UPQMEGL_EXPORT const char* CGIForm_loadPutForm(_miqexception* exc, _cgiform* h,
                                               char* contentLength);
UPQMEGL_EXPORT const char* CGIForm_loadArgForm(_miqexception* exc, _cgiform* h, int argc,
                                               char** argv);
UPQMEGL_EXPORT int CGIForm_getNumInterpreted(_miqexception* exc, _cgiform* h);
// Access by position; CGIForm_getNumInterpreted gives the count. CGIForm_getInterpretedKey is the
// lookup by name.
UPQMEGL_EXPORT const char* CGIForm_getInterpretedIndex(_miqexception* exc, _cgiform* h, int i);
UPQMEGL_EXPORT const char* CGIForm_getInterpretedKey(_miqexception* exc, _cgiform* h, char* name);
UPQMEGL_EXPORT const char* CGIForm_getRaw(_miqexception* exc, _cgiform* h);
}
