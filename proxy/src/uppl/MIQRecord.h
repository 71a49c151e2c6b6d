// MIQRecord: one log or trace record. The type word says which stream it belongs to, how severe
// it is, which area wrote it and where it goes; the framework's convention is to test the option
// mask first and build the record only when it is wanted:
//
//   if (miqLogOptions & MIQRecord::TYPE_ERROR)
//     MessageManagerAdd(MIQRecord("Cannot open %s", name)
//                           .setType(miqLogOptions, MIQRecord::TYPE_ERROR, MIQRecord::AREA_PROXY));
#pragma once

#include <iosfwd>

#include "LiteString.h"
#include "UpqExport.h"

class UPQ_EXPORT MIQRecord {
 public:
  static constexpr long FLAVOR_LOG = 0x1;
  static constexpr long FLAVOR_TRACE = 0x2;
  static constexpr long FLAVOR_ALL = 0xF;
  static constexpr long TYPE_NONE = 0x0;
  static constexpr long TYPE_GENERAL = 0x10;
  static constexpr long TYPE_WARNING = 0x20;
  static constexpr long TYPE_ERROR = 0x40;
  static constexpr long TYPE_SEVERE = 0x80;
  static constexpr long TYPE_ERRORS = 0xE0;
  static constexpr long TYPE_DEVELOP = 0x100;
  static constexpr long TYPE_DEBUG = 0x1F0;
  static constexpr long TYPE_TIMINGS = 0x200;
  static constexpr long TYPE_ALL = 0xFF0;
  static constexpr long AREA_MEG = 0x1000;
  static constexpr long AREA_PROXY = 0x2000;
  static constexpr long AREA_THREADMGR = 0x4000;
  static constexpr long AREA_TASKMGR = 0x8000;
  static constexpr long AREA_SERVER = 0x10000;
  static constexpr long AREA_ALL = 0xFF000;
  static constexpr long TO_FILE = 0x100000;
  static constexpr long TO_STDOUT = 0x200000;
  static constexpr long TO_STDERR = 0x400000;
  static constexpr long TO_ALL = 0xF00000;

  MIQRecord() = default;
  // Formats the message now, substituting the leading non-null texts for its %s; stamps the
  // time. Both stay empty while no message manager runs.
  explicit MIQRecord(const char* format, const char* arg1 = nullptr, const char* arg2 = nullptr,
                     const char* arg3 = nullptr, const char* arg4 = nullptr,
                     const char* arg5 = nullptr);

  // Keeps the flavour and destination bits of the option mask; the type and area come only
  // from the arguments, so the mask's other wishes do not leak into the record.
  MIQRecord& setType(long options, long type, long area);
  long getType() const { return type_; }
  LiteString getMessage() const { return message_; }
  LiteString getTimeStamp() const { return timeStamp_; }

 private:
  long type_ = 0;
  LiteString timeStamp_;
  LiteString message_;
};

// Writes one blank and the message.
UPQ_EXPORT std::ostream& operator<<(std::ostream& out, const MIQRecord& record);
