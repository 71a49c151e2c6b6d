/*
 * Keeps the calendar as an unbroken run of month keys. Build makes a fresh run, Realign shifts the
 * present one to a new current month, and Serialize restores as much of a saved one as it can
 * read. Pointers from GetMonth and GetMonthDays belong to the list and die when Build or Realign
 * drops their month.
 */
#include "CFullList.h"

#include <cstdlib>

#include "CArchive.h"
#include "MonthFacts.h"

using jv::calendar::MonthKey;

namespace {

// Key 24288 is December 2023: 24287 % 12 + 1 = 12 and 24287 / 12 = 2023. Without the - 1 it would
// come out as January 2024.
std::unique_ptr<CMonthObj> MonthOfKey(int key) {
  // Keys count months from January = 1, so key - 1 splits into year and month index.
  return std::make_unique<CMonthObj>((key - 1) % 12 + 1, (key - 1) / 12);
}

}  // namespace

const CRuntimeClass CFullList::classCFullList = {
    "CFullList", 0, [] { return std::unique_ptr<CObject>(new CFullList); }};

void CFullList::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteCount(uint32_t(m_months.size()));
    for (const auto& month : m_months) archive.WriteObject(month.get());
    return;
  }
  // This check stands outside the try, so a wrong count reaches the caller as an exception instead
  // of being repaired with empty months.
  if (archive.ReadCount(2) != kMonthCount) throw CArchiveException("calendar not of 14 months");
  try {
    // A day list that meets a fault marks the archive damaged without throwing, so its month is
    // still added before this test ends the loop.
    while (GetCount() < kMonthCount && !archive.IsDamaged()) {
      std::unique_ptr<CObject> object = archive.ReadObject(&CMonthObj::classCMonthObj);
      if (!object) throw CArchiveException("calendar without one of its months");
      std::unique_ptr<CMonthObj> month(static_cast<CMonthObj*>(object.release()));
      if (!m_months.empty() && month->Key() != m_months.back()->Key() + 1) {
        throw CArchiveException("calendar months not consecutive");
      }
      m_months.push_back(std::move(month));
    }
  } catch (const CArchiveException&) {
    archive.MarkDamaged();
  }
  // What read before a fault is kept, the months after it empty.
  while (!m_months.empty() && GetCount() < kMonthCount) {
    m_months.push_back(MonthOfKey(m_months.back()->Key() + 1));
  }
}

void CFullList::Build(int month, int year) {
  m_months.clear();
  const int first = MonthKey(month, year) - 1;
  for (int key = first; key < first + kMonthCount; ++key) m_months.push_back(MonthOfKey(key));
}

void CFullList::Realign(int month, int year) {
  // For March 2024 the head must be February 2024. A list starting in January 2024 gives diff = 1:
  // January 2024 leaves the front and March 2025 joins the back.
  const int wanted = MonthKey(month, year) - 1;
  const int head = m_months.empty() ? 0 : m_months.front()->Key();
  const int diff = wanted - head;
  const int n = std::abs(diff);
  if (n >= kMonthCount || n > GetCount()) {
    Build(month, year);
    return;
  }
  if (diff > 0) {
    for (int i = 0; i < n; ++i) {
      m_months.pop_front();
      m_months.push_back(MonthOfKey(m_months.back()->Key() + 1));
    }
  } else if (diff < 0) {
    for (int i = 0; i < n; ++i) {
      m_months.pop_back();
      m_months.push_front(MonthOfKey(m_months.front()->Key() - 1));
    }
  }
  // Rolling leaves the count as it was, so a list that came in short is still short here and is
  // replaced by empty months.
  if (!IsAligned(month, year)) Build(month, year);
}

bool CFullList::IsAligned(int month, int year) const {
  if (GetCount() != kMonthCount) return false;
  if (m_months.front()->Key() != MonthKey(month, year) - 1) return false;
  for (int i = 1; i < kMonthCount; ++i) {
    if (m_months[i]->Key() != m_months[i - 1]->Key() + 1) return false;
  }
  return true;
}

CMonthObj* CFullList::GetMonth(int index) const {
  return index >= 0 && index < GetCount() ? m_months[index].get() : nullptr;
}

CMonthList* CFullList::GetMonthDays(int index) const {
  const CMonthObj* month = GetMonth(index);
  return month ? month->m_days.get() : nullptr;
}
