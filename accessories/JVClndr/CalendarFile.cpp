/*
 * Turns a calendar list into archive bytes and back, and keeps one child's file behind a load
 * state. Load must come before Save: it records whether the file was read, absent, set aside or
 * out of reach, and Save writes only when that state permits it. Load builds a fresh list if
 * nothing could be decoded.
 */
#include "CalendarFile.h"

#include "AtomicFile.h"
#include "CArchive.h"
#include "MailRecipients.h"
#include "StoreFile.h"

namespace jv::calendar {

namespace {

constexpr const char* kFileName = "Calendar.inf";

}  // namespace

std::string EncodeCalendar(const CFullList& list) {
  CArchive archive;
  archive.WriteObject(const_cast<CFullList*>(&list));
  return archive.Buffer();
}

std::unique_ptr<CFullList> DecodeCalendar(std::string_view bytes, bool* damaged) {
  CArchive archive(bytes);
  for (const CRuntimeClass* known : {&CFullList::classCFullList, &CMonthObj::classCMonthObj,
                                     &CMonthList::classCMonthList, &CDayObj::classCDayObj}) {
    archive.RegisterClass(known);
  }
  try {
    std::unique_ptr<CObject> object = archive.ReadObject(&CFullList::classCFullList);
    if (!object) return nullptr;
    std::unique_ptr<CFullList> list(static_cast<CFullList*>(object.release()));
    if (damaged) *damaged = archive.IsDamaged();
    // A list without months counts as no calendar, so Load builds a fresh one.
    return list->GetCount() == 0 ? nullptr : std::move(list);
  } catch (const CArchiveException&) {
    return nullptr;
  }
}

CalendarFile::CalendarFile(const QString& kidDirPath, const QString& kidName) {
  // The path stays empty for such a name, which makes Load skip the disk and Save refuse.
  if (!jv::mail::IsPlainFolderName(kidName)) return;
  QString folder = kidDirPath;
  if (!folder.endsWith(u'/')) folder += u'/';
  m_path = folder + kidName + u'/' + QLatin1String(kFileName);
}

std::unique_ptr<CFullList> CalendarFile::Load(int month, int year) {
  std::unique_ptr<CFullList> list;
  if (m_path.isEmpty()) {
    m_state = State::kUntouchable;
  } else {
    const std::filesystem::path file = m_path.toStdString();
    // Held over both the reading and the setting aside, so another holder of the lock cannot
    // replace the file in between.
    AtomicFileLock lock(file);
    std::string bytes;
    switch (ReadStoreBytes(file, &bytes)) {
      case StoreBytes::kMissing:
        m_state = State::kMissing;
        break;
      case StoreBytes::kFailed:
        m_state = State::kUntouchable;
        break;
      case StoreBytes::kRead: {
        bool damaged = false;
        list = DecodeCalendar(bytes, &damaged);
        if (list && !damaged) {
          m_state = State::kRead;
        } else {
          // What was decoded before the fault stays in `list` whether or not the file could be set
          // aside; the state decides only about later saving.
          m_state = SetStoreAside(file) ? State::kSetAside : State::kUntouchable;
        }
        break;
      }
    }
  }
  if (!list) {
    list = std::make_unique<CFullList>();
    list->Build(month, year);
  }
  list->Realign(month, year);
  return list;
}

bool CalendarFile::Save(const CFullList& list) {
  // Saving before loading could write over a file that was never looked at.
  if (m_path.isEmpty() || m_state == State::kNone || m_state == State::kUntouchable) {
    return false;
  }
  const std::filesystem::path file = m_path.toStdString();
  AtomicFileLock lock(file);
  // 0600 lets only the file's owner read and write it.
  return WriteFileAtomically(file, EncodeCalendar(list), 0600);
}

}  // namespace jv::calendar
