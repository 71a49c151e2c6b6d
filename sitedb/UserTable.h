// The user table (".jvu"): which user ids are in use and which user is active.
//
//   0 u32 signature 0xFFEECCAA   4 u32 users   8 u32 active user   12 u32 slots
//   16 one u16 per slot: k while user id k is in use, 65535 while it is free
//
// Each user id in use has a user file "user%04x.jvx" beside the table, an index file of the
// record ids that user may not visit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbFile.h"

namespace sitedb {

struct UserTableHeader {
  static constexpr uint32_t kSize = 16;
  static constexpr uint32_t kSignature = 0xFFEECCAA;
  uint32_t users = 0;
  uint32_t activeUser = 0xFFFF;  // none
  uint32_t slots = 0;
};

class UserTable {
 public:
  static constexpr uint32_t kMaxSlots = 65533;  // ids 65534 and 65535 keep their meanings
  static constexpr uint16_t kFreeSlot = 0xFFFF;

  // A new table with no users, no slots and no active user.
  bool create(const std::string& path);
  // An existing table carrying the signature.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return file_.isOpen(); }

  const UserTableHeader& header() const { return header_; }
  // All slots; false when the header counts more than a table can hold or the read falls
  // short.
  bool readSlots(std::vector<uint16_t>& slots) const;
  // The ids in use, in slot order; false when the slots cannot be read.
  bool readUsers(std::vector<uint32_t>& ids) const;

  // Gives out the lowest free id, or appends a slot when none is free: 0 with `id` set;
  // 7 a read or write failed; 8 the table is full.
  int allocateId(uint32_t& id);
  // 0 the id is in use; 4 it is free or beyond the slots; 7 the slots cannot be read.
  int checkInUse(uint32_t id) const;
  // Frees the slot of an id in use: 0; 4 it is not in use (nothing changes); 7 a read or
  // write failed.
  int freeId(uint32_t id);
  // Written without any test: 65534 means no filtering, 65535 no active user.
  bool setActiveUser(uint32_t id);

  // The name of the user file of `id` in the database folder.
  static std::string userFileName(uint32_t id);

 private:
  bool writeHeader() const;
  bool writeSlot(uint32_t index, uint16_t value) const;

  DbFile file_;
  UserTableHeader header_;
};

}  // namespace sitedb
