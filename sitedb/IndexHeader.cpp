/*
 * Turns the header fields into their 24 bytes and back, using the ByteOrder helpers.
 */
#include "IndexHeader.h"

#include "ByteOrder.h"

namespace sitedb {

void IndexHeader::encode(uint8_t* out) const {
  putU32(out + 0, root);
  putU32(out + 4, freeHead);
  putU16(out + 8, 4);
  putU16(out + 10, minDegree);
  putU16(out + 12, 0);
  putU16(out + 14, 0);
  putU32(out + 16, nodeCount);
  putU32(out + 20, freeCount);
}

// Checks nothing and skips the fixed words; IndexTree::load() compares the minimum degree.
IndexHeader IndexHeader::decode(const uint8_t* in) {
  IndexHeader h;
  h.root = getU32(in + 0);
  h.freeHead = getU32(in + 4);
  h.minDegree = getU16(in + 10);
  h.nodeCount = getU32(in + 16);
  h.freeCount = getU32(in + 20);
  return h;
}

}  // namespace sitedb
