// One day of the calendar that carries something: a note, a sticker, or both (or, once
// cleared, neither: a day stays in its month once made).
#pragma once

#include <QString>
#include <cstdint>

#include "CObject.h"

class CDayObj : public CObject {
 public:
  static const CRuntimeClass classCDayObj;

  CDayObj() = default;
  explicit CDayObj(int day) : m_day(uint16_t(day)) {}

  const CRuntimeClass* GetRuntimeClass() const override { return &classCDayObj; }
  // Day, sticker, has-note (16 bits each), then the note. Reading refuses a day outside 1..31
  // and a sticker a day cannot hold.
  void Serialize(CArchive& archive) override;

  uint16_t m_day = 0;      // 1..31
  uint16_t m_sticker = 0;  // 0 none, else 2..80
  uint16_t m_hasNote = 0;  // 1 when the note was not empty when set
  QString m_note;          // as typed, lines separated by CR LF
};
