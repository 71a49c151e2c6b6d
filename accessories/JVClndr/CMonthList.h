// The days of one month that carry something, in ascending day order, at most one per day.
// The list owns its days.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "CDayObj.h"
#include "CObject.h"

class CMonthList : public CObject {
 public:
  static const CRuntimeClass classCMonthList;

  const CRuntimeClass* GetRuntimeClass() const override { return &classCMonthList; }
  // The count, then each day. Reading accepts only days, each later than the one before.
  void Serialize(CArchive& archive) override;

  int GetCount() const { return int(m_days.size()); }
  const std::vector<std::unique_ptr<CDayObj>>& Days() const { return m_days; }

  // The day, or null.
  CDayObj* Find(int day) const;
  // The day, made in its place when the month does not hold it yet; null for a day outside
  // 1..31.
  CDayObj* FindOrInsert(int day);

  // What the calendar window does with its selected day.
  // The note, and has-note = whether it is not empty.
  void SetNote(int day, const QString& text);
  // True with the note when the day has one; false with `text` emptied when the day exists
  // without a note; false with `text` untouched when the day does not exist.
  bool GetNote(int day, QString& text) const;
  // 0 clears; a number a day cannot hold (1, above 80) is not stored.
  void SetSticker(int day, int sticker);
  // 0 when the day does not exist.
  int GetSticker(int day) const;

 private:
  std::vector<std::unique_ptr<CDayObj>> m_days;
};
