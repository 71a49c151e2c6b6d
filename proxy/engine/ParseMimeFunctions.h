// Keyed access to HTTP heads for plug-ins (_ParseMime).
#pragma once

#include "UpqmeglExport.h"
#include "UtilityHandles.h"

extern "C" {
// Returns a new handle on the head in text, with null read as an empty head. ParseMime_Destroy
// gives it up.
UPQMEGL_EXPORT _parsemime* ParseMime_Create(_miqexception* exc, const char* text);
// Sets up a handle that the caller already has, reading null in the same way.
// ParseMime_UnInitialize is its counterpart.
UPQMEGL_EXPORT void ParseMime_Initialize(_miqexception* exc, _parsemime* h, const char* text);
UPQMEGL_EXPORT void ParseMime_UnInitialize(_miqexception* exc, _parsemime* h);
UPQMEGL_EXPORT void ParseMime_Destroy(_miqexception* exc, _parsemime* h);
// Copies the whole head into buf, whose capacity is size.
UPQMEGL_EXPORT int ParseMime_getRawMime(_miqexception* exc, _parsemime* h, char* buf, int size);
UPQMEGL_EXPORT int ParseMime_getRawMimeString(_miqexception* exc, _parsemime* h, _miqstring* out);
// The name picks the header; lowered goes on to the lookup unchanged, as in the other keyed reads.
UPQMEGL_EXPORT int ParseMime_getByKey(_miqexception* exc, _parsemime* h, char* name, char* buf,
                                      int size, int lowered);
UPQMEGL_EXPORT int ParseMime_getByKeyString(_miqexception* exc, _parsemime* h, char* name,
                                            _miqstring* out, int lowered);
// Copies of every value of the header, newest first: their count (0 and no array when none).
UPQMEGL_EXPORT int ParseMime_getAllByKey(_miqexception* exc, _parsemime* h, char* name,
                                         _miqstringlist* out, int lowered);
UPQMEGL_EXPORT void ParseMime_putByKey(_miqexception* exc, _parsemime* h, char* name, char* value);

// Declares two functions for a name, one for a buffer and one for a _miqstring. C linkage allows
// no overloads, so the second carries the suffix String.
#define PARSEMIME_SHORTCUT_DECLARATION(Name)                                                      \
  UPQMEGL_EXPORT int ParseMime_##Name(_miqexception* exc, _parsemime* h, char* buf, int size,     \
                                      int lowered);                                               \
  UPQMEGL_EXPORT int ParseMime_##Name##String(_miqexception* exc, _parsemime* h, _miqstring* out, \
                                              int lowered);
// A name added here needs the same line in the source file, or its callers will not link.
PARSEMIME_SHORTCUT_DECLARATION(getContentLength)
PARSEMIME_SHORTCUT_DECLARATION(getFrom)
PARSEMIME_SHORTCUT_DECLARATION(getHost)
PARSEMIME_SHORTCUT_DECLARATION(getUserAgent)
PARSEMIME_SHORTCUT_DECLARATION(getContentType)
PARSEMIME_SHORTCUT_DECLARATION(getExpires)
PARSEMIME_SHORTCUT_DECLARATION(getLastModified)
#undef PARSEMIME_SHORTCUT_DECLARATION
}
