/*
 * Formats a record's text and time through the message manager, packs its type word and prints its
 * message.
 */
#include "MIQRecord.h"

#include <ostream>

#include "MessageManager.h"

MIQRecord::MIQRecord(const char* format, const char* arg1, const char* arg2, const char* arg3,
                     const char* arg4, const char* arg5) {
  const char* args[] = {arg1, arg2, arg3, arg4, arg5};
  int count = 0;
  while (count < 5 && args[count]) ++count;
  MessageManagerGetCurrentTime(timeStamp_);
  MessageManagerFormatRecord(message_, format, args, count);
}

MIQRecord& MIQRecord::setType(long options, long type, long area) {
  // Options 0x1000F1 with type 0x40 and area 0x2000 give 0x102041.
  type_ = (options & (FLAVOR_ALL | TO_ALL)) | type | area;
  return *this;
}

std::ostream& operator<<(std::ostream& out, const MIQRecord& record) {
  return out << ' ' << record.getMessage();
}
