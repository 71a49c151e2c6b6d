// The calendar's one font routine: "Helvetica" (the system's font substitution picks the
// face) of a height; negative for a character height, positive for a cell height.
#pragma once

#include <QFont>

#include "LOGFONTA.h"

namespace jv::calendar {

inline QFont CalendarFont(int height) {
  return FontFromLogFont(MakeLogFont("Helvetica", height, 0));
}

}  // namespace jv::calendar
