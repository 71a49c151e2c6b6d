// One month of the calendar: its number, its year and the days that carry something.
#pragma once

#include <cstdint>
#include <memory>

#include "CMonthList.h"
#include "CObject.h"

class CMonthObj : public CObject {
 public:
  static const CRuntimeClass classCMonthObj;

  CMonthObj();
  CMonthObj(int month, int year);

  const CRuntimeClass* GetRuntimeClass() const override { return &classCMonthObj; }
  // Month, year (16 bits each), then the day list as an object. Reading refuses a month
  // outside 1..12 and anything but a day list.
  void Serialize(CArchive& archive) override;

  int Key() const;

  uint16_t m_month = 1;  // 1..12
  uint16_t m_year = 0;
  std::unique_ptr<CMonthList> m_days;  // never null
};
