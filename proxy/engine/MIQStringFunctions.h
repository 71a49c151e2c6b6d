// Texts that the engine hands to plug-ins, in storage of the engine's heap (malloc).
#pragma once

#include "MIQHandles.h"
#include "UpqmeglExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// Copies the text and its NUL into s, first replacing a buffer that is too small by one of
// exactly the text's size: 0. A null text empties an existing buffer and changes nothing else.
// -1 when no buffer could be allocated; s is then left as it was.
UPQMEGL_EXPORT int MIQ_assignString(_miqstring* s, const char* text);
// Frees the buffer: the text becomes null and the capacity -1.
UPQMEGL_EXPORT void MIQ_releaseString(_miqstring* s);
// Frees every text and the array; the record and its count are left as they are.
UPQMEGL_EXPORT void MIQ_freeStringList(_miqstringlist* list);

#ifdef __cplusplus
}
#endif
