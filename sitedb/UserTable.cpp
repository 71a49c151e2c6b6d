/*
 * Keeps the table of user ids in a file and hands out, checks and frees those ids. The header is
 * held in memory once create or open has succeeded, which must come first, while the slots are
 * read from the file at each use. Allocating and freeing write the slot before the header. Nothing
 * here locks, so callers have to keep changes apart.
 */
#include "UserTable.h"

#include <cstdio>

#include "ByteOrder.h"
#include "Sitedb.h"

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
  // Tested before the allocation: a damaged count cannot ask for more than 65533 * 2 = 131066
  // bytes.
  if (header_.slots > kMaxSlots) return false;
  std::vector<uint8_t> bytes(header_.slots * 2);
  if (file_.readAt(UserTableHeader::kSize, bytes.data(), bytes.size()) != bytes.size()) {
    return false;
  }
  slots.resize(header_.slots);
  for (uint32_t k = 0; k < header_.slots; ++k) slots[k] = getU16(&bytes[2 * k]);
  return true;
}

bool UserTable::readUsers(std::vector<uint32_t>& ids) const {
  std::vector<uint16_t> slots;
  if (!readSlots(slots)) return false;
  // Cleared after the read has succeeded, so a failure leaves the caller's list as it was.
  ids.clear();
  for (uint16_t slot : slots) {
    if (slot != kFreeSlot) ids.push_back(slot);
  }
  return true;
}

int UserTable::allocateId(uint32_t& id) {
  // Works on a copy, so a failed slot read or write leaves the header in memory unchanged. With
  // slots 0, 1 and 2 and id 1 freed, users 2 < slots 3 and the search finds 1; with all three in
  // use, id 3 is appended and slots becomes 4.
  UserTableHeader h = header_;
  if (h.users >= h.slots) {
    if (h.slots >= kMaxSlots) return SITEDB_FULL;
    id = h.slots;
    h.slots++;
  } else {
    std::vector<uint16_t> slots;
    if (!readSlots(slots)) return SITEDB_IO_FAILED;
    uint32_t k = 0;
    while (k < slots.size() && slots[k] != kFreeSlot) ++k;
    // The header counts fewer users than slots, yet none is free: the count is off.
    if (k == slots.size()) return SITEDB_FULL;
    id = k;
  }
  h.users++;
  if (!writeSlot(id, static_cast<uint16_t>(id))) return SITEDB_IO_FAILED;
  header_ = h;
  return writeHeader() ? SITEDB_DONE : SITEDB_IO_FAILED;
}

int UserTable::checkInUse(uint32_t id) const {
  if (id >= header_.slots) return SITEDB_NOT_FOUND;
  std::vector<uint16_t> slots;
  if (!readSlots(slots)) return SITEDB_IO_FAILED;
  // The index is in range because readSlots sizes the vector to the count tested above.
  return slots[id] == id ? SITEDB_DONE : SITEDB_NOT_FOUND;
}

int UserTable::freeId(uint32_t id) {
  int inUse = checkInUse(id);
  if (inUse != SITEDB_DONE) return inUse;
  if (!writeSlot(id, kFreeSlot)) return SITEDB_IO_FAILED;
  // The slot count stays, as allocateId can reuse the freed slot. The test keeps a user count of 0
  // from wrapping around.
  if (header_.users > 0) header_.users--;
  return writeHeader() ? SITEDB_DONE : SITEDB_IO_FAILED;
}

bool UserTable::setActiveUser(uint32_t id) {
  header_.activeUser = id;
  return writeHeader();
}

std::string UserTable::userFileName(uint32_t id) {
  char name[32];
  // At least four lower-case hex digits: id 26 gives "user001a.jvx". Eight digits make 16
  // characters, which still fit.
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

bool UserTable::writeSlot(uint32_t index, uint16_t value) const {
  uint8_t bytes[2];
  putU16(bytes, value);
  // Slot 3 sits at 16 + 2 * 3 = 22; the widening keeps the product from wrapping at 32 bits.
  return file_.writeAt(UserTableHeader::kSize + 2 * uint64_t{index}, bytes, sizeof bytes) ==
         sizeof bytes;
}

}  // namespace sitedb
