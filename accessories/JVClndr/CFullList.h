// A child's calendar: fourteen consecutive months, the month before the current one first,
// the same month a year later last. It owns its months.
#pragma once

#include <deque>
#include <memory>

#include "CMonthObj.h"
#include "CObject.h"

class CFullList : public CObject {
 public:
  static const CRuntimeClass classCFullList;
  static constexpr int kMonthCount = 14;

  const CRuntimeClass* GetRuntimeClass() const override { return &classCFullList; }
  // The count, then each month. Reading accepts only fourteen consecutive months; after a
  // fault (the archive marked damaged) it keeps the months and days read before it and
  // completes the fourteen with empty months.
  void Serialize(CArchive& archive) override;

  // Fourteen new empty months around the current month (month, year).
  void Build(int month, int year);
  // Rolls the list forward or back to the current month, keeping the months both windows
  // share; a list too far off, or not fourteen consecutive months afterwards, is built anew.
  void Realign(int month, int year);
  // Fourteen consecutive months, the head being the month before (month, year).
  bool IsAligned(int month, int year) const;

  int GetCount() const { return int(m_months.size()); }
  // Element i (0..count - 1), or null.
  CMonthObj* GetMonth(int index) const;
  // The days of element i, or null; the window asks for month offset + 1.
  CMonthList* GetMonthDays(int index) const;
  void AddTail(std::unique_ptr<CMonthObj> month) { m_months.push_back(std::move(month)); }

 private:
  std::deque<std::unique_ptr<CMonthObj>> m_months;
};
