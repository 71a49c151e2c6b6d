// One 48-byte record of the record file: a host record (one scheme and host) or a site
// record (one site below a host). A record's id is its offset in the file.
#pragma once

#include <cstdint>

#include "Sitedb.h"

namespace sitedb {

struct SiteRecord {
  static constexpr uint32_t kSize = 48;
  static constexpr uint32_t kHostFlag = 1;    // flags bit 0: a host record
  static constexpr uint32_t kFreedFlags = 8;  // flags of a record on the free list
  static constexpr uint32_t kEndOfChain = 0xFFFFFFFF;

  uint32_t next = 0;                 // next record of the used or free list, 0 = end
  uint32_t nextHost = kEndOfChain;   // host record: next host with the same index key
  uint32_t countOrDirectoryKey = 0;  // host record: its site records; site record: directory key
  uint32_t siteChain = kEndOfChain;  // host record: first site; site record: next site
  uint32_t text = 0;                 // offset of the URL text in the string file
  uint32_t key = 0;                  // host record: host-chain key; site record: site key
  uint32_t flags = 0;
  uint32_t forbiddenCount = 0;  // user files that list this record
  uint16_t scheme = 0;
  uint16_t reserved = 0;
  SiteData data{};

  void encode(uint8_t* out) const;
  static SiteRecord decode(const uint8_t* in);
};

}  // namespace sitedb
