// INI files and the framework's own settings (upmiq.ini) for plug-ins. String lists come
// back as new records from malloc: free their texts with MIQ_freeStringList, then the record
// with free.
#pragma once

#include "UpqmeglExport.h"
#include "UtilityHandles.h"

extern "C" {
// The database loads at construction and writes its file when destroyed.
UPQMEGL_EXPORT _inidatabase* IniDatabase_Create(_miqexception* exc, const char* fileName);
UPQMEGL_EXPORT void IniDatabase_Initialize(_miqexception* exc, _inidatabase* h,
                                           const char* fileName);
UPQMEGL_EXPORT void IniDatabase_UnInitialize(_miqexception* exc, _inidatabase* h);
UPQMEGL_EXPORT void IniDatabase_Destroy(_miqexception* exc, _inidatabase* h);
UPQMEGL_EXPORT int IniDatabase_getName(_miqexception* exc, _inidatabase* h, char* buf, int size);
UPQMEGL_EXPORT int IniDatabase_getNameString(_miqexception* exc, _inidatabase* h, _miqstring* out);
UPQMEGL_EXPORT int IniDatabase_save(_miqexception* exc, _inidatabase* h);
UPQMEGL_EXPORT int IniDatabase_load(_miqexception* exc, _inidatabase* h);
UPQMEGL_EXPORT int IniDatabase_getValue(_miqexception* exc, _inidatabase* h, const char* section,
                                        const char* key, char* buf, int size);
UPQMEGL_EXPORT int IniDatabase_getValueString(_miqexception* exc, _inidatabase* h,
                                              const char* section, const char* key,
                                              _miqstring* out);
UPQMEGL_EXPORT int IniDatabase_setValue(_miqexception* exc, _inidatabase* h, const char* section,
                                        const char* key, const char* value);
UPQMEGL_EXPORT int IniDatabase_setValueWithoutSave(_miqexception* exc, _inidatabase* h,
                                                   const char* section, const char* key,
                                                   const char* value);
UPQMEGL_EXPORT _miqstringlist* IniDatabase_getSections(_miqexception* exc, _inidatabase* h);
// 0 with *out set to the section (the database's), or -1 with *out null.
UPQMEGL_EXPORT int IniDatabase_getSection(_miqexception* exc, _IniDatabaseSection** out,
                                          _inidatabase* h, const char* name);
// Null when the section is absent.
UPQMEGL_EXPORT _miqstringlist* IniDatabase_getKeys(_miqexception* exc, _inidatabase* h,
                                                   const char* section);
UPQMEGL_EXPORT int IniDatabaseSection_getName(_miqexception* exc, _inidatabasesection* s, char* buf,
                                              int size);
UPQMEGL_EXPORT int IniDatabaseSection_getNameString(_miqexception* exc, _inidatabasesection* s,
                                                    _miqstring* out);
UPQMEGL_EXPORT int IniDatabaseSection_getValue(_miqexception* exc, _inidatabasesection* s,
                                               const char* key, char* buf, int size);
UPQMEGL_EXPORT int IniDatabaseSection_getValueString(_miqexception* exc, _inidatabasesection* s,
                                                     const char* key, _miqstring* out);
UPQMEGL_EXPORT int IniDatabaseSection_setValue(_miqexception* exc, _inidatabasesection* s,
                                               const char* key, const char* value);
// Null when s holds no section.
UPQMEGL_EXPORT _miqstringlist* IniDatabaseSection_getKeys(_miqexception* exc,
                                                          _inidatabasesection* s);

// The framework's settings: the value assigned to out; the read's result.
UPQMEGL_EXPORT int Config_GetStringValue(_miqexception* exc, char* section, char* key,
                                         _miqstring* out);
UPQMEGL_EXPORT int Config_GetValue(char* section, char* key, char* buffer, int size);
UPQMEGL_EXPORT int Config_SetValue(char* section, char* key, char* value);
}
