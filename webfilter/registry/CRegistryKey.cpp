/*
 * Keeps a hive and path instead of a handle, so each value operation looks the key up in the store
 * again. Create and Open change the held pair only once the store has accepted the key, and the
 * value methods return kNoKeyHeld without one. Store errors are passed on unchanged.
 */
#include "CRegistryKey.h"

#include <cstring>
#include <vector>

namespace jv {
namespace {

RegistryStore& Store() {
  return RegistryStore::forDataRoot();
}

// A std::string must not be built from a null pointer; null becomes "", the default value's name.
std::string NameOf(const char* name) {
  return name ? name : "";
}

}  // namespace

long CRegistryKey::Close() {
  key_.reset();
  return REG_OK;
}

long CRegistryKey::Create(Hive parent, const std::string& subKey, RegDisposition* disposition) {
  bool created = false;
  const long rc = Store().createKey(parent, subKey, &created);
  if (rc != REG_OK) return rc;
  key_ = Key{parent, subKey};
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return REG_OK;
}

long CRegistryKey::Open(Hive parent, const std::string& subKey) {
  const long rc = Store().openKey(parent, subKey);
  if (rc == REG_OK) key_ = Key{parent, subKey};
  return rc;
}

long CRegistryKey::QueryDWordValue(uint32_t* value, const char* name) {
  if (!key_) return kNoKeyHeld;
  RegValue raw;
  const long rc = Store().queryValue(key_->hive, key_->path, NameOf(name), raw);
  if (rc != REG_OK) return rc;
  if (raw.data.size() > 4) return REG_MORE_DATA;
  uint32_t number = 0;
  // Widened before the shift so a high byte cannot reach an int's sign bit; bytes 01 02 give
  // 0x0201, no bytes give 0.
  for (size_t i = 0; i < raw.data.size(); ++i) number |= uint32_t{raw.data[i]} << (8 * i);
  *value = number;
  return REG_OK;
}

long CRegistryKey::QueryStringValue(char* buffer, const char* name, uint32_t* length) {
  if (!key_) return kNoKeyHeld;
  RegValue raw;
  const long rc = Store().queryValue(key_->hive, key_->path, NameOf(name), raw);
  if (rc != REG_OK) return rc;
  if (raw.data.empty() || raw.data.back() != 0) raw.data.push_back(0);
  // `*length` is both input and output, so the capacity is saved before being overwritten.
  const uint32_t room = *length;
  *length = static_cast<uint32_t>(raw.data.size());
  if (!buffer) return REG_OK;
  if (raw.data.size() > room) return REG_MORE_DATA;
  std::memcpy(buffer, raw.data.data(), raw.data.size());
  return REG_OK;
}

long CRegistryKey::SetDWordValue(uint32_t value, const char* name, uint32_t type) {
  if (!key_) return kNoKeyHeld;
  std::vector<uint8_t> data(4);
  // Shifting gives the same byte order on any host.
  for (size_t i = 0; i < 4; ++i) data[i] = static_cast<uint8_t>(value >> (8 * i));
  return Store().setValue(key_->hive, key_->path, NameOf(name),
                          type == REG_DWORD ? REG_DWORD : REG_BINARY, data);
}

}  // namespace jv
