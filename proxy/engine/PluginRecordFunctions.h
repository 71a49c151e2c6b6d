// The registry records of plug-ins: one key per plug-in, named by the plug-in, under "Plugin"
// of the framework's key in the local machine's hive. Hosts write them; the engine loads the
// plug-ins they name when it starts.
#pragma once

#include "MIQPluginRecord.h"
#include "UpqmeglExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// Writes the record with Enabled = 1: 0; 1 when it exists and overwrite is 0 (nothing
// changes); 2 no name; 3 no descriptive name; 4 a type other than 1 or 2; 6 a record smaller
// than 44. Values an overwritten record does not give stay as they were.
UPQMEGL_EXPORT unsigned long MIQRegisterPlugin(MIQPluginRecord* record, int overwrite);
// 0; 2 for a null name; 7 when there is no such record.
UPQMEGL_EXPORT unsigned long MIQDeregisterPlugin(const char* name);
// A new record (free it with MIQReleaseQueryPluginRegistration), or null when the name is
// null or not registered. Missing numbers read as 0, missing texts as null.
UPQMEGL_EXPORT MIQPluginRecord* MIQQueryRegisteredPlugin(const char* name);
// Ignores null and records smaller than 44.
UPQMEGL_EXPORT void MIQReleaseQueryPluginRegistration(MIQPluginRecord* record);

#ifdef __cplusplus
}
#endif
