/*
 * Writes a day's three numbers and its note to an archive and reads them back in the same order,
 * throwing when the day or the sticker is out of range.
 */
#include "CDayObj.h"

#include "CArchive.h"
#include "MonthFacts.h"

const CRuntimeClass CDayObj::classCDayObj = {"CDayObj", 0,
                                             [] { return std::unique_ptr<CObject>(new CDayObj); }};

void CDayObj::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteWord(m_day);
    archive.WriteWord(m_sticker);
    archive.WriteWord(m_hasNote);
    archive.WriteString(m_note.toStdString());
    return;
  }
  m_day = archive.ReadWord();
  m_sticker = archive.ReadWord();
  m_hasNote = archive.ReadWord();
  m_note = QString::fromStdString(archive.ReadString());
  // CMonthList::Serialize catches CArchiveException and keeps only the days it read before this
  // one.
  if (m_day < 1 || m_day > 31) throw CArchiveException("calendar day outside 1..31");
  // The views index the sticker pictures with it.
  if (!jv::calendar::IsStoredSticker(m_sticker)) {
    throw CArchiveException("calendar sticker outside 2..80");
  }
}
