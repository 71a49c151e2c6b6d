/*
 * Turns a record into its fixed 48-byte image and back, field by field at set offsets, so the file
 * layout does not depend on how the struct is laid out in memory. The two methods mirror each
 * other: an offset changed in one must change in the other.
 */
#include "SiteRecord.h"

#include "ByteOrder.h"

namespace sitedb {

// `out` must have room for kSize bytes.
void SiteRecord::encode(uint8_t* out) const {
  putU32(out + 0, next);
  putU32(out + 4, nextHost);
  putU32(out + 8, countOrDirectoryKey);
  putU32(out + 12, siteChain);
  putU32(out + 16, text);
  putU32(out + 20, key);
  putU32(out + 24, flags);
  putU32(out + 28, forbiddenCount);
  putU16(out + 32, scheme);
  putU16(out + 34, reserved);
  putU32(out + 36, static_cast<uint32_t>(data.accessCode));
  putU32(out + 40, static_cast<uint32_t>(data.urlLevel));
  out[44] = data.formsBlocked;
  out[45] = data.scriptsBlocked;
  out[46] = data.javaBlocked;
  out[47] = data.spare;
}

SiteRecord SiteRecord::decode(const uint8_t* in) {
  SiteRecord r;
  r.next = getU32(in + 0);
  r.nextHost = getU32(in + 4);
  r.countOrDirectoryKey = getU32(in + 8);
  r.siteChain = getU32(in + 12);
  r.text = getU32(in + 16);
  r.key = getU32(in + 20);
  r.flags = getU32(in + 24);
  r.forbiddenCount = getU32(in + 28);
  r.scheme = getU16(in + 32);
  r.reserved = getU16(in + 34);
  r.data.accessCode = static_cast<int32_t>(getU32(in + 36));
  // The casts keep the sign: a level of -1 is stored as 0xFFFFFFFF and comes back as -1.
  r.data.urlLevel = static_cast<int32_t>(getU32(in + 40));
  r.data.formsBlocked = in[44];
  r.data.scriptsBlocked = in[45];
  r.data.javaBlocked = in[46];
  r.data.spare = in[47];
  return r;
}

}  // namespace sitedb
