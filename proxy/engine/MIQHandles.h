// The records that the engine shares with plug-ins through its plain function interface.
// Plug-ins never look inside the objects; they hold handles and pass them back. The fields
// are machine words: an object is always reached through a full pointer.
//
// Every handle carries a status record; by convention a plug-in passes a handle's own record
// as the first argument of each call on that handle. Handles that the engine passes to a MEG
// have a record of the engine's; handles made by the interface functions start without one
// (the functions accept a null record).
#pragma once

#ifdef __cplusplus
class _DataBufferRead;
class _DataBufferWrite;
class _DocumentInfo;
class _MEGMeta;
#else
typedef struct _DataBufferRead _DataBufferRead;
typedef struct _DataBufferWrite _DataBufferWrite;
typedef struct _DocumentInfo _DocumentInfo;
typedef struct _MEGMeta _MEGMeta;
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The status of a call: every call that takes the record sets it to MIQEXCEPTION_NONE first.
// The second word is never touched.
typedef struct _miqexception {
  int status;
  int reserved;
} _miqexception;

// A text that the engine fills: start with {null, 0}; MIQ_assignString fills it and
// MIQ_releaseString frees it.
typedef struct _miqstring {
  char* text;
  int capacity;
} _miqstring;

// Texts the engine hands out: the array and every text come from malloc, and
// MIQ_freeStringList frees them.
typedef struct _miqstringlist {
  int count;
  char** strings;
} _miqstringlist;

// Request and response facts.
typedef struct _documentinfo {
  _DocumentInfo* object;
  _miqexception* exception;
} _documentinfo;

// A reader of a stream, with the handle of its facts once asked for (it belongs to this one).
typedef struct _databufferread {
  _DataBufferRead* object;
  _documentinfo* docInfo;
  _miqexception* exception;
} _databufferread;

// A writer of a stream, with the handle of its facts once asked for.
typedef struct _databufferwrite {
  _DataBufferWrite* object;
  _documentinfo* docInfo;
  _miqexception* exception;
} _databufferwrite;

// The descriptor of one MEG call.
typedef struct _megmeta {
  _MEGMeta* object;
  _miqexception* exception;
} _megmeta;

#ifdef __cplusplus
}
#endif
