// The desk program's text `id` (DeskStrings.h) as the adults' widgets show it.
#pragma once

#include <QString>
#include <cstdint>

#include "DeskStrings.h"

inline QString AdultText(uint32_t id) {
  return QString::fromStdString(jv::DeskString(id));
}
