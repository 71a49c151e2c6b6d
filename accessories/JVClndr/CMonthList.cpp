/*
 * Holds the days of a month sorted by number, which keeps them unique and gives the file an order
 * that can be checked. The setters go through FindOrInsert and so create a day even for an empty
 * note or sticker 0, while the getters use Find and create nothing. A fault while reading marks
 * the archive and does not throw, which lets the month keep its earlier days.
 */
#include "CMonthList.h"

#include <algorithm>

#include "CArchive.h"
#include "MonthFacts.h"

const CRuntimeClass CMonthList::classCMonthList = {
    "CMonthList", 0, [] { return std::unique_ptr<CObject>(new CMonthList); }};

void CMonthList::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteCount(uint32_t(m_days.size()));
    for (const auto& day : m_days) archive.WriteObject(day.get());
    return;
  }
  try {
    // A day takes its tag and three numbers at least.
    const uint32_t count = archive.ReadCount(2 + 3 * 2 + 1);
    if (count > 31) throw CArchiveException("more days than a month has");
    for (uint32_t i = 0; i < count; ++i) {
      std::unique_ptr<CObject> object = archive.ReadObject(&CDayObj::classCDayObj);
      if (!object) throw CArchiveException("calendar day missing");
      auto* day = static_cast<CDayObj*>(object.get());
      // Comparing with the last day alone catches both faults: after day 12, another 12 or a 5 is
      // refused.
      if (!m_days.empty() && day->m_day <= m_days.back()->m_day) {
        throw CArchiveException("calendar days out of order or twice");
      }
      object.release();
      m_days.emplace_back(day);
    }
  } catch (const CArchiveException&) {
    // The days read before the fault stay; nothing after it is read.
    archive.MarkDamaged();
  }
}

CDayObj* CMonthList::Find(int day) const {
  for (const auto& entry : m_days) {
    if (entry->m_day == day) return entry.get();
  }
  return nullptr;
}

CDayObj* CMonthList::FindOrInsert(int day) {
  if (day < 1 || day > 31) return nullptr;
  // With days 3 and 10 held, day 7 stops at 10 and goes in before it, while day 12 finds no later
  // day and goes to the end.
  auto at = std::find_if(m_days.begin(), m_days.end(),
                         [day](const auto& entry) { return entry->m_day >= day; });
  if (at != m_days.end() && (*at)->m_day == day) return at->get();
  return m_days.insert(at, std::make_unique<CDayObj>(day))->get();
}

void CMonthList::SetNote(int day, const QString& text) {
  if (CDayObj* entry = FindOrInsert(day)) {
    entry->m_hasNote = text.isEmpty() ? 0 : 1;
    entry->m_note = text;
  }
}

bool CMonthList::GetNote(int day, QString& text) const {
  const CDayObj* entry = Find(day);
  if (!entry) return false;
  if (!entry->m_hasNote) {
    text.clear();
    return false;
  }
  text = entry->m_note;
  return true;
}

void CMonthList::SetSticker(int day, int sticker) {
  // A number outside the sheet would make the file unreadable, and with it every note.
  if (!jv::calendar::IsStoredSticker(sticker)) return;
  // For a day outside 1..31 FindOrInsert returns null and the sticker is dropped.
  if (CDayObj* entry = FindOrInsert(day)) entry->m_sticker = uint16_t(sticker);
}

int CMonthList::GetSticker(int day) const {
  const CDayObj* entry = Find(day);
  return entry ? entry->m_sticker : 0;
}
