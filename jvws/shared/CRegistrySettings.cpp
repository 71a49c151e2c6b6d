/*
 * Reads and writes product settings as text, whole numbers or 32-bit values, one section at a
 * time. Calls open the section's key, do their work and close it again, and return the store's
 * result code. Text settings known to SecretSetting go to that class instead, and the readers give
 * the caller's default on failure.
 */
#include "CRegistrySettings.h"

#include "ProductSettings.h"
#include "RegistryStore.h"
#include "SecretSetting.h"

namespace jv {
namespace {

RegistryStore& Store() {
  return RegistryStore::forDataRoot();
}

}  // namespace

long CRegistrySettings::Open(const std::string& section) {
  // With a key already open this succeeds without looking at `section`, so Close must come before
  // a turn to another section.
  if (key_) return REG_OK;
  const std::string path = ProductKeyPath(section);
  const long rc = Store().createKey(Hive::LocalMachine, path);
  if (rc == REG_OK) key_ = path;
  return rc;
}

void CRegistrySettings::Close() {
  key_.reset();
}

long CRegistrySettings::Query(const std::string& section, const std::string& name,
                              std::string* bytes) {
  long rc = Open(section);
  if (rc != REG_OK) return rc;
  rc = QueryProductValue(section, name, bytes);
  Close();
  return rc;
}

long CRegistrySettings::ReadString(const std::string& section, const std::string& name,
                                   std::string* out, const std::string& def) {
  std::string bytes;
  // A secret is read without opening the section's key at all.
  const std::optional<SecretSetting> secret = SecretSetting::Find(section, name);
  const long rc = secret ? secret->Read(&bytes) : Query(section, name, &bytes);
  *out = rc == REG_OK ? SettingText(bytes) : def;
  return rc;
}

long CRegistrySettings::ReadInt(const std::string& section, const std::string& name, int* out,
                                int def) {
  std::string bytes;
  const long rc = Query(section, name, &bytes);
  *out = rc == REG_OK ? SettingInt(SettingText(bytes)) : def;
  return rc;
}

long CRegistrySettings::ReadDword(const std::string& section, const std::string& name,
                                  uint32_t* out, uint32_t def) {
  std::string bytes;
  long rc = Query(section, name, &bytes);
  // More than four bytes cannot fit and are refused; fewer are accepted, with the missing high
  // bytes as zero.
  if (rc == REG_OK && bytes.size() > sizeof(uint32_t)) rc = REG_MORE_DATA;
  if (rc != REG_OK) {
    *out = def;
    return rc;
  }
  uint32_t value = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The lowest byte comes first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300. The cast to
    // unsigned char keeps a byte such as FF from spreading its sign over the higher bits.
    value |= uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  *out = value;
  return rc;
}

long CRegistrySettings::WriteString(const std::string& section, const std::string& name,
                                    const std::string& text) {
  long rc = Open(section);
  if (rc != REG_OK) return rc;
  if (const std::optional<SecretSetting> secret = SecretSetting::Find(section, name)) {
    // The old copy is deleted only after the secret was stored, so a failed write loses nothing.
    // The result returned is that of the secret's write, not of the deletion.
    rc = secret->Write(text);
    // No copy of the secret stays in the store, not even one an earlier edition left there.
    if (rc == REG_OK) Store().deleteValue(Hive::LocalMachine, *key_, name);
  } else {
    rc = Store().setString(Hive::LocalMachine, *key_, name, text);
  }
  Close();
  return rc;
}

long CRegistrySettings::WriteInt(const std::string& section, const std::string& name, int value) {
  // Stored as decimal text, the form ReadInt parses; ReadDword expects the binary form WriteDword
  // stores.
  return WriteString(section, name, std::to_string(value));
}

long CRegistrySettings::WriteDword(const std::string& section, const std::string& name,
                                   uint32_t value) {
  long rc = Open(section);
  if (rc != REG_OK) return rc;
  rc = Store().setDword(Hive::LocalMachine, *key_, name, value);
  Close();
  return rc;
}

}  // namespace jv
