/*
 * Writes, deletes and reads back plug-in records in the registry key that PluginStore opens.
 * Registering and querying use the same value names, so a name changed in one has to change in the
 * other. A queried record owns its texts until MIQReleaseQueryPluginRegistration frees them
 * together with it.
 */
#include "PluginRecordFunctions.h"

#include <cstdlib>
#include <cstring>

#include "PluginResult.h"
#include "PluginStore.h"

namespace {

// The value of the record's library-or-class field for its type.
const char* libraryValue(unsigned long type) {
  return type == PluginRecord::JAVA ? "JavaClass" : "DLLName";
}

char* copyOf(const char* text) {
  return text ? strdup(text) : nullptr;
}

// A null text leaves the stored value alone; an empty one is written.
void setWhenGiven(SysDB& store, const char* name, const char* value, const char* text) {
  if (text) store.setString(name, value, text);
}

}  // namespace

unsigned long MIQRegisterPlugin(MIQPluginRecord* record, int overwrite) {
  // The size is tested before the other fields are read. All the checks, the one for an existing
  // record included, come before the first write, so a refused record changes nothing.
  if (!record || record->size < PluginRecord::MIN_SIZE) return PluginResult::RECORD_TOO_SMALL;
  if (!record->name || !*record->name) return PluginResult::NO_NAME;
  if (!record->descriptiveName || !*record->descriptiveName) {
    return PluginResult::NO_DESCRIPTIVE_NAME;
  }
  if (record->type != PluginRecord::LIBRARY && record->type != PluginRecord::JAVA) {
    return PluginResult::BAD_TYPE;
  }
  SysDB store = PluginStore();
  const char* name = record->name;
  if (!store.keyExists(name)) {
    store.createKey(name);
  } else if (!overwrite) {
    return PluginResult::EXISTS;
  }
  store.setString(name, "DescriptiveName", record->descriptiveName);
  store.setLong(name, "type", static_cast<long>(record->type));
  setWhenGiven(store, name, "Description", record->description);
  setWhenGiven(store, name, "InitData", record->initData);
  setWhenGiven(store, name, libraryValue(record->type), record->libraryOrClass);
  setWhenGiven(store, name, "JavaUIClass", record->uiClass);
  store.setLong(name, "MajorVersion", record->majorVersion);
  store.setLong(name, "MinorVersion", record->minorVersion);
  store.setLong(name, "Enabled", 1);
  return PluginResult::OK;
}

unsigned long MIQDeregisterPlugin(const char* name) {
  if (!name) return PluginResult::NO_NAME;
  SysDB store = PluginStore();
  if (!store.keyExists(name)) return PluginResult::NO_RECORD;
  store.deleteKey(name);
  return PluginResult::OK;
}

MIQPluginRecord* MIQQueryRegisteredPlugin(const char* name) {
  if (!name) return nullptr;
  SysDB store = PluginStore();
  if (!store.keyExists(name)) return nullptr;
  auto* record = static_cast<MIQPluginRecord*>(calloc(1, sizeof(MIQPluginRecord)));
  if (!record) return nullptr;
  // Release ignores records below this size, so with the 0 left by calloc the record would never
  // be freed.
  record->size = PluginRecord::MIN_SIZE;
  // The type has to be read before libraryOrClass, which depends on it: 2 reads JavaClass,
  // anything else DLLName, even a missing type read as 0.
  record->type = static_cast<unsigned long>(store.getLong(name, "type"));
  // A copy, because release frees the name along with the other texts.
  record->name = copyOf(name);
  record->descriptiveName = store.getString(name, "DescriptiveName");
  record->description = store.getString(name, "Description");
  record->initData = store.getString(name, "InitData");
  record->libraryOrClass = store.getString(name, libraryValue(record->type));
  record->uiClass = store.getString(name, "JavaUIClass");
  record->majorVersion = store.getLong(name, "MajorVersion");
  record->minorVersion = store.getLong(name, "MinorVersion");
  record->enabled = store.getLong(name, "Enabled");
  return record;
}

// Meant for records from MIQQueryRegisteredPlugin: it frees the texts and the record itself, so
// one built by a caller from literals or on the stack must not come here. Missing texts are null,
// which free accepts.
void MIQReleaseQueryPluginRegistration(MIQPluginRecord* record) {
  if (!record || record->size < PluginRecord::MIN_SIZE) return;
  for (char* text : {record->name, record->descriptiveName, record->description, record->initData,
                     record->libraryOrClass, record->uiClass}) {
    free(text);
  }
  free(record);
}
