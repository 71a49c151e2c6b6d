// The handles of the plug-in utility functions: one object and, for the families that keep
// one, the handle's status record. Region and section handles are one-word records.
#pragma once

#include "MIQHandles.h"

#ifdef __cplusplus
class _CGIForm;
class _HTTPHeader;
class _IMap;
class _IMapRegion;
class _IniDatabase;
class _IniDatabaseSection;
class _ParseMime;
#else
typedef struct _CGIForm _CGIForm;
typedef struct _HTTPHeader _HTTPHeader;
typedef struct _IMap _IMap;
typedef struct _IMapRegion _IMapRegion;
typedef struct _IniDatabase _IniDatabase;
typedef struct _IniDatabaseSection _IniDatabaseSection;
typedef struct _ParseMime _ParseMime;
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _httpheader {
  _HTTPHeader* object;
  _miqexception* exception;
} _httpheader;

typedef struct _cgiform {
  _CGIForm* object;
  _miqexception* exception;
} _cgiform;

typedef struct _inidatabase {
  _IniDatabase* object;
  _miqexception* exception;
} _inidatabase;

typedef struct _inidatabasesection {
  _IniDatabaseSection* object;
} _inidatabasesection;

typedef struct _imap {
  _IMap* object;
  _miqexception* exception;
} _imap;

typedef struct _imapregion {
  _IMapRegion* object;
} _imapregion;

typedef struct _parsemime {
  _ParseMime* object;
  _miqexception* exception;
} _parsemime;

#ifdef __cplusplus
}
#endif
