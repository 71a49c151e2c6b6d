// The desk program's text `id` (DeskStrings.h) as the adults' widgets show it.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "DeskStrings.h"

inline QString AdultText(uint32_t id) {
  return QString::fromStdString(jv::DeskString(id));
}

// The same with its "%1" replaced by `argument`.
inline QString AdultText(uint32_t id, const std::string& argument) {
  return QString::fromStdString(jv::DeskString(id, argument));
}
