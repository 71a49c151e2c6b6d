/*
 * Converts a node between its 512-byte block and memory, and finds, inserts and erases entries in
 * memory; nothing here touches the file.
 */
#include "IndexNode.h"

#include <cstring>

#include "ByteOrder.h"

namespace sitedb {

void IndexNode::encode(uint8_t* out) const {
  std::memset(out, 0, kSize);
  putU16(out, leaf ? 1 : 0);
  putU16(out + 2, static_cast<uint16_t>(count));
  putU32(out + 4, link);
  for (int i = 0; i < count; ++i) {
    uint8_t* slot = out + 8 + 12 * i;
    putU32(slot, entries[i].key);
    putU32(slot + 4, leaf ? 0 : entries[i].child);
    putU32(slot + 8, entries[i].value);
  }
}

bool IndexNode::decode(const uint8_t* in) {
  uint16_t kind = getU16(in);
  uint16_t used = getU16(in + 2);
  // Refused before any field is set, and before a count above 41 could carry the loop past the
  // slots.
  if (kind > 1 || used > kMaxEntries) return false;
  leaf = kind == 1;
  count = used;
  link = getU32(in + 4);
  for (int i = 0; i < count; ++i) {
    const uint8_t* slot = in + 8 + 12 * i;
    entries[i] = {getU32(slot), leaf ? 0 : getU32(slot + 4), getU32(slot + 8)};
  }
  return true;
}

void IndexNode::setChild(int position, uint32_t node) {
  if (position < 0) {
    link = node;
  } else {
    entries[position].child = node;
  }
}

// With keys 10, 20, 30 and key 25, mid 1 moves low to 2, then mid 2 moves high to 2, so the answer
// is 2.
int IndexNode::lowerBound(uint32_t key) const {
  int low = 0, high = count;
  while (low < high) {
    int mid = (low + high) / 2;
    if (entries[mid].key < key) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

void IndexNode::insertEntry(int index, const IndexEntry& entry) {
  // The entries from index on move up by one, so count must be below 42 on entry.
  std::memmove(&entries[index + 1], &entries[index], sizeof(IndexEntry) * (count - index));
  entries[index] = entry;
  count++;
}

void IndexNode::eraseEntry(int index) {
  std::memmove(&entries[index], &entries[index + 1], sizeof(IndexEntry) * (count - index - 1));
  count--;
}

}  // namespace sitedb
