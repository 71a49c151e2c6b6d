/*
 * Reads and writes registry values and keys below one base path in one hive. The constructors fix
 * both and create the key; after that each operation builds its full path with pathOf() and asks
 * the shared store. Writes, deletions and key creation go through onExistingKey(), which first
 * checks that the key opens, so a mistyped subkey gives -1 and is not created. Value reads turn a
 * store failure into 0, null or -1.
 */
#include "SysDB.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "HeapText.h"
#include "RegistryStore.h"

namespace {

constexpr const char* kProductKey = "Software\\Corvex\\UPMIQ\\2.0";

jv::RegistryStore& store() {
  return jv::RegistryStore::forDataRoot();
}

// "Tasks" with "Daily" becomes "Tasks\Daily"; a null or empty part leaves "Tasks" as it is.
std::string join(const std::string& path, const char* part) {
  return part && *part ? path + "\\" + part : path;
}

}  // namespace

SysDB::SysDB(SYSMODE mode) : SysDB(nullptr, mode) {}

SysDB::SysDB(const char* name, SYSMODE mode)
    : basePath_(join(kProductKey, name)),
      name_(name ? name : ""),
      named_(name != nullptr),
      localMachine_(mode == LOCAL_MACHINE) {
  store().createKey(hive(), basePath_);
}

const char* SysDB::getBaseKey() const {
  // named_ tells a null name from an empty one: both use the product key, but the empty one gives
  // back an empty text. The pointer is valid while this object lives.
  return named_ ? name_.c_str() : nullptr;
}

jv::Hive SysDB::hive() const {
  return localMachine_ ? jv::Hive::LocalMachine : jv::Hive::CurrentUser;
}

std::string SysDB::pathOf(const char* subkey) const {
  return join(basePath_, subkey);
}

int SysDB::keyExists(const char* subkey) const {
  return store().openKey(hive(), pathOf(subkey)) == jv::REG_OK;
}

int SysDB::valueExists(const char* subkey, const char* value) const {
  return valueType(subkey, value ? value : "") >= 0;
}

long SysDB::valueType(const char* subkey, const std::string& value) const {
  jv::RegValue data;
  if (store().queryValue(hive(), pathOf(subkey), value, data) != jv::REG_OK) return -1;
  return data.type;
}

// A result of 0 can be a stored number or a failed read; valueExists() tells whether the value is
// there.
long SysDB::getLong(const char* subkey, const char* value) const {
  uint32_t data = 0;
  if (store().queryDword(hive(), pathOf(subkey), value ? value : "", data) != jv::REG_OK) {
    return 0;
  }
  // Read as the 32-bit signed number it was written from: a stored -1 reads back -1.
  return static_cast<int32_t>(data);
}

char* SysDB::getString(const char* subkey, const char* value) const {
  jv::RegValue data;
  if (store().queryValue(hive(), pathOf(subkey), value ? value : "", data) != jv::REG_OK ||
      data.type != jv::REG_SZ) {
    return nullptr;
  }
  // The stored bytes need not end in a NUL, so the string supplies one; c_str() then ends the copy
  // at the first NUL in the data.
  return mallocText(std::string(data.data.begin(), data.data.end()).c_str());
}

void* SysDB::getBinary(const char* subkey, const char* value, unsigned long* size) const {
  jv::RegValue data;
  if (store().queryValue(hive(), pathOf(subkey), value ? value : "", data) != jv::REG_OK) {
    return nullptr;
  }
  // At least 1 byte is asked for because malloc(0) may return null, and a null result means the
  // value could not be read.
  void* copy = std::malloc(data.data.empty() ? 1 : data.data.size());
  if (!copy) throw std::bad_alloc();
  if (!data.data.empty()) std::memcpy(copy, data.data.data(), data.data.size());
  if (size) *size = data.data.size();
  return copy;
}

template <typename Write>
long SysDB::onExistingKey(const char* subkey, Write write) {
  std::string path = pathOf(subkey);
  if (store().openKey(hive(), path) != jv::REG_OK) return -1;
  return write(path);
}

long SysDB::setLong(const char* subkey, const char* value, long data) {
  return onExistingKey(subkey, [&](const std::string& path) {
    // Keeps the low 32 bits: -1 is stored as 4294967295, which getLong() turns back into -1.
    return store().setDword(hive(), path, value ? value : "", static_cast<uint32_t>(data));
  });
}

long SysDB::setString(const char* subkey, const char* value, const char* data) {
  const char* text = data ? data : "";
  return setValue(subkey, value, jv::REG_SZ, text, std::strlen(text));
}

long SysDB::setBinary(const char* subkey, const char* value, const void* data, unsigned long size) {
  // Null data counts as empty whatever the size, so setValue() does not build a range of that
  // length from a null pointer.
  return setValue(subkey, value, jv::REG_BINARY, data, data ? size : 0);
}

long SysDB::setValue(const char* subkey, const char* value, uint32_t type, const void* data,
                     unsigned long size) {
  auto bytes = static_cast<const uint8_t*>(data);
  return onExistingKey(subkey, [&](const std::string& path) {
    return store().setValue(hive(), path, value ? value : "", static_cast<jv::RegType>(type),
                            std::vector<uint8_t>(bytes, bytes + size));
  });
}

long SysDB::deleteValue(const char* subkey, const char* value) {
  return onExistingKey(subkey, [&](const std::string& path) {
    return store().deleteValue(hive(), path, value ? value : "");
  });
}

long SysDB::deleteKey(const char* subkey, const char* key) {
  return onExistingKey(
      subkey, [&](const std::string& path) { return store().deleteKey(hive(), join(path, key)); });
}

// The parent has to exist already; a null or empty key makes join() name the parent itself.
long SysDB::createKey(const char* subkey, const char* key) {
  return onExistingKey(
      subkey, [&](const std::string& path) { return store().createKey(hive(), join(path, key)); });
}

long SysDB::subkeyNames(const char* subkey, std::vector<std::string>& names) const {
  return store().enumSubkeys(hive(), pathOf(subkey), names);
}

long SysDB::valueNames(const char* subkey, std::vector<std::string>& names) const {
  return store().enumValues(hive(), pathOf(subkey), names);
}
