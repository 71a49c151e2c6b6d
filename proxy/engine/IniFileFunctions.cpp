/*
 * Carries plain C calls to INI databases and their sections and brings the results back in forms
 * that C code can take: text is copied into a buffer or assigned to a _miqstring, and lists become
 * malloc records. The failure value depends on the call: through a handle, text reads and the
 * section lookup give -1, while save, load and the setters give 0; lists give null. A database
 * handle must hold its database before the calls that read or change it. The Config_ functions
 * need no handle and go to the framework's settings.
 */
#include "IniFileFunctions.h"

#include <cstdlib>

#include "HandleLifeCycle.h"
#include "IniDatabaseFunctions.h"
#include "InterfaceText.h"
#include "MIQStringFunctions.h"
#include "_IniDatabase.h"

namespace {

// A new list record holding copies of the texts.
_miqstringlist* newList(const List<LiteString>& texts) {
  // The record comes from malloc and not new because the plug-in releases it with free.
  auto* list = static_cast<_miqstringlist*>(std::malloc(sizeof(_miqstringlist)));
  // Out of memory gives null, which callers of IniDatabase_getKeys cannot tell from an absent
  // section.
  if (!list) return nullptr;
  fillStringList(texts, list);
  return list;
}

// Collects the key of each entry in the order in which the iterator gives them; the values are
// left out. A section without entries gives an empty list.
List<LiteString> keysOf(_IniDatabaseSection& section) {
  List<LiteString> keys;
  _IniDatabaseSection::Entries::Iterator it(section.entries());
  // A null entry ends the walk, from first() for an empty section or from next() after the last
  // entry.
  for (_IniDatabaseEntry* entry = it.first(); entry; entry = it.next()) keys.push_back(entry->key);
  return keys;
}

}  // namespace

_inidatabase* IniDatabase_Create(_miqexception* exc, const char* fileName) {
  return createHandle<_inidatabase>(exc, __func__,
                                    [&] { return std::make_unique<_IniDatabase>(fileName); });
}

void IniDatabase_Initialize(_miqexception* exc, _inidatabase* h, const char* fileName) {
  initializeHandle(exc, h, __func__, [&] { return std::make_unique<_IniDatabase>(fileName); });
}

void IniDatabase_UnInitialize(_miqexception* exc, _inidatabase* h) {
  uninitializeHandle(exc, h);
}

void IniDatabase_Destroy(_miqexception* exc, _inidatabase* h) {
  destroyHandle(exc, h);
}

int IniDatabase_getName(_miqexception* exc, _inidatabase* h, char* buf, int size) {
  // copyText's own result is returned when the work succeeds; -1 is what the guard puts in its
  // place after an exception.
  return guarded(exc, __func__, -1, [&] { return copyText(h->object->fileName(), buf, size); });
}

int IniDatabase_getNameString(_miqexception* exc, _inidatabase* h, _miqstring* out) {
  return guarded(exc, __func__, -1, [&] { return MIQ_assignString(out, h->object->fileName()); });
}

int IniDatabase_save(_miqexception* exc, _inidatabase* h) {
  // Here 0 stands for a stopped exception, unlike in the text reads above, where that is -1.
  return guarded(exc, __func__, 0, [&] { return h->object->store(); });
}

int IniDatabase_load(_miqexception* exc, _inidatabase* h) {
  return guarded(exc, __func__, 0, [&] { return h->object->load(); });
}

int IniDatabase_getValue(_miqexception* exc, _inidatabase* h, const char* section, const char* key,
                         char* buf, int size) {
  return guarded(exc, __func__, -1,
                 [&] { return copyText(h->object->getValue(section, key), buf, size); });
}

int IniDatabase_getValueString(_miqexception* exc, _inidatabase* h, const char* section,
                               const char* key, _miqstring* out) {
  return guarded(exc, __func__, -1,
                 [&] { return MIQ_assignString(out, h->object->getValue(section, key)); });
}

int IniDatabase_setValue(_miqexception* exc, _inidatabase* h, const char* section, const char* key,
                         const char* value) {
  // The last argument, 1 here and 0 in IniDatabase_setValueWithoutSave, is the only difference
  // between the two setters.
  return guarded(exc, __func__, 0, [&] { return h->object->setValue(section, key, value, 1); });
}

