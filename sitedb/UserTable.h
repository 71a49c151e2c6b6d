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

  // The name of the user file of `id` in the database folder.
  static std::string userFileName(uint32_t id);

 private:
  bool writeHeader() const;

  DbFile file_;
  UserTableHeader header_;
};

}  // namespace sitedb
