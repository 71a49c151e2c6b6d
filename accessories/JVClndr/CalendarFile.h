// A child's Calendar.inf: the class library's archive of one CFullList (CArchive.h gives the
// byte forms). All integers little-endian; the file begins
//   FF FF 00 00 09 00 "CFullList"   class, index 1; the list is object 2
//   0E 00                           fourteen months
//   FF FF 00 00 09 00 "CMonthObj"   class 3, month object 4: month, year (16 bits each)
//   FF FF 00 00 0A 00 "CMonthList"  class 5, day list 6: day count, then each day
// and later months and days refer to their classes as 0x8000 + index. A day is day, sticker,
// has-note (16 bits each) and its note: 0C 00 05 00 01 00 03 "abc". Notes are written UTF-8;
// a note that is not UTF-8 reads as Windows-1252, as the earlier edition wrote it.
//
// The file is outside input: only CFullList → 14 consecutive CMonthObj (month 1..12) → one
// CMonthList each → CDayObj (day 1..31, ascending, each once; sticker 0 or 2..80), all of
// schema 0, with every count and length checked and no object twice, reads. Anything else
// does not read whole: it is set aside (StoreFile.h) before the calendar is first written, so
// no note is lost, and the months and days that read before the fault are the child's
// calendar; writes replace the file atomically.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "CFullList.h"

namespace jv::calendar {

std::string EncodeCalendar(const CFullList& list);
// Null when the bytes are not a calendar. When only a part of them reads, the calendar holds
// what read before the fault and `damaged` (when given) is set.
std::unique_ptr<CFullList> DecodeCalendar(std::string_view bytes, bool* damaged = nullptr);

class CalendarFile {
 public:
  // How the last Load went.
  enum class State {
    kNone,         // not loaded yet
    kRead,         // the file read
    kMissing,      // no file yet: a fresh calendar
    kSetAside,     // the file did not read whole and was kept aside: what read before the
                   // fault, else a fresh calendar
    kUntouchable,  // the file could not be read nor kept aside: a fresh calendar, never saved
  };

  // `kidDirPath` is the folder of the children's folders, `kidName` the child's folder name.
  CalendarFile(const QString& kidDirPath, const QString& kidName);

  const QString& Path() const { return m_path; }
  State LoadState() const { return m_state; }

  // The child's calendar rolled to the current month (month, year): as stored, or fresh.
  std::unique_ptr<CFullList> Load(int month, int year);
  // Replaces the file with `list`; false when it could not be written or may not be (a file
  // that could not be kept aside, a child name that is not a plain folder name).
  bool Save(const CFullList& list);

 private:
  QString m_path;
  State m_state = State::kNone;
};

}  // namespace jv::calendar