int IniDatabase_setValueWithoutSave(_miqexception* exc, _inidatabase* h, const char* section,
                                    const char* key, const char* value) {
  return guarded(exc, __func__, 0, [&] { return h->object->setValue(section, key, value, 0); });
}

_miqstringlist* IniDatabase_getSections(_miqexception* exc, _inidatabase* h) {
  // The names are copied into a record of the caller's, so the caller frees the list without
  // touching the database.
  return guarded<_miqstringlist*>(exc, __func__, nullptr,
                                  [&] { return newList(h->object->sectionNames()); });
}

int IniDatabase_getSection(_miqexception* exc, _IniDatabaseSection** out, _inidatabase* h,
                           const char* name) {
  *out = nullptr;
  // *out was cleared before the guarded work began, so it is null even when findSection raises an
  // exception. That write comes first and untested, so out itself must not be null.
  return guarded(exc, __func__, -1, [&] {
    *out = h->object->findSection(name);
    // Success is 0 here, the opposite of a true or false result. What *out receives is the bare
    // section, not the _inidatabasesection handle that the IniDatabaseSection_ functions take.
    return *out ? 0 : -1;
  });
}

_miqstringlist* IniDatabase_getKeys(_miqexception* exc, _inidatabase* h, const char* section) {
  return guarded<_miqstringlist*>(exc, __func__, nullptr, [&]() -> _miqstringlist* {
    _IniDatabaseSection* found = h->object->findSection(section);
    // A section that exists but has no keys gives a record with an empty list, so null does not
    // stand for "no keys".
    return found ? newList(keysOf(*found)) : nullptr;
  });
}

int IniDatabaseSection_getName(_miqexception* exc, _inidatabasesection* s, char* buf, int size) {
  // Needs a handle that holds a section; of the section calls, only IniDatabaseSection_getKeys
  // tests for that.
  return guarded(exc, __func__, -1, [&] { return copyText(s->object->name(), buf, size); });
}

int IniDatabaseSection_getNameString(_miqexception* exc, _inidatabasesection* s, _miqstring* out) {
  return guarded(exc, __func__, -1, [&] { return MIQ_assignString(out, s->object->name()); });
}

int IniDatabaseSection_getValue(_miqexception* exc, _inidatabasesection* s, const char* key,
                                char* buf, int size) {
  return guarded(exc, __func__, -1, [&] { return copyText(s->object->getValue(key), buf, size); });
}

int IniDatabaseSection_getValueString(_miqexception* exc, _inidatabasesection* s, const char* key,
                                      _miqstring* out) {
  return guarded(exc, __func__, -1,
                 [&] { return MIQ_assignString(out, s->object->getValue(key)); });
}

int IniDatabaseSection_setValue(_miqexception* exc, _inidatabasesection* s, const char* key,
                                const char* value) {
  // Takes no save argument, unlike the setter of the database.
  return guarded(exc, __func__, 0, [&] { return s->object->setValue(key, value); });
}

_miqstringlist* IniDatabaseSection_getKeys(_miqexception* exc, _inidatabasesection* s) {
  return guarded<_miqstringlist*>(exc, __func__, nullptr, [&]() -> _miqstringlist* {
    // Both the handle and its section are tested, in this order, since s->object can be read only
    // when s is not null.
    return s && s->object ? newList(keysOf(*s->object)) : nullptr;
  });
}

int Config_GetStringValue(_miqexception* exc, char* section, char* key, _miqstring* out) {
  return guarded(exc, __func__, 0, [&] {
    LiteString value;
    // The result is kept while the value is copied out. The assignment is made whatever the result
    // is, so out is overwritten even when the read reports that it found nothing.
    int result = GetValueString(section, key, value);
    MIQ_assignString(out, value);
    return result;
  });
}

// Writes into the caller's buffer of the given size and has no status record, so the returned
// number is all that the caller learns.
int Config_GetValue(char* section, char* key, char* buffer, int size) {
  return GetValue(section, key, buffer, size);
}

int Config_SetValue(char* section, char* key, char* value) {
  return SetValue(section, key, value);
}
