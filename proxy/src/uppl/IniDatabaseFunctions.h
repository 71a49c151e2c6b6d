// The process-wide settings database on upmiq.ini in the current folder, for hosts, the socket
// layer and plug-ins. Call CreateDataBaseObject first; while there is no database the reads
// give empty text and the writes store nothing and return 0.
#pragma once

#include "LiteString.h"
#include "UpqExport.h"
#include "_IniDatabase.h"

// The one database; null until CreateDataBaseObject. Changed only under IniDatabaseLock.
extern UPQ_EXPORT _IniDatabase* pDB;

// The database, made and loaded on first use; null when memory is exhausted.
UPQ_EXPORT _IniDatabase* CreateDataBaseObject();
// Writes the file and deletes the database; an error record when there is none.
UPQ_EXPORT void ReleaseDataBaseObject();
// Sets value to the key's text; returns 1 (0 without a database).
UPQ_EXPORT int GetValueString(const char* section, const char* key, LiteString& value);
// Copies the value and its terminator into buffer and returns 0; when size cannot hold them,
// returns the size needed and leaves the buffer alone.
UPQ_EXPORT int GetValue(const char* section, const char* key, char* buffer, int size);
// Sets the key and writes the file at once; returns 1 (0 without a database).
UPQ_EXPORT int SetValue(const char* section, const char* key, const char* value);
// The section's entries as an opaque handle; null when the section does not exist.
UPQ_EXPORT void* GetKeys(const char* section);
// Keeps a console's window geometry: "GUI" "Position" = "x y" and "GUI" "Size" = "w h".
UPQ_EXPORT void setGUIPositions(int x, int y, int width, int height);
// Reads what setGUIPositions kept, filling the pairs that are present; 0 when both are, else 1.
UPQ_EXPORT int getGUIPositions(int* x, int* y, int* width, int* height);
