#include "UserTable.h"

#include <cstdio>

#include "ByteOrder.h"

namespace sitedb {

bool UserTable::create(const std::string& path) {
  header_ = UserTableHeader{};
  return file_.createNew(path) && writeHeader();
}

bool UserTable::open(const std::string& path) {
  uint8_t bytes[UserTableHeader::kSize];
  if (!file_.openExisting(path)) return false;
  if (file_.readAt(0, bytes, sizeof bytes) != sizeof bytes ||
      getU32(bytes) != UserTableHeader::kSignature) {
    file_.close();
    return false;
  }
  header_.users = getU32(bytes + 4);
  header_.activeUser = getU32(bytes + 8);
  header_.slots = getU32(bytes + 12);
  return true;
}

void UserTable::close() {
  file_.close();
}

bool UserTable::readSlots(std::vector<uint16_t>& slots) const {
  if (header_.slots > kMaxSlots) return false;
  std::vector<uint8_t> bytes(header_.slots * 2);
  if (file_.readAt(UserTableHeader::kSize, bytes.data(), bytes.size()) != bytes.size()) {
    return false;
  }
  slots.resize(header_.slots);
  for (uint32_t k = 0; k < header_.slots; ++k) slots[k] = getU16(&bytes[2 * k]);
  return true;
}

std::string UserTable::userFileName(uint32_t id) {
  char name[32];
  std::snprintf(name, sizeof name, "user%04x.jvx", id);
  return name;
}

bool UserTable::writeHeader() const {
  uint8_t bytes[UserTableHeader::kSize];
  putU32(bytes, UserTableHeader::kSignature);
  putU32(bytes + 4, header_.users);
  putU32(bytes + 8, header_.activeUser);
  putU32(bytes + 12, header_.slots);
  return file_.writeAt(0, bytes, sizeof bytes) == sizeof bytes;
}

}  // namespace sitedb
