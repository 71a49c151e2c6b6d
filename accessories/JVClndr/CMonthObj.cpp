/*
 * Saves and restores one month with its day list; both constructors make an empty list, so m_days
 * can be used without a null check.
 */
#include "CMonthObj.h"

#include "CArchive.h"
#include "MonthFacts.h"

const CRuntimeClass CMonthObj::classCMonthObj = {
    "CMonthObj", 0, [] { return std::unique_ptr<CObject>(new CMonthObj); }};

CMonthObj::CMonthObj() : m_days(std::make_unique<CMonthList>()) {}

CMonthObj::CMonthObj(int month, int year)
    : m_month(uint16_t(month)), m_year(uint16_t(year)), m_days(std::make_unique<CMonthList>()) {}

int CMonthObj::Key() const {
  return jv::calendar::MonthKey(m_month, m_year);
}

void CMonthObj::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteWord(m_month);
    archive.WriteWord(m_year);
    archive.WriteObject(m_days.get());
    return;
  }
  m_month = archive.ReadWord();
  m_year = archive.ReadWord();
  // The year is not checked here; CFullList::Serialize compares keys, so a wrong year shows there
  // in each month after the first.
  if (m_month < 1 || m_month > 12) throw CArchiveException("calendar month outside 1..12");
  std::unique_ptr<CObject> days = archive.ReadObject(&CMonthList::classCMonthList);
  if (!days) throw CArchiveException("calendar month without its day list");
  // Replacing the list last means a throw above leaves the old one in place.
  m_days.reset(static_cast<CMonthList*>(days.release()));
}
