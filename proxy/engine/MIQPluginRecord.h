// MIQPluginRecord: a plug-in's registry record as hosts hand it to MIQRegisterPlugin and get it
// back from MIQQueryRegisteredPlugin.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MIQPluginRecord {
  // At least 44, the size of the record's first form.
  unsigned long size;
  // 1 library plug-in, 2 Java plug-in.
  unsigned long type;
  // The record's key; its "_Initialize" entry and the others are named after it.
  char* name;
  char* descriptiveName;
  // Null: none.
  char* description;
  // Handed to the plug-in's initialisation; null: none.
  char* initData;
  // Type 1: the library's bare file name in the install folder; type 2: the Java class.
  char* libraryOrClass;
  // Null: none.
  char* uiClass;
  long majorVersion;
  long minorVersion;
  // Filled by the query; the registration always writes 1.
  long enabled;
} MIQPluginRecord;

#ifdef __cplusplus
}
#endif
