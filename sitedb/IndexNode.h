// One 512-byte node of an index file, decoded.
//
//   0 u16 1 = leaf, 0 = inner   2 u16 entries in use (at most 41)
//   4 u32 inner: child holding the keys below the first entry; free node: next free node
//   8 42 entries of 12 bytes {u32 key, u32 child above the key, u32 value}; the 42nd is
//     never used. Entries are sorted by key; in a leaf the child words are unused (zero).
#pragma once

#include <cstdint>

namespace sitedb {

struct IndexEntry {
  uint32_t key = 0;
  uint32_t child = 0;
  uint32_t value = 0;
};

struct IndexNode {
  static constexpr uint32_t kSize = 512;
  static constexpr int kMinEntries = 20;  // t - 1, for every node but the root
  static constexpr int kMaxEntries = 41;  // 2t - 1
  static constexpr int kSlots = 42;

  uint32_t offset = 0;
  bool leaf = true;
  int count = 0;
  uint32_t link = 0;  // first child, or the next free node
  IndexEntry entries[kSlots];

  void encode(uint8_t* out) const;
  // False when the bytes are not a node (unknown kind or too many entries).
  bool decode(const uint8_t* in);

  // Children by position: -1 the first child, j the child of entry j.
  uint32_t child(int position) const { return position < 0 ? link : entries[position].child; }
  void setChild(int position, uint32_t node);
  // The first entry whose key is at least `key` (count when none).
  int lowerBound(uint32_t key) const;
  bool holds(int index, uint32_t key) const { return index < count && entries[index].key == key; }
  void insertEntry(int index, const IndexEntry& entry);
  void eraseEntry(int index);
};

}  // namespace sitedb
