// The 24-byte header at the start of an index file; the rest of the first 512-byte block is
// reserved (written as zeros, never read).
//
//   0 u32 root node   4 u32 first free node (0 = none)   8 u16 4   10 u16 minimum degree 21
//   12 u16 0   14 u16 reserved   16 u32 nodes in use   20 u32 nodes on the free list
#pragma once

#include <cstdint>

namespace sitedb {

struct IndexHeader {
  static constexpr uint32_t kSize = 24;
  static constexpr uint32_t kBlockSize = 512;
  static constexpr uint16_t kMinDegree = 21;

  uint32_t root = 0;
  uint32_t freeHead = 0;
  uint16_t minDegree = kMinDegree;
  uint32_t nodeCount = 0;
  uint32_t freeCount = 0;

  void encode(uint8_t* out) const;
  static IndexHeader decode(const uint8_t* in);
  bool operator==(const IndexHeader&) const = default;
};

}  // namespace sitedb
