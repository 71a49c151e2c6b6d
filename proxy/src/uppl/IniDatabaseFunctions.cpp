/*
 * Puts plain functions in front of one shared _IniDatabase, each taking IniDatabaseLock before it
 * touches pDB. CreateDataBaseObject comes first and ReleaseDataBaseObject last; in between, text
 * reads go through valueOf, and window geometry is stored as two number pairs. Some functions call
 * others while holding the lock, which works because it is recursive.
 */
#include "IniDatabaseFunctions.h"

#include <cstring>
#include <new>
#include <string>

#include "FrameworkLog.h"
#include "IniDatabaseLock.h"
#include "UpqException.h"

_IniDatabase* pDB = nullptr;

namespace {

// The caller must hold IniDatabaseLock, since pDB is tested and then used.
LiteString valueOf(const char* section, const char* key) {
  return pDB ? pDB->getValue(section, key) : LiteString();
}

// Reads "a b" into the two numbers; false when the key is empty.
bool readPair(const char* key, int* first, int* second) {
  LiteString pair = valueOf("GUI", key);
  if (pair.isEmpty()) return false;
  *first = static_cast<int>(LiteString::word(pair, 1).value());
  *second = static_cast<int>(LiteString::word(pair, 2).value());
  return true;
}

void writePair(const char* key, int first, int second) {
  SetValue("GUI", key, (std::to_string(first) + " " + std::to_string(second)).c_str());
}

}  // namespace

_IniDatabase* CreateDataBaseObject() {
  std::lock_guard lock(IniDatabaseLock());
  if (!pDB) {
    // Either exception leaves pDB null, so a later call tries again.
    try {
      pDB = new _IniDatabase("upmiq.ini");
    } catch (const std::bad_alloc&) {
    } catch (const UpqMemoryException&) {
    }
  }
  return pDB;
}

void ReleaseDataBaseObject() {
  std::lock_guard lock(IniDatabaseLock());
  if (!pDB) {
    LogError("ReleaseDataBaseObject -- attempt to delete un-created database object.", nullptr);
    return;
  }
  delete pDB;
  pDB = nullptr;
}

int GetValueString(const char* section, const char* key, LiteString& value) {
  std::lock_guard lock(IniDatabaseLock());
  value = valueOf(section, key);
  return pDB != nullptr;
}

int GetValue(const char* section, const char* key, char* buffer, int size) {
  std::lock_guard lock(IniDatabaseLock());
  LiteString value = valueOf(section, key);
  // The terminator counts: "abc" needs 4, so a size of 3 returns 4 and a size of 4 copies.
  int needed = static_cast<int>(value.length()) + 1;
  if (size < needed) return needed;
  std::memcpy(buffer, value.getStr(), static_cast<size_t>(needed));
  return 0;
}

int SetValue(const char* section, const char* key, const char* value) {
  std::lock_guard lock(IniDatabaseLock());
  return pDB ? pDB->setValue(section, key, value, 1) : 0;
}

void* GetKeys(const char* section) {
  std::lock_guard lock(IniDatabaseLock());
  return pDB ? pDB->keys(section) : nullptr;
}

void setGUIPositions(int x, int y, int width, int height) {
  std::lock_guard lock(IniDatabaseLock());
  // The lock spans both writes, so no other thread can read the new position with the old size
  // through these functions.
  writePair("Position", x, y);
  writePair("Size", width, height);
}

int getGUIPositions(int* x, int* y, int* width, int* height) {
  std::lock_guard lock(IniDatabaseLock());
  CreateDataBaseObject();
  // Both pairs are read before the results are combined, so a missing position does not keep the
  // size from being filled in.
  bool position = readPair("Position", x, y);
  bool size = readPair("Size", width, height);
  return position && size ? 0 : 1;
}
